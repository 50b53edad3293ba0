#pragma once
// The look of a shot and a reload: a tracer per ray, one muzzle flash, muzzle light and ejected
// casing per shot (rays of one shot within 0.05 s share them), and a dropped magazine on a
// reload, every copy taken from an object pool made at start for its template (sizes scale
// with the magazine, so a full magazine emptied at once never outgrows them). Sits beside the
// firearm on its first-person object; reacts to WeaponShoot and the player's Reload start only
// while its weapon is the one in the hands, and changes no game state.
#include "framework/core/LivingEntityComponent.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Routine.h"

namespace Ordvane {

class ProjectileBasedWeapon;

class GunVisualEffects : public FPEquipmentComponent {
    HH_COMPONENT(GunVisualEffects)
public:
    struct VisualEffectsSettings {
        HH_RECORD_TYPE(VisualEffectsSettings);
        Platform::Ref<Platform::GameObject> MuzzleFlashPrefab;
        Platform::Vector3 MuzzleFlashOffset{0.f};                  // muzzle-local, metres
        Platform::Vector2 MuzzleFlashRandomScale{1.f, 1.f};        // uniform scale min, max
        Platform::Vector3 MuzzleFlashRandomRot{0.f};               // ± degrees per axis
        Platform::Ref<Platform::GameObject> TracerPrefab;
        Platform::Vector3 TracerOffset{0.f};                       // muzzle-local, metres
        Platform::Vector3 LightOffset{0.f};                        // added to the light's rest spot
    };
    struct CasingEjectionSettings {
        HH_RECORD_TYPE(CasingEjectionSettings);
        Platform::Ref<Platform::GameObject> CasingPrefab; // with a rigid body
        float SpawnDelay = 0.f;                           // seconds after the shot
        float CasingScale = 1.f;
        float Spin = 0.f;                                 // ± rad/s per axis
        Platform::Vector3 SpawnOffset{0.f};               // ejection-point local, metres
        Platform::Vector3 SpawnVelocity{0.f};             // this object's local space, m/s
    };
    struct MagazineEjectionSettings {
        HH_RECORD_TYPE(MagazineEjectionSettings);
        Platform::Ref<Platform::GameObject> MagazinePrefab; // with a rigid body
        float SpawnDelay = 0.f;
        Platform::Vector3 MagazineOffset{0.f};
        Platform::Vector3 MagazineAngularVelocity{0.f};     // relative torque, impulse
    };

    // Also places the muzzle light at its rest spot + LightOffset (every wield).
    void Initialize(EquipmentHandler* equipmentHandler) override;

    void Start() override;
    void OnDestroy() override;

private:
    void OnWeaponShoot(const Platform::RayHit& hit);
    void OnReloadStart();
    bool IsHeld() const;
    Platform::Routine EjectCasing();
    Platform::Routine DropMagazine();

    VisualEffectsSettings m_ParticleEffects;
    CasingEjectionSettings m_CasingEjection;
    MagazineEjectionSettings m_MagazineEjection;

    Platform::Ref<ProjectileBasedWeapon> m_Weapon;
    Platform::Ref<EquipmentHandler> m_EquipHandler;
    Platform::Ref<Ordvane::Player> m_ListenedPlayer;
    std::string m_FlashPool, m_TracerPool, m_CasingPool, m_MagazinePool; // empty: no template
    float m_NextTimeCanSpawnVfx = 0.f;
};

} // namespace Ordvane
