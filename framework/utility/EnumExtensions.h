#pragma once
// Bit-flag helpers over enumerations. C++ cannot list an enum's values, so a flags enumeration
// declares itself, and its flags in declaration order, by specialising EnumFlagTraits:
//
//   template <> struct Ordvane::EnumFlagTraits<DoorState> {
//       static constexpr bool isFlags = true;
//       static constexpr std::array declared{DoorState::Locked, DoorState::Open, DoorState::Jammed};
//   };
#include <array>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <vector>

namespace Ordvane {

template <class E> struct EnumFlagTraits {
    static constexpr bool isFlags = false;
};

class EnumExtensions {
public:
    // Compile-time check that E is an enumeration and, with WithFlags, a declared flags one.
    template <class E, bool WithFlags = false> static constexpr void CheckIsEnum()
    {
        static_assert(std::is_enum_v<E>, "EnumExtensions: the type must be an enumeration");
        if constexpr (WithFlags)
            static_assert(EnumFlagTraits<E>::isFlags,
                          "EnumExtensions: specialise EnumFlagTraits<E> with isFlags = true and the declared flags");
    }

    // (value AND flag) != 0.
    template <class E> static constexpr bool HasFlag(E value, E flag)
    {
        CheckIsEnum<E>();
        return (Bits(value) & Bits(flag)) != 0;
    }
    // value OR flags when `on`, else value AND NOT flags.
    template <class E> static constexpr E SetFlags(E value, E flags, bool on)
    {
        return on ? SetFlags(value, flags) : ClearFlags(value, flags);
    }
    template <class E> static constexpr E SetFlags(E value, E flags)
    {
        CheckIsEnum<E>();
        return static_cast<E>(Bits(value) | Bits(flags));
    }
    template <class E> static constexpr E ClearFlags(E value, E flags)
    {
        CheckIsEnum<E>();
        return static_cast<E>(Bits(value) & ~Bits(flags));
    }
    // OR of all given flags (0 for none).
    template <class E> static constexpr E CombineFlags(std::initializer_list<E> flags)
    {
        return CombineFlags(std::span<const E>(flags.begin(), flags.size()));
    }
    template <class E> static constexpr E CombineFlags(std::span<const E> flags)
    {
        CheckIsEnum<E>();
        std::underlying_type_t<E> bits = 0;
        for (E f : flags)
            bits |= Bits(f);
        return static_cast<E>(bits);
    }

    // Each single-bit flag of `declared` that is set in `value`, in the order given. Zero and
    // multi-bit (combined) values are skipped.
    template <class E> static std::vector<E> GetFlags(E value, std::span<const E> declared)
    {
        CheckIsEnum<E>();
        std::vector<E> set;
        for (E f : declared) {
            auto b = static_cast<std::make_unsigned_t<std::underlying_type_t<E>>>(Bits(f));
            if (b != 0 && (b & (b - 1)) == 0 && HasFlag(value, f))
                set.push_back(f);
        }
        return set;
    }
    template <class E> static std::vector<E> GetFlags(E value, std::initializer_list<E> declared)
    {
        return GetFlags(value, std::span<const E>(declared.begin(), declared.size()));
    }
    // As above over the flags listed in EnumFlagTraits<E>::declared.
    template <class E> static std::vector<E> GetFlags(E value)
    {
        CheckIsEnum<E, true>();
        return GetFlags(value, std::span<const E>(EnumFlagTraits<E>::declared));
    }

private:
    template <class E> static constexpr std::underlying_type_t<E> Bits(E e)
    {
        return static_cast<std::underlying_type_t<E>>(e);
    }
};

} // namespace Ordvane
