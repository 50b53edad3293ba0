#pragma once
// A damage receiver on an entity's body part: scales a hit by m_DamageMultiplier and forwards it
// to the nearest entity at or above it; when that entity is dead after the hit, pushes the part's
// rigid body along the hit. Set-up, hit events and the impact sound: BodyPart.
#include "framework/damage/BodyPart.h"

namespace Ordvane {

class Hitbox : public BodyPart {
    HH_COMPONENT(Hitbox)
public:
    // Ignored while disabled; the events always hear the hit, the entity only while alive.
    void TakeDamage(HealthEventData damageData) override;
};

} // namespace Ordvane
