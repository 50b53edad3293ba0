/*
 * Builds the record of a health change from whatever the caller knows about the hit. Each
 * constructor fills the members it has arguments for and leaves the rest at the defaults in the
 * struct.
 */
#include "framework/damage/HealthEventData.h"

#include "framework/core/LivingEntity.h"

namespace Ordvane {

using Platform::Vector3;

// Without a type the change counts as Generic, and without hit data the point, direction, impulse
// and normal stay zero.
HealthEventData::HealthEventData(float delta, LivingEntity* source) : Delta(delta), Source(source) {}
// The type is written Ordvane::DamageType because inside the struct the plain name means the
// member.
HealthEventData::HealthEventData(float delta, Ordvane::DamageType type, LivingEntity* source)
    : Delta(delta), Source(source), DamageType(type) {}
HealthEventData::HealthEventData(float delta, const Vector3& point, const Vector3& direction, float impulse,
                                 LivingEntity* source)
    : Delta(delta), Source(source), HitPoint(point), HitDirection(direction), HitImpulse(impulse) {}
HealthEventData::HealthEventData(float delta, Ordvane::DamageType type, const Vector3& point, const Vector3& direction,
                                 float impulse, LivingEntity* source)
    : Delta(delta), Source(source), DamageType(type), HitPoint(point), HitDirection(direction), HitImpulse(impulse) {}
// The normal comes before the source, so a source without a normal picks the shorter overload.
HealthEventData::HealthEventData(float delta, const Vector3& point, const Vector3& direction, float impulse,
                                 const Vector3& normal, LivingEntity* source)
    : Delta(delta), Source(source), HitPoint(point), HitDirection(direction), HitImpulse(impulse), HitNormal(normal) {}
HealthEventData::HealthEventData(float delta, Ordvane::DamageType type, const Vector3& point, const Vector3& direction,
                                 float impulse, const Vector3& normal, LivingEntity* source)
    : Delta(delta), Source(source), DamageType(type), HitPoint(point), HitDirection(direction), HitImpulse(impulse),
      HitNormal(normal) {}

} // namespace Ordvane
