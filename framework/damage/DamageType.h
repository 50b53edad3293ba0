#pragma once
#include "platform/scene/TypeRegistry.h"

#include <cstdint>

namespace Ordvane {

// Kind of a health change; resistances are chosen by it.
enum class DamageType : int32_t { Generic = 0, Cut = 1, Hit = 2, Stab = 3, Bullet = 4 };
HH_ENUM_NAMES(DamageType, "Generic", "Cut", "Hit", "Stab", "Bullet");

} // namespace Ordvane
