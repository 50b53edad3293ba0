/*
 * Puts a delayed projectile launch on top of the shot of ProjectileBasedWeapon. The base class
 * decides when a shot may happen and calls Shoot, which runs the inherited shot at once and starts
 * the Launch coroutine for the bolt. Launch reads the view and the spread only after SpawnDelay,
 * so the bolt follows the camera and the player's movement as they are when it leaves.
 * OnWeaponStart lengthens the inherited reload wait by the same delay.
 */
#include "framework/equipment/types/LauncherWeapon.h"

#include "framework/core/Player.h"
#include "framework/interactables/ShaftedProjectile.h"
#include "platform/core/Log.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>

namespace Ordvane {

using namespace Platform;

HH_REGISTER_RECORD(Ordvane::LauncherWeapon::LauncherSettings, RegisterLauncherSettingsFields)
{
    using S = LauncherWeapon::LauncherSettings;
    r.Field("ProjectileSpread", &S::ProjectileSpread).Range(0, 180).Unit("degrees");
    r.Field("AimSpreadFactor", &S::AimSpreadFactor).Range(0, 10).Unit("factor");
    r.Field("CrouchSpreadFactor", &S::CrouchSpreadFactor).Range(0, 10).Unit("factor");
    r.Field("WalkSpreadFactor", &S::WalkSpreadFactor).Range(0, 10).Unit("factor");
    r.Field("RunSpreadFactor", &S::RunSpreadFactor).Range(0, 10).Unit("factor");
    r.Field("JumpSpreadFactor", &S::JumpSpreadFactor).Range(0, 10).Unit("factor");
}
HH_REGISTER_RECORD(Ordvane::LauncherWeapon::ProjectileSettings, RegisterLauncherProjectileFields)
{
    using S = LauncherWeapon::ProjectileSettings;
    r.Field("Projectile", &S::Projectile);
    r.Field("LaunchSpeed", &S::LaunchSpeed).Range(0, 10000).Unit("m/s");
    r.Field("SpawnOffset", &S::SpawnOffset).Range(-10, 10).Unit("m");
    r.Field("SpawnDelay", &S::SpawnDelay).Range(0, 10).Unit("s");
}

HH_REGISTER_COMPONENT(LauncherWeapon, Ordvane::ProjectileBasedWeapon)
void LauncherWeapon::RegisterType(TypeBuilder<LauncherWeapon>& t)
{
    t.Field("m_Launcher", &LauncherWeapon::m_Launcher);
    t.Field("m_Projectile", &LauncherWeapon::m_Projectile);
}

void LauncherWeapon::OnWeaponStart()
{
    // The base call comes first because it assigns m_FireWait, which is extended below. As it
    // assigns rather than adds, running this again does not pile up delays.
    ProjectileBasedWeapon::OnWeaponStart();
    // The automatic reload after the last round waits for that round to leave as well.
    m_Projectile.SpawnDelay = std::max(m_Projectile.SpawnDelay, 0.f);
    m_FireWait += m_Projectile.SpawnDelay;
}

void LauncherWeapon::Shoot(Camera* camera)
{
    // The inherited Shoot returns silently without a round, so the test is repeated here or a bolt
    // would launch for nothing. It has to precede the base call, which may spend the last round.
    if (!HasRoundToFire())
        return;
    ProjectileBasedWeapon::Shoot(camera);
    StartCoroutine(Launch(Ref<Camera>(camera)));
}

float LauncherWeapon::CurrentSpread()
{
    float spread = m_Launcher.ProjectileSpread;
    Ordvane::Player* player = Player();
    if (!player)
        return spread;
    // At most one movement factor applies, the first active one in this order; aiming multiplies
    // on top. With the defaults, walking while aiming gives 1.5 * 0.95 * 0.8 = 1.14 degrees.
    if (player->Jump.Active())
        spread *= m_Launcher.JumpSpreadFactor;
    else if (player->Run.Active())
        spread *= m_Launcher.RunSpreadFactor;
    else if (player->Crouch.Active())
        spread *= m_Launcher.CrouchSpreadFactor;
    else if (player->Walk.Active())
        spread *= m_Launcher.WalkSpreadFactor;
    if (player->Aim.Active())
        spread *= m_Launcher.AimSpreadFactor;
    return spread;
}

Routine LauncherWeapon::Launch(Ref<Camera> cameraRef)
{
    co_await WaitForSeconds(m_Projectile.SpawnDelay);
    ShaftedProjectile* original = m_Projectile.Projectile.get();
    if (!original) {
        Log::Error("No Projectile prefab assigned in the inspector! Please assign one.");
        co_return;
    }
    // If the camera is gone after the wait, the launcher's own transform gives the direction.
    Camera* camera = cameraRef.get();
    Transform* frame = camera ? camera->transform() : transform();
    Vector3 origin = frame->position();
    Vector3 direction = frame->forward();
    if (camera) {
        const Ray ray = camera->ScreenPointToRay(
            {0.5f * static_cast<float>(camera->pixelWidth()), 0.5f * static_cast<float>(camera->pixelHeight())});
        origin = ray.origin;
        direction = ray.direction;
    }
    const float spread = CurrentSpread();
    // The two angles are drawn separately, each within plus or minus the spread, and turned from
    // the view's axes to world axes before they rotate the direction.
    const Vector3 angles = frame->TransformDirection(
        {Random::Range(-spread, spread), Random::Range(-spread, spread), 0.f});
    direction = Math::Normalize(Math::Euler(angles) * direction);

    const Vector3 at = transform()->position() + frame->TransformDirection(m_Projectile.SpawnOffset);
    ShaftedProjectile* bolt = Instantiate(original, at, Math::LookRotation(direction));
    if (!bolt)
        co_return;
    if (auto* body = bolt->GetComponent<Rigidbody>())
        body->setVelocity(bolt->transform()->forward() * m_Projectile.LaunchSpeed);
    bolt->Launch(Player());
    bolt->CheckForSurfaces(frame->position(), frame->forward());
    // Sent when the bolt leaves, not when the trigger is pulled, and with a default RayHit, so
    // listeners get no hit point from it.
    WeaponShoot.Send(RayHit{});
}

} // namespace Ordvane
