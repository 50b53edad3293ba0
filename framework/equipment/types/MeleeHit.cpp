/*
 * Carries out one melee hit test from the values in a MeleeHit and applies its results in a single
 * call. Cast changes nothing in the struct, so a caller can fill one for each swing, as
 * MeleeWeapon::SphereCast does. Triggers are ignored by the cast, and a missing camera counts as a
 * miss.
 */
#include "framework/equipment/types/MeleeHit.h"

#include "framework/damage/HealthEventData.h"
#include "framework/damage/IDamageable.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/surfaces/SurfaceManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"

namespace Ordvane {

IDamageable* MeleeHit::Cast(Platform::Camera* camera, LivingEntity* source, EquipmentHandler* handler,
                            const DelayedCameraForce& impactCamForce) const
{
    if (!camera)
        return nullptr;
    const Platform::Vector3 origin = camera->transform()->position();
    const Platform::Vector3 forward = camera->transform()->forward();
    Platform::RayHit hit;
    if (!Platform::Physics::SphereCast(origin, CastRadius, forward, hit, CastDistance, HitMask,
                                       Platform::QueryTriggerInteraction::Ignore))
        return nullptr;

    SurfaceManager::SpawnEffect(hit, ImpactEffect, 1.f);
    if (hit.rigidbody)
        hit.rigidbody->AddForceAtPosition(forward * ImpactForcePerHit, hit.point, Platform::ForceMode::Impulse);
    // The push above needs a rigidbody and the damage needs a receiver, independently of each
    // other. The amount is a change of health, hence the minus sign: 15 damage goes in as -15.
    IDamageable* damageable = hit.collider->GetComponent<IDamageable>();
    if (damageable)
        damageable->TakeDamage(HealthEventData(-DamagePerHit, DamageType, hit.point, forward, ImpactForcePerHit,
                                               Platform::Vector3(0.f), source));
    if (handler)
        handler->PlayCameraForce(impactCamForce);
    return damageable;
}

} // namespace Ordvane
