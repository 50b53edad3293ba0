#pragma once
// Equality used by Value<T> to decide whether a Set changed anything, and the null test behind
// Value<T>::Is(nullptr).
//
//   bool, integers, records      operator== (records compare every field: default it)
//   float, double                same number, and a NaN equals a NaN (a NaN written twice is
//                                not a change)
//   glm vectors                  every component equal by the float rule above, no tolerance
//   references                   operator== of the handle: raw and shared pointers compare
//                                addresses; Platform::Ref<T> treats a destroyed object as null
//
// Specialise ValueEquals<T> for a type whose operator== is not the right notion.
#include <glm/glm.hpp>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <type_traits>

namespace Ordvane {

template <class T>
struct ValueEquals {
    static bool Equals(const T& a, const T& b)
    {
        static_assert(std::equality_comparable<T>,
                      "Value<T> needs T to have operator== (default it for a record) or a ValueEquals<T> specialisation");
        return static_cast<bool>(a == b);
    }
};

template <std::floating_point F>
struct ValueEquals<F> {
    static bool Equals(F a, F b) { return a == b || (std::isnan(a) && std::isnan(b)); }
};

template <glm::length_t L, class F, glm::qualifier Q>
struct ValueEquals<glm::vec<L, F, Q>> {
    static bool Equals(const glm::vec<L, F, Q>& a, const glm::vec<L, F, Q>& b)
    {
        for (glm::length_t i = 0; i < L; ++i)
            if (!ValueEquals<F>::Equals(a[i], b[i]))
                return false;
        return true;
    }
};

// Types that can hold "nothing": raw pointers, handles with IsNull() (Platform::Ref<T>, which
// also reports destroyed objects as null), and class types with an explicit bool conversion
// (std::shared_ptr, std::unique_ptr, std::optional).
template <class T>
concept NullTestable = std::is_pointer_v<T> || std::is_null_pointer_v<T> ||
    requires(const T& v) {
        { v.IsNull() } -> std::convertible_to<bool>;
    } || (std::is_class_v<T> && std::is_constructible_v<bool, const T&>);

template <NullTestable T>
bool IsNullValue(const T& v)
{
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>)
        return v == nullptr;
    else if constexpr (requires { { v.IsNull() } -> std::convertible_to<bool>; })
        return static_cast<bool>(v.IsNull());
    else
        return !static_cast<bool>(v);
}

} // namespace Ordvane
