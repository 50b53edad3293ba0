#pragma once
// The bare hands, wielded whenever nothing is equipped. The first tap only raises the fists;
// taps after that punch, alternating the punch animations, and sphere-cast after the cast delay.
// The arms drop out of view ArmsShowDuration seconds after the last punch (unless always shown)
// and follow running, jumping and falling through the animator.
#include "framework/equipment/types/EquipmentItem.h"
#include "framework/equipment/types/MeleeHit.h"

namespace Ordvane {

class IDamageable;

class Unarmed final : public EquipmentItem {
    HH_COMPONENT(Unarmed)
public:
    struct GeneralUnarmedSettings {
        HH_RECORD_TYPE(GeneralUnarmedSettings);
        bool AlwaysShowArms = false;
        float ArmsShowDuration = 3.f; // seconds the arms stay up after a punch
        float RunAnimSpeed = 1.f;
    };
    struct PunchingModule {
        HH_RECORD_TYPE(PunchingModule);
        uint32_t HitMask = 0;
        SurfaceEffects ImpactEffect = SurfaceEffects::Slash;
        Ordvane::DamageType DamageType = Ordvane::DamageType::Hit;
        float Cooldown = 1.f;     // seconds between punches (and after landing)
        float CastDistance = 1.5f;
        float CastDelay = 0.4f;   // seconds from the punch to the hit test
        float CastRadius = 0.2f;
        float DamagePerHit = 5.f;
        float ImpactForcePerHit = 10.f;
        DelayedSound PunchAudio;
        int AnimationAmount = 2;  // punch animations, indexed 0..AnimationAmount-1
        DelayedCameraForce PunchCamForce;
        DelayedCameraForce ImpactCamForce;
    };

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Wield(const std::shared_ptr<SaveableItem>& item) override;
    void Unwield() override;
    bool TryUseOnce(Platform::Camera* camera) override;
    virtual IDamageable* SphereCast(Platform::Camera* camera);

    bool ArmsAreVisible() const { return m_ArmsAreVisible; }
    int LastPunchIndex() const { return m_LastPunchIndex; }

private:
    bool IsUnarmed();
    void ShowArms(bool show);
    void Punch(Platform::Camera* camera);
    Platform::Routine CastAfterDelay(Platform::Ref<Platform::Camera> camera);
    void OnStart_Run();
    void OnStop_Run();
    void OnStart_Jump();
    void OnChanged_IsGrounded(const bool& grounded);

    GeneralUnarmedSettings m_GeneralUnarmedSettings;
    PunchingModule m_PunchingSettings;

    float m_NextTimeToHideArms = 1.f;
    bool m_ArmsAreVisible = false;
    int m_LastPunchIndex = 0;
    Platform::Ref<Ordvane::Player> m_Listened; // whose events we follow
};

} // namespace Ordvane
