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
    HealthEventData(float delta, LivingEntity* source = nullptr) : Delta(delta), Source(source) {}
    HealthEventData(float delta, Ordvane::DamageType type, LivingEntity* source = nullptr)
        : Delta(delta), Source(source), DamageType(type) {}
    HealthEventData(float delta, const Platform::Vector3& point, const Platform::Vector3& direction, float impulse,
                    LivingEntity* source = nullptr)
        : Delta(delta), Source(source), HitPoint(point), HitDirection(direction), HitImpulse(impulse) {}
    HealthEventData(float delta, Ordvane::DamageType type, const Platform::Vector3& point,
                    const Platform::Vector3& direction, float impulse, LivingEntity* source = nullptr)
        : Delta(delta), Source(source), DamageType(type), HitPoint(point), HitDirection(direction), HitImpulse(impulse) {}
    HealthEventData(float delta, const Platform::Vector3& point, const Platform::Vector3& direction, float impulse,
                    const Platform::Vector3& normal, LivingEntity* source = nullptr)
        : Delta(delta), Source(source), HitPoint(point), HitDirection(direction), HitImpulse(impulse), HitNormal(normal) {}
    HealthEventData(float delta, Ordvane::DamageType type, const Platform::Vector3& point,
                    const Platform::Vector3& direction, float impulse, const Platform::Vector3& normal,
                    LivingEntity* source = nullptr)
        : Delta(delta), Source(source), DamageType(type), HitPoint(point), HitDirection(direction), HitImpulse(impulse),
          HitNormal(normal) {}
};

} // namespace Ordvane
