/*
 * Spawns a gun's short-lived effects from pools: tracers, muzzle flashes and casings on a shot, a
 * dropped magazine on a reload. Initialize keeps the handler, whose settings supply the muzzle,
 * the light and the ejection points. Start listens to the weapon and the player and creates the
 * pools, whose ids the event steps test before they spawn. OnWeaponShoot handles tracer, flash and
 * light at once, while casings and magazines wait in routines. These look up the handler and the
 * pools again after their delay.
 */
#include "framework/equipment/modules/GunVisualEffects.h"

#include "framework/camera/FirstPersonCamera.h"
#include "framework/core/Player.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/misc/LightEffect.h"
#include "framework/equipment/types/ProjectileBasedWeapon.h"
#include "framework/pooling/PoolableObject.h"
#include "framework/pooling/PoolingManager.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace Ordvane {

using Platform::Vector3;

HH_REGISTER_RECORD(Ordvane::GunVisualEffects::VisualEffectsSettings, RegisterGunVisualEffectsSettingsFields)
{
    using S = GunVisualEffects::VisualEffectsSettings;
    r.Field("MuzzleFlashPrefab", &S::MuzzleFlashPrefab);
    r.Field("MuzzleFlashOffset", &S::MuzzleFlashOffset).Range(-10, 10).Unit("m");
    r.Field("MuzzleFlashRandomScale", &S::MuzzleFlashRandomScale).Range(0, 100).Unit("factor");
    // Each value is a half-width, as the angle is drawn from minus to plus it; 180 therefore
    // covers a full turn.
    r.Field("MuzzleFlashRandomRot", &S::MuzzleFlashRandomRot).Range(0, 180).Unit("degrees");
    r.Field("TracerPrefab", &S::TracerPrefab);
    r.Field("TracerOffset", &S::TracerOffset).Range(-10, 10).Unit("m");
    r.Field("LightOffset", &S::LightOffset).Range(-10, 10).Unit("m");
}
HH_REGISTER_RECORD(Ordvane::GunVisualEffects::CasingEjectionSettings, RegisterCasingEjectionSettingsFields)
{
    using S = GunVisualEffects::CasingEjectionSettings;
    r.Field("CasingPrefab", &S::CasingPrefab);
    r.Field("SpawnDelay", &S::SpawnDelay).Range(0, 10).Unit("s");
    r.Field("CasingScale", &S::CasingScale).Range(0, 100).Unit("factor");
    r.Field("Spin", &S::Spin).Range(0, 1000).Unit("rad/s");
    r.Field("SpawnOffset", &S::SpawnOffset).Range(-10, 10).Unit("m");
    r.Field("SpawnVelocity", &S::SpawnVelocity).Range(-100, 100).Unit("m/s");
}
HH_REGISTER_RECORD(Ordvane::GunVisualEffects::MagazineEjectionSettings, RegisterMagazineEjectionSettingsFields)
{
    using S = GunVisualEffects::MagazineEjectionSettings;
    r.Field("MagazinePrefab", &S::MagazinePrefab);
    r.Field("SpawnDelay", &S::SpawnDelay).Range(0, 10).Unit("s");
    r.Field("MagazineOffset", &S::MagazineOffset).Range(-10, 10).Unit("m");
    // The unit is that of an angular impulse, because DropMagazine applies the value as torque in
    // impulse mode and does not set it as a velocity.
    r.Field("MagazineAngularVelocity", &S::MagazineAngularVelocity).Range(-100, 100).Unit("N·m·s");
}

// Only the three settings records are registered; the pool ids, the references and the cooldown
// time are run-time state.
HH_REGISTER_COMPONENT(GunVisualEffects, FPEquipmentComponent)
void GunVisualEffects::RegisterType(Platform::TypeBuilder<GunVisualEffects>& t)
{
    t.Field("m_ParticleEffects", &GunVisualEffects::m_ParticleEffects);
    t.Field("m_CasingEjection", &GunVisualEffects::m_CasingEjection);
    t.Field("m_MagazineEjection", &GunVisualEffects::m_MagazineEjection);
}

void GunVisualEffects::Initialize(EquipmentHandler* equipmentHandler)
{
    FPEquipmentComponent::Initialize(equipmentHandler);
    m_EquipHandler = equipmentHandler;
    if (!equipmentHandler)
        return;
    const EquipmentHandler::EquipmentSettings settings = equipmentHandler->EquipSettings();
    // The offset is added to the light's original position and not to its current one, so offsets
    // do not pile up over repeated calls.
    if (Platform::Transform* light = settings.LightEffect.get())
        light->setLocalPosition(settings.OriginalLightPosition + m_ParticleEffects.LightOffset);
}

// Without a weapon nothing is set up. Without a pooling manager the listeners stay, but no pool
// ids are stored and the event steps spawn nothing.
void GunVisualEffects::Start()
{
    m_Weapon = GetComponent<ProjectileBasedWeapon>();
    ProjectileBasedWeapon* weapon = m_Weapon.get();
    if (!weapon)
        return;
    weapon->WeaponShoot.AddListener<&GunVisualEffects::OnWeaponShoot>(this);
    if (Ordvane::Player* player = Player()) {
        player->Reload.AddStartListener<&GunVisualEffects::OnReloadStart>(this);
        m_ListenedPlayer = player;
    }
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools)
        return;
    // A magazine of 0 rounds makes no pools at all (nothing to size them by).
    const int magazine = weapon->TryGetMagazineSize() > 0 && weapon->Ammo().MagazineSize > 0 ? weapon->TryGetMagazineSize() : 0;
    // Gives an empty id when there is no prefab or no size, which is how the event steps know that
    // an effect has no pool.
    auto make = [&](Platform::GameObject* prefab, int minSize, int maxSize, float release) -> std::string {
        if (!prefab || maxSize <= 0)
            return {};
        const std::string id = PoolingManager::PoolIdOf(prefab);
        pools->CreatePool(prefab, minSize, maxSize, true, id, release);
        return id;
    };
    // A magazine of 30 asks for 60 to 120 flashes, tracers and casings each. The pool of dropped
    // magazines has a fixed 3 to 10, since a reload drops one, but it too needs a magazine above
    // 0.
    m_FlashPool = make(m_ParticleEffects.MuzzleFlashPrefab.get(), 2 * magazine, 4 * magazine, 1.f);
    m_TracerPool = make(m_ParticleEffects.TracerPrefab.get(), 2 * magazine, 4 * magazine, 3.f);
    m_MagazinePool = magazine > 0 ? make(m_MagazineEjection.MagazinePrefab.get(), 3, 10, 10.f) : std::string();
    m_CasingPool = make(m_CasingEjection.CasingPrefab.get(), 2 * magazine, 4 * magazine, 5.f);
}

// The player is the one remembered in Start, so the listener is removed from where it was added.
// Either reference may have gone by now, hence the null checks.
void GunVisualEffects::OnDestroy()
{
    if (ProjectileBasedWeapon* weapon = m_Weapon.get())
        weapon->WeaponShoot.RemoveListener<&GunVisualEffects::OnWeaponShoot>(this);
    if (Ordvane::Player* player = m_ListenedPlayer.get())
        player->Reload.RemoveStartListener<&GunVisualEffects::OnReloadStart>(this);
}

// The object must be active as well as current, because the ejection steps start routines on it
// and an inactive object runs none.
bool GunVisualEffects::IsHeld() const
{
    const EquipmentHandler* handler = m_EquipHandler.get();
    return handler && m_Weapon && handler->CurrentItem() == m_Weapon.get() && gameObject()->activeInHierarchy();
}

// Each call that passes the first check can spawn a tracer, but flash, light and casing share a
// cooldown. Calls at 10.00 s and 10.03 s give two tracers and one flash; a call at 10.06 s flashes
// again.
void GunVisualEffects::OnWeaponShoot(const Platform::RayHit& hit)
{
    EquipmentHandler* handler = m_EquipHandler.get();
    PoolingManager* pools = PoolingManager::Instance();
    if (!IsHeld() || !pools)
        return;
    const EquipmentHandler::EquipmentSettings settings = handler->EquipSettings();
    Platform::Transform* muzzle = settings.Muzzle.get();

    if (!m_TracerPool.empty() && muzzle) {
        const Vector3 start = muzzle->TransformPoint(m_ParticleEffects.TracerOffset);
        // A ray that hit nothing has no point: the tracer flies along the view instead.
        FirstPersonCamera* camera = handler->PlayerCamera();
        // The eye and its forward direction serve a miss: the tracer leaves the muzzle but heads
        // for a point 100 m along the view. Without a camera the muzzle provides both.
        const Vector3 eye = camera ? camera->transform()->position() : start;
        const Vector3 forward = camera ? camera->transform()->forward() : muzzle->forward();
        const Vector3 target = hit ? hit.point : eye + forward * 100.f;
        const Vector3 dir = target - start;
        // A target within 0.1 mm of the start (1e-8 squared) gives no usable direction to look
        // along, so the muzzle's own rotation is used.
        const Platform::Quaternion look = Platform::Math::SqrMagnitude(dir) > 1e-8f ? Platform::Math::LookRotation(dir) : muzzle->rotation();
        pools->GetObject(m_TracerPool, start, look);
    }

    const float now = Platform::Time::time();
    if (now < m_NextTimeCanSpawnVfx)
        return;

    if (!m_FlashPool.empty() && muzzle)
        if (PoolableObject* flash = pools->GetObject(m_FlashPool, muzzle->position(), muzzle->rotation(), muzzle)) {
            // A pooled flash still has the pose and scale of its last use, so position, angles and
            // scale are all set anew, relative to the muzzle.
            Platform::Transform* t = flash->transform();
            const Vector3 r = m_ParticleEffects.MuzzleFlashRandomRot;
            t->setLocalPosition(m_ParticleEffects.MuzzleFlashOffset);
            t->setLocalEulerAngles({Platform::Random::Range(-r.x, r.x), Platform::Random::Range(-r.y, r.y),
                                    Platform::Random::Range(-r.z, r.z)});
            // One draw between x and y scales all three axes, which keeps the flash's proportions.
            const float s = Platform::Random::Range(m_ParticleEffects.MuzzleFlashRandomScale.x, m_ParticleEffects.MuzzleFlashRandomScale.y);
            t->setLocalScale(Vector3(s));
        }
    // The cooldown starts even when no flash was spawned, so it limits the light and the casings
    // of a gun without a flash prefab too.
    m_NextTimeCanSpawnVfx = now + 0.05f;

    if (Platform::Transform* lightObject = settings.LightEffect.get(); lightObject && muzzle)
        if (auto* light = lightObject->gameObject()->GetComponent<LightEffect>())
            light->Play(false);

    if (!m_CasingPool.empty())
        StartCoroutine(EjectCasing());
}

// Checks for an ejection point before the wait, to end early on guns without one, and again after
// it, because the handler or the point may have gone in the meantime.
Platform::Routine GunVisualEffects::EjectCasing()
{
    EquipmentHandler* handler = m_EquipHandler.get();
    if (!handler || !handler->EquipSettings().CasingEjection)
        co_return;
    co_await Platform::WaitForSeconds(m_CasingEjection.SpawnDelay);
    handler = m_EquipHandler.get();
    PoolingManager* pools = PoolingManager::Instance();
    Platform::Transform* eject = handler ? handler->EquipSettings().CasingEjection.get() : nullptr;
    if (!eject || !pools)
        co_return;
    const Vector3 position = eject->TransformPoint(m_CasingEjection.SpawnOffset);
    // Up to 30 degrees of tilt per axis, drawn in whole degrees and independent of the ejection
    // point's rotation, so that casings do not all start alike.
    const Platform::Quaternion rotation = Platform::Math::Euler(static_cast<float>(Platform::Random::Range(-30, 30)),
                                                                static_cast<float>(Platform::Random::Range(-30, 30)),
                                                                static_cast<float>(Platform::Random::Range(-30, 30)));
    PoolableObject* casing = pools->GetObject(m_CasingPool, position, rotation);
    if (!casing)
        co_return;
    casing->transform()->setLocalScale(Vector3(m_CasingEjection.CasingScale));
    if (auto* body = casing->GetComponent<Platform::Rigidbody>()) {
        const Vector3 v = m_CasingEjection.SpawnVelocity;
        // Each axis varies by its own factor. All factors are positive, so the direction along an
        // axis never flips: an x of 2 m/s becomes 1.5 to 2.3 m/s, and a zero stays zero.
        const Vector3 local(v.x * Platform::Random::Range(0.75f, 1.15f), v.y * Platform::Random::Range(0.9f, 1.1f),
                            v.z * Platform::Random::Range(0.85f, 1.15f));
        const Ordvane::Player* player = m_ListenedPlayer.get();
        // The velocity is given in this object's axes and turned into world space. The player's
        // own velocity is added so that casings keep up with a moving shooter.
        body->setVelocity(transform()->TransformDirection(local) + (player ? player->Velocity.Get() : Vector3(0.f)));
        const float spin = m_CasingEjection.Spin;
        // Setting the spin outright also replaces whatever the pooled body had left from its last
        // use.
        body->setAngularVelocity({Platform::Random::Range(-spin, spin), Platform::Random::Range(-spin, spin),
                                  Platform::Random::Range(-spin, spin)});
    }
}

// Everything the drop needs is checked before the routine starts, including that this gun is the
// one held, since the player's reload event is not tied to one weapon.
void GunVisualEffects::OnReloadStart()
{
    if (IsHeld() && !m_MagazinePool.empty() && m_EquipHandler && m_EquipHandler->EquipSettings().MagazineEjection)
        StartCoroutine(DropMagazine());
}

// The handler is looked up only after the delay, so no pointer to it is held across the wait. The
// magazine appears aligned with the world axes, whatever way the gun points.
Platform::Routine GunVisualEffects::DropMagazine()
{
    co_await Platform::WaitForSeconds(m_MagazineEjection.SpawnDelay);
    EquipmentHandler* handler = m_EquipHandler.get();
    PoolingManager* pools = PoolingManager::Instance();
    Platform::Transform* point = handler ? handler->EquipSettings().MagazineEjection.get() : nullptr;
    if (!point || !pools)
        co_return;
    PoolableObject* magazine = pools->GetObject(m_MagazinePool, point->TransformPoint(m_MagazineEjection.MagazineOffset),
                                                Platform::Quaternion(1.f, 0.f, 0.f, 0.f));
    if (!magazine)
        co_return;
    // The impulse acts once, about the body's own axes, and the resulting spin depends on the
    // body's inertia: a heavier magazine of the same shape turns more slowly. A prefab without a
    // rigid body is spawned without any spin.
    if (auto* body = magazine->GetComponent<Platform::Rigidbody>())
        body->AddRelativeTorque(m_MagazineEjection.MagazineAngularVelocity, Platform::ForceMode::Impulse);
}

} // namespace Ordvane
