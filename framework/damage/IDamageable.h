#pragma once
// Anything a hit can land on: hitboxes of entities, ghost hitboxes, destructible objects.
#include "framework/damage/HealthEventData.h"

namespace Ordvane {

class LivingEntity;

class IDamageable {
public:
    virtual ~IDamageable() = default;
    virtual void TakeDamage(HealthEventData damageData) = 0;
    // The entity that owns this receiver; may be null.
    virtual LivingEntity* GetEntity() = 0;
};

} // namespace Ordvane
