#pragma once
// The hit test shared by melee weapons and bare hands: a short sphere cast from the camera along
// its view. On a hit: the surface's impact effect, a push of the hit body along the view, damage
// to what can take it, and the impact camera kick on the handler. Nothing at all on a miss.
#include "framework/camera/DelayedCameraForce.h"
#include "framework/damage/DamageType.h"
#include "framework/surfaces/SurfaceEffects.h"

#include <cstdint>

namespace Platform {
class Camera;
}

namespace Ordvane {

class EquipmentHandler;
class IDamageable;
class LivingEntity;

struct MeleeHit {
    uint32_t HitMask = 0;
    float CastRadius = 0.2f;   // metres
    float CastDistance = 1.5f; // metres from the camera
    SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
    Ordvane::DamageType DamageType = Ordvane::DamageType::Hit;
    float DamagePerHit = 15.f;
    float ImpactForcePerHit = 30.f; // impulse, newton-seconds

    // The damage receiver hit, or null (also for a hit on something that takes no damage).
    IDamageable* Cast(Platform::Camera* camera, LivingEntity* source, EquipmentHandler* handler,
                      const DelayedCameraForce& impactCamForce) const;
};

} // namespace Ordvane
