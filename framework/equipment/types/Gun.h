#pragma once
// A hit-scan firearm: each shot casts RayCount rays from the centre of the view with a spread
// that grows over a continuous use and with the player's movement, hurts what it hits through
// IDamageable and pushes rigid bodies, both falling off with distance, and asks the surface
// manager for the impact effect. The selected fire mode lives in the inventory item's
// "FireMode" property, so it travels with the item.
#include "framework/equipment/types/ProjectileBasedWeapon.h"
#include "platform/physics/PhysicsTypes.h"

namespace Ordvane {

// Damage and push of one ray over the fraction of the ray length at which it hit.
struct HitscanImpact {
    HH_RECORD_TYPE(HitscanImpact);
    float m_MaxDamage = 15.f;
    float m_MaxImpulse = 15.f; // N·s
    Platform::AnimationCurve m_DistanceCurve{{{0.f, 1.f, 0.f, 0.f}, {0.8f, 0.5f, 0.f, 0.f}, {1.f, 0.f, 0.f, 0.f}}};

    // (damage, impulse) at `distance` metres of a ray `maxDistance` long.
    float DamageAt(float distance, float maxDistance) const { return m_MaxDamage * Factor(distance, maxDistance); }
    float ImpulseAt(float distance, float maxDistance) const { return m_MaxImpulse * Factor(distance, maxDistance); }
    float Factor(float distance, float maxDistance) const;
};

struct GunSettings {
    struct Shooting {
        HH_RECORD_TYPE(Shooting);
        uint32_t Mask = Platform::AllLayers & ~(1u << 8); // everything but the player's own layer
        float MaxDistance = 150.f; // metres
        int RayCount = 1;          // pellets
        HitscanImpact RayImpact;
        float AimThreeshold = 0.35f; // seconds after an aim starts before another may start
        // Spread in degrees over the fraction of the magazine fired in one continuous use.
        Platform::AnimationCurve SpreadOverTime{{{0.f, 0.8f, 0.f, 0.f}, {1.f, 1.f, 0.f, 0.f}}};
        float AimSpreadFactor = 0.8f;
        float CrouchSpreadFactor = 0.95f;
        float WalkSpreadFactor = 0.95f;
        float RunSpreadFactor = 0.95f;
        float JumpSpreadFactor = 1.5f;
    };
};

class Gun : public ProjectileBasedWeapon {
    HH_COMPONENT(Gun)
public:
    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    bool ChangeFireMode() override;
    void OnAimStart() override;
    void OnUseEnd() override;
    void Shoot(Platform::Camera* camera) override;

    // Use threshold and click buffer of `mode`, then the "FireMode" property (if any) holds it.
    void SelectFireMode(int mode);
    // The spread of the next ray in degrees (curve, movement and aim factors).
    float CurrentSpread();
    const GunSettings::Shooting& ShootingSettings() const { return m_Shooting; }

protected:
    void DoHitscan(Platform::Camera* camera);
    // The ray through the centre of the view; the item's own forward without a camera.
    void CentreRay(Platform::Camera* camera, Platform::Vector3& origin, Platform::Vector3& direction,
                   Platform::Transform*& frame) const;

    GunSettings::Shooting m_Shooting;
    float m_NextTimeCanChangeMode = -1.f;
    std::shared_ptr<ItemProperty::Value> m_FireModes; // the "FireMode" property
};

} // namespace Ordvane
