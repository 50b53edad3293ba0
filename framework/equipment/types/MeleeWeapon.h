#pragma once
// A held melee weapon (the knife): each use plays one of its swings and, after the swing's cast
// delay, sphere-casts from the camera for what it struck. The first authored swing is the reset
// swing, used again after a pause when ResetSwingsIfNotUsed is set.
#include "framework/equipment/types/EquipmentItem.h"
#include "framework/equipment/types/MeleeHit.h"
#include "framework/probabilities/ItemSelection.h"

namespace Ordvane {

class IDamageable;

class MeleeWeapon final : public EquipmentItem {
    HH_COMPONENT(MeleeWeapon)
public:
    struct MeleeWeaponSettings {
        HH_RECORD_TYPE(MeleeWeaponSettings);
        uint32_t HitMask = 0;
        float CastDistance = 1.5f; // metres
        SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
        Ordvane::DamageType DamageType = Ordvane::DamageType::Hit;
        bool CanContinuouslyAttack = false;
        bool ResetSwingsIfNotUsed = false;
        float ResetSwingsDelay = 1.f; // seconds without a swing before the reset swing comes again
    };
    struct SwingData {
        HH_RECORD_TYPE(SwingData);
        std::string Name = "Strong Attack";
        float Cooldown = 1.f;   // seconds before the next swing
        float CastDelay = 0.4f; // seconds from the swing to the hit test
        float CastRadius = 0.2f;
        float DamagePerHit = 15.f;
        float ImpactForcePerHit = 30.f;
        DelayedSound Audio;
        int AnimationIndex = 0;
        float AnimationSpeed = 1.f;
        DelayedCameraForce SwingCamForce;
        Platform::Vector3 SwingCamPositionForce{0.f};
        DelayedCameraForce ImpactCamForce;
    };

    void Awake() override;
    void Start() override;
    bool TryUseOnce(Platform::Camera* camera) override;
    bool TryUseContinuously(Platform::Camera* camera) override;
    virtual IDamageable* SphereCast(Platform::Camera* camera, const SwingData& swing);

    // Name of the swing played last, for displays and tests; empty before the first.
    const std::string& LastSwingName() const { return m_LastSwingName; }
    // How far a swing reaches from the camera, in metres (the sphere's radius comes on top).
    float Reach() const { return m_MeleeWeaponSettings.CastDistance; }

private:
    Platform::Routine CastAfterDelay(Platform::Ref<Platform::Camera> camera, SwingData swing);

    MeleeWeaponSettings m_MeleeWeaponSettings;
    ItemSelection::Method m_SwingSelection = ItemSelection::Method::RandomExcludeLast;
    std::vector<SwingData> m_Swings; // reordered by RandomExcludeLast
    int m_LastFreeSwing = 0;
    float m_NextResetSwingSelectionTime = 0.f;

    // The first swing as authored: kept apart, since selection reorders m_Swings.
    SwingData m_ResetSwing;
    std::string m_LastSwingName;
};

} // namespace Ordvane
