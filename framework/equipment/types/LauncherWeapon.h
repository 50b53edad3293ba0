#pragma once
// A firearm whose shot launches a ShaftedProjectile (a bolt) instead of casting rays: the
// inherited shot (sounds, animation, magazine), then SpawnDelay seconds later the bolt leaves
// the launcher along the centre of the view with a spread that narrows while aiming, flies at
// LaunchSpeed and checks once from the camera, so a target right in front of the player is hit.
#include "framework/equipment/types/ProjectileBasedWeapon.h"

namespace Ordvane {

class ShaftedProjectile;

class LauncherWeapon : public ProjectileBasedWeapon {
    HH_COMPONENT(LauncherWeapon)
public:
    struct LauncherSettings {
        HH_RECORD_TYPE(LauncherSettings);
        float ProjectileSpread = 1.5f; // degrees
        float AimSpreadFactor = 0.8f;
        float CrouchSpreadFactor = 0.95f;
        float WalkSpreadFactor = 0.95f;
        float RunSpreadFactor = 0.95f;
        float JumpSpreadFactor = 0.95f;
    };
    struct ProjectileSettings {
        HH_RECORD_TYPE(ProjectileSettings);
        Platform::Ref<ShaftedProjectile> Projectile; // template
        float LaunchSpeed = 15.f;                      // m/s
        Platform::Vector3 SpawnOffset{0.f};            // camera space
        float SpawnDelay = 0.3f;                       // s between the shot and the launch
    };

    void Shoot(Platform::Camera* camera) override;
    // Spread of the next bolt in degrees (movement and aim factors).
    float CurrentSpread();

protected:
    void OnWeaponStart() override;

private:
    Platform::Routine Launch(Platform::Ref<Platform::Camera> camera);

    LauncherSettings m_Launcher;
    ProjectileSettings m_Projectile;
};

} // namespace Ordvane
