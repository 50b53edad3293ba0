#pragma once
// The kinds of contact a surface answers with an effect. The names are part of pool ids and of
// the effect objects' names ("Wood_BulletHit"), so they never change. Hit has no effect slot in
// a surface: spawning it plays nothing.
#include "platform/scene/TypeRegistry.h"

#include <string_view>

namespace Ordvane {

enum class SurfaceEffects { SoftFootstep = 0, HardFootstep = 1, FallImpact = 2, BulletHit = 3, Slash = 4, Stab = 5, Hit = 6 };

HH_ENUM_NAMES(SurfaceEffects, "SoftFootstep", "HardFootstep", "FallImpact", "BulletHit", "Slash", "Stab", "Hit");

// Effects that have a slot in every surface, in slot order.
inline constexpr SurfaceEffects kSurfaceEffectSlots[] = {SurfaceEffects::SoftFootstep, SurfaceEffects::HardFootstep,
                                                         SurfaceEffects::FallImpact,   SurfaceEffects::BulletHit,
                                                         SurfaceEffects::Slash,        SurfaceEffects::Stab};

// The value's name; "" for a value outside the enumeration.
inline std::string_view SurfaceEffectName(SurfaceEffects effect)
{
    constexpr auto names = Platform::EnumNames<SurfaceEffects>::Names();
    const auto i = static_cast<size_t>(effect);
    return i < names.size() ? std::string_view(names[i]) : std::string_view();
}

} // namespace Ordvane
