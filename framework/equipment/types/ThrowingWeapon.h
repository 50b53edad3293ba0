#pragma once
// An item that is thrown itself (a grenade, a knife): a long throw on use, a short throw when
// the aim starts (the base aim is not used). One throw per wield: the routine hides the model,
// releases the Projectile template at the camera with the throw's velocity, and then removes
// the item from the inventory, so equipment management wields the next item or the bare hands.
// From a stack of several, one leaves and the rest is wielded again for the next throw.
#include "framework/equipment/types/EquipmentItem.h"
#include "platform/scene/Routine.h"

namespace Ordvane {

class Projectile;

class ThrowingWeapon : public EquipmentItem {
    HH_COMPONENT(ThrowingWeapon)
public:
    struct ThrowingWeaponGeneralModule {
        HH_RECORD_TYPE(ThrowingWeaponGeneralModule);
        Platform::Ref<Ordvane::Projectile> Projectile; // template thrown
        Platform::Ref<Platform::GameObject> ObjectToSpawn; // optional, from a pool at the throw (a pin)
        Platform::Vector3 ObjectToSpawnOffset{0.f};    // camera space
    };
    struct ThrowingSettings {
        HH_RECORD_TYPE(ThrowingSettings);
        float ThrowVelocity = 15.f;          // m/s along the camera's forward
        float AngularSpeed = 0.f;            // rad/s about a random axis
        Platform::Vector3 SpawnOffset{0.f};  // camera space
        float AnimThrowSpeed = 1.f;          // animation speed; divides the delays below
        float ModelDisableDelay = 0.9f;      // s (at speed 1) until the model is hidden
        float SpawnDelay = 1.f;              // s (at speed 1) until the projectile is released
        std::vector<DelayedCameraForce> CameraForces;
        std::vector<DelayedSound> ThrowAudio;
    };

    static constexpr float kMinThrowSpeed = 0.01f; // AnimThrowSpeed divides the delays

    bool IsThrown() const { return m_IsThrown; }

    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    bool TryUseOnce(Platform::Camera* camera) override;
    void OnAimStart() override;

    void Awake() override;
    void Start() override;

private:
    Platform::Routine Throw(Platform::Ref<Platform::Camera> camera, ThrowingSettings settings);
    void StartThrow(Platform::Camera* camera, ThrowingSettings& settings, const char* trigger, const char* speed);

    ThrowingWeaponGeneralModule m_ThrowingWeaponSettings;
    ThrowingSettings m_LongThrowSettings;
    ThrowingSettings m_ShortThrowSettings;
    bool m_IsThrown = false;
};

} // namespace Ordvane
