#pragma once
// What the type registry knows about a field besides reading and copying it: the declared range
// and unit (`t.Field("m_Speed", &T::m_Speed).Range(0, 20).Unit("m/s")`), a vector's length range
// (`.Length(0.5, 2)`), or why a number has no range (`.Unbounded("a layer mask: any bits")`); the
// clamp the loader applies to a value read outside its range, and the text of a value and of its
// type for the generated field reference (docs/field-reference.md). Included by TypeRegistry.h only.
#include "platform/core/Math.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/Object.h"

#include <spdlog/fmt/fmt.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Platform {

template <class E> struct EnumNames; // TypeRegistry.h

// Inclusive bounds of a numeric field in its unit; `set` false = any value.
struct FieldRange {
    double min = 0;
    double max = 0;
    bool set = false;
};

// One number that was outside its field's range and what it was clamped to. `where` is empty for
// a plain number, ".y" for a vector's component, ".g" for a colour's, "[3]" for a list's element.
// `range` is set when the value broke another range than the field's per-component one (a
// vector's length: `value` then reads "length 0 of [0, 0, 0]").
struct OutOfRange {
    std::string where;
    std::string value;
    std::string clampedTo;
    std::string range;
};

// A field as the field reference lists it.
struct FieldDoc {
    std::string name;
    std::string type;
    std::string unit;
    std::string value; // the default; empty when no object could be made
    FieldRange range;
    FieldRange length;       // a vector's length range, in the same unit
    std::string unbounded;   // why the field has no range (Unbounded())
    bool rangeable = false;  // a number, vector or colour (or a list of those) that could have one
    std::vector<OutOfRange> defaultOutOfRange; // a default outside its own range: a registration fault
};

// "min..max" of a range with its unit: "0..20 m/s".
std::string RangeText(const FieldRange& r, const std::string& unit);

namespace detail {

// Demangled C++ name of `t` without the project's namespaces ("Ordvane::DamageType" -> "DamageType").
std::string ReadableTypeName(const std::type_info& t);

template <class T> inline constexpr bool IsStdVector = false;
template <class T, class A> inline constexpr bool IsStdVector<std::vector<T, A>> = true;
template <class T> inline constexpr bool IsRefType = false;
template <class T> inline constexpr bool IsRefType<Ref<T>> = true;
template <class T> inline constexpr bool IsSharedPtr = false;
template <class T> inline constexpr bool IsSharedPtr<std::shared_ptr<T>> = true;

template <class M> inline constexpr bool IsFloatVector =
    std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> || std::is_same_v<M, Vector4>;

// Types Range() accepts: numbers, vectors of floats and colours (each component), lists of those.
// Rotations are not among them: a range on a quaternion's components means nothing, and Euler
// angles kept as a Vector3 take a Range() like any vector.
template <class M> constexpr bool IsRangeable()
{
    if constexpr (std::is_same_v<M, bool>)
        return false;
    else if constexpr (std::is_arithmetic_v<M>)
        return true;
    else if constexpr (IsFloatVector<M> || std::is_same_v<M, Color>)
        return true;
    else if constexpr (IsStdVector<M>)
        return IsRangeable<typename M::value_type>();
    else
        return false;
}

template <class M> void ClampInto(M& v, const FieldRange& r, const std::string& where, std::vector<OutOfRange>& out)
{
    if constexpr (std::is_arithmetic_v<M>) {
        const double d = static_cast<double>(v);
        if (d >= r.min && d <= r.max)
            return;
        const M clamped = static_cast<M>(d < r.min ? r.min : r.max);
        out.push_back({where, fmt::format("{}", v), fmt::format("{}", clamped), {}});
        v = clamped;
    } else if constexpr (IsStdVector<M>) {
        for (size_t i = 0; i < v.size(); ++i)
            ClampInto(v[i], r, where + "[" + std::to_string(i) + "]", out);
    } else if constexpr (std::is_same_v<M, Color>) {
        ClampInto(v.r, r, where + ".r", out);
        ClampInto(v.g, r, where + ".g", out);
        ClampInto(v.b, r, where + ".b", out);
        ClampInto(v.a, r, where + ".a", out);
    } else {
        static const char* const axes[] = {".x", ".y", ".z", ".w"};
        for (int i = 0; i < M::length(); ++i)
            ClampInto(v[i], r, where + axes[i], out);
    }
}

template <class V> std::string JoinFloats(const V& v);

// Brings a vector's length into `r`: a longer one is scaled down to r.max, a shorter one up to
// r.min; a zero vector has no direction to scale, so it takes back `before`, the value it held
// before the read (its default, or its template's value).
template <class V> void ClampLength(V& v, const V& before, const FieldRange& r, std::vector<OutOfRange>& out)
{
    double squares = 0; // in double: the squares of float components cannot overflow there
    for (int i = 0; i < V::length(); ++i)
        squares += static_cast<double>(v[i]) * static_cast<double>(v[i]);
    const double len = std::sqrt(squares);
    if (len >= r.min && len <= r.max)
        return;
    const std::string shown = len <= std::numeric_limits<float>::max() ? fmt::format("{}", static_cast<float>(len))
                                                                        : fmt::format("{}", len);
    const std::string was = "length " + shown + " of " + JoinFloats(v);
    if (len > 0)
        for (int i = 0; i < V::length(); ++i)
            v[i] = static_cast<float>(v[i] * ((len < r.min ? r.min : r.max) / len));
    else
        v = before;
    out.push_back({"", was, JoinFloats(v), fmt::format("{}..{}", r.min, r.max)});
}

template <class M> std::string TypeNameOf()
{
    if constexpr (std::is_same_v<M, bool>) return "bool";
    else if constexpr (std::is_same_v<M, int>) return "int";
    else if constexpr (std::is_integral_v<M>)
        return std::string(std::is_unsigned_v<M> ? "uint" : "int") + std::to_string(8 * sizeof(M));
    else if constexpr (std::is_same_v<M, float>) return "float";
    else if constexpr (std::is_same_v<M, double>) return "double";
    else if constexpr (std::is_same_v<M, std::string>) return "string";
    else if constexpr (std::is_same_v<M, Vector2>) return "Vector2";
    else if constexpr (std::is_same_v<M, Vector3>) return "Vector3";
    else if constexpr (std::is_same_v<M, Vector4>) return "Vector4";
    else if constexpr (std::is_same_v<M, Quaternion>) return "rotation";
    else if constexpr (std::is_same_v<M, Color>) return "Color";
    else if constexpr (IsStdVector<M>) return "list of " + TypeNameOf<typename M::value_type>();
    else if constexpr (IsRefType<M>) return "Ref<" + ReadableTypeName(typeid(typename M::element_type)) + ">";
    else if constexpr (IsSharedPtr<M>) return ReadableTypeName(typeid(typename M::element_type)) + " asset";
    else return ReadableTypeName(typeid(M));
}

template <class V> std::string JoinFloats(const V& v)
{
    std::string s = "[";
    for (int i = 0; i < V::length(); ++i)
        s += (i ? ", " : "") + fmt::format("{}", v[i]);
    return s + "]";
}

// A value as the field reference shows it (defaults: lists and curves by their size).
template <class M> std::string ShowValue(const M& v)
{
    if constexpr (std::is_same_v<M, bool>) return v ? "true" : "false";
    else if constexpr (std::is_enum_v<M>) {
        if constexpr (EnumNames<M>::defined) {
            constexpr auto names = EnumNames<M>::Names();
            const auto i = static_cast<long long>(v);
            if (i >= 0 && static_cast<size_t>(i) < names.size())
                return names[static_cast<size_t>(i)];
        }
        return std::to_string(static_cast<long long>(v));
    } else if constexpr (std::is_arithmetic_v<M>) return fmt::format("{}", v);
    else if constexpr (std::is_same_v<M, std::string>) return "\"" + v + "\"";
    else if constexpr (std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> || std::is_same_v<M, Vector4>)
        return JoinFloats(v);
    else if constexpr (std::is_same_v<M, Quaternion>) return JoinFloats(Math::ToEuler(v));
    else if constexpr (std::is_same_v<M, Color>) return JoinFloats(Vector4(v.r, v.g, v.b, v.a));
    else if constexpr (std::is_same_v<M, AnimationCurve>) return "curve of " + std::to_string(v.length()) + " keys";
    else if constexpr (IsStdVector<M>) {
        if (v.empty()) return "[]";
        if constexpr (std::is_arithmetic_v<typename M::value_type>) {
            if (v.size() <= 4) {
                std::string s = "[";
                for (size_t i = 0; i < v.size(); ++i)
                    s += (i ? ", " : "") + ShowValue(v[i]);
                return s + "]";
            }
        }
        return std::to_string(v.size()) + " items";
    } else if constexpr (IsRefType<M> || IsSharedPtr<M>) return v ? "set" : "null";
    else return "";
}

} // namespace detail
} // namespace Platform
