#pragma once
// One health change, damage (negative Delta) or healing (positive), copied wherever it goes.
#include "framework/damage/DamageType.h"
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

namespace Ordvane {

class LivingEntity;

struct HealthEventData {
    float Delta = 0.f;
    Platform::Ref<LivingEntity> Source; // who caused it; may be null
    Ordvane::DamageType DamageType = Ordvane::DamageType::Generic;
    Platform::Vector3 HitPoint{0.f};
    Platform::Vector3 HitDirection{0.f}; // unit length expected
    float HitImpulse = 0.f;              // push given to a body that dies from this hit
    Platform::Vector3 HitNormal{0.f};

    HealthEventData() = default;
    // Constructors are out of line: a Ref needs the entity type complete.
    HealthEventData(float delta, LivingEntity* source = nullptr);
    HealthEventData(float delta, Ordvane::DamageType type, LivingEntity* source = nullptr);
    HealthEventData(float delta, const Platform::Vector3& point, const Platform::Vector3& direction, float impulse,
                    LivingEntity* source = nullptr);
    HealthEventData(float delta, Ordvane::DamageType type, const Platform::Vector3& point,
                    const Platform::Vector3& direction, float impulse, LivingEntity* source = nullptr);
    HealthEventData(float delta, const Platform::Vector3& point, const Platform::Vector3& direction, float impulse,
                    const Platform::Vector3& normal, LivingEntity* source = nullptr);
    HealthEventData(float delta, Ordvane::DamageType type, const Platform::Vector3& point,
                    const Platform::Vector3& direction, float impulse, const Platform::Vector3& normal,
                    LivingEntity* source = nullptr);
};

} // namespace Ordvane
