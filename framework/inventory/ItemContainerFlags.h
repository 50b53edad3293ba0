#pragma once
// Kinds of container, as bits; callers address all containers of some kinds at once with a mask.
// A container matches a mask when every bit of its flag is also in the mask, so a container of
// flag 0 matches every mask. In scene data a flag or mask is an integer, a name ("Storage"), a
// list of names (["Storage", "AmmoPouch"]) or names joined by "|".
#include "platform/scene/TypeRegistry.h"

#include <cstdint>

namespace Ordvane {

enum class ItemContainerFlags : uint32_t {
    None = 0,
    Storage = 1,
    Equipment = 2,
    Hotbar = 4,
    External = 8,
    AmmoPouch = 16,
};

constexpr ItemContainerFlags operator|(ItemContainerFlags a, ItemContainerFlags b)
{
    return static_cast<ItemContainerFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr ItemContainerFlags operator&(ItemContainerFlags a, ItemContainerFlags b)
{
    return static_cast<ItemContainerFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
// flag AND NOT mask is zero.
constexpr bool MatchesMask(ItemContainerFlags flag, ItemContainerFlags mask)
{
    return (static_cast<uint32_t>(flag) & ~static_cast<uint32_t>(mask)) == 0;
}
// Every bit set: matches every container.
constexpr ItemContainerFlags AllContainers = static_cast<ItemContainerFlags>(0xFFFFFFFFu);

} // namespace Ordvane

namespace Platform {

template <> struct FieldTraits<Ordvane::ItemContainerFlags> {
    static bool Read(Ordvane::ItemContainerFlags& v, const Json& j, LoadContext& ctx, std::string& err);
};

} // namespace Platform
