#pragma once
// The player's view: drives the camera's local position and rotation with eight springs, all
// stepped every physics step (FixedUpdate) and written every frame (LateUpdate) in one fixed
// order, the two overriding force springs first:
//   force (jumps, landings, hits, equipment kicks), head bob, shake (explosions, death, shots),
//   recoil (weapons) — position then rotation for each.
// The head bob is a small force pushed into the bob springs every physics step, in step with
// the motor's MoveCycle; changing bob style cross-fades (the old bob fades out over 1 s while the
// new fades in), and one-off forces hold the bob off for 1 s.
//
// Set-up: springs and listeners on creation (Awake); the shake listener and the player's
// listeners are removed in OnDestroy. m_Player is set in the scene; when it is not, the player
// above the camera is used.
#include "framework/camera/CameraShake.h"
#include "framework/camera/CameraShakeSettings.h"
#include "framework/camera/ShakeEventData.h"
#include "framework/camera/Spring.h"
#include "framework/camera/SpringForce.h"
#include "framework/camera/SpringSettings.h"
#include "framework/damage/HealthEventData.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/GameObject.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace Platform {
class Camera;
}

namespace Ordvane {

class Player;

// One head-bob style. Amplitudes are per axis; the position force is × 1e-5 and the rotation
// force × 0.001 of them per physics step (the springs turn that into centimetres and degrees).
struct CameraHeadBob {
    HH_RECORD_TYPE(CameraHeadBob);
    Platform::Vector3 PosAmplitude{0.35f, 0.5f, 0.f};
    Platform::Vector3 RotationAmplitude{0.35f, 0.5f, 0.f};
    float HeadBobSpeed = 1.f; // radians of bob per second while aiming; 0.1..100
};

class FirstPersonCamera : public Platform::Behaviour {
    HH_COMPONENT(FirstPersonCamera)
public:
    // Settings key (int 0 or 1, default 1) of the head bob and shake switch.
    static constexpr const char* kViewMotionKey = "headBobAndShake";
    struct SpringsModule {
        HH_RECORD_TYPE(SpringsModule);
        float SpringLerpSpeed = 25.f; // output smoothing per second for all eight springs
        SpringSettings ForceSprings;
        SpringSettings HeadbobSprings;
    };
    struct HeadbobsModule {
        HH_RECORD_TYPE(HeadbobsModule);
        CameraHeadBob WalkHeadbob;
        CameraHeadBob CrouchHeadbob;
        CameraHeadBob RunHeadbob;
    };
    struct ShakesModule {
        HH_RECORD_TYPE(ShakesModule);
        Spring::Data ShakeSpringSettings; // both shake springs
        CameraShakeSettings ExplosionShake;
        CameraShakeSettings DeathShake;
    };
    struct FallImpactModule {
        HH_RECORD_TYPE(FallImpactModule);
        Platform::Vector2 FallImpactRange{4.f, 15.f}; // landing speeds (m/s): no kick up to x, full from y
        SpringForce PosForce; // world frame, converted to the camera's local frame
        SpringForce RotForce;
    };
    struct JumpForceModule {
        HH_RECORD_TYPE(JumpForceModule);
        SpringForce PosForce;
        SpringForce RotForce;
    };
    struct GettingHitForceModule {
        HH_RECORD_TYPE(GettingHitForceModule);
        float PosForce = 0.f; // 0..10, × damage / 80 along the hit
        float RotForce = 0.f; // 0..10, in a random direction
    };

    // Damage above this (Delta below its negative) kicks the view.
    static constexpr float HitKickThreshold = 8.f;

    // One-off forces on the force springs (at once below distribution 2, else spread over that
    // many physics steps); each holds the head bob off for one second.
    void AddPositionForce(const Platform::Vector3& positionForce, int distribution = 1);
    void AddRotationForce(const Platform::Vector3& rotationForce, int distribution = 1);
    void AddPositionForce(const SpringForce& force) { AddPositionForce(force.Force, force.Distribution); }
    void AddRotationForce(const SpringForce& force) { AddRotationForce(force.Force, force.Distribution); }

    // Starts a shake on the shake springs (any number run at once).
    void DoShake(const CameraShakeSettings& shake, float scale);
    void AddExplosionShake(float scale);

    // Hands the recoil springs to a weapon's recoil force, which pushes them:
    // force.PlayRecoilForce(forceMultiplier, rotationSpring, positionSpring).
    template <class RecoilForce> void ApplyRecoil(const RecoilForce& force, float forceMultiplier)
    {
        force.PlayRecoilForce(forceMultiplier, m_RotationRecoilSpring.get(), m_PositionRecoilSpring.get());
    }
    void AdjustRecoilSettings(const Spring::Data& rotSpringData, const Spring::Data& posSpringData);

    // A ray from the camera along its forward direction; false (and an empty hit) when nothing
    // lies within maxDistance metres on `mask`.
    bool Raycast(float maxDistance, uint32_t mask, Platform::RayHit& hitInfo,
                 Platform::QueryTriggerInteraction queryTriggerInteraction = Platform::QueryTriggerInteraction::UseGlobal) const;

    // The engine camera whose transform is driven (null when none is set or on this object).
    Platform::Camera* UnityCamera() const;
    Platform::Camera* Camera() const { return UnityCamera(); }

    // The bob used while aiming, set by equipment management from the wielded item; none
    // (std::nullopt) when the item has none.
    const std::optional<CameraHeadBob>& AimHeadBob() const { return m_AimHeadBob; }
    void SetAimHeadBob(std::optional<CameraHeadBob> bob);

    // Springs in their update order (for equipment motion and tests).
    Spring* PositionSpringForce() const { return m_PositionSpring_Force.get(); }
    Spring* RotationSpringForce() const { return m_RotationSpring_Force.get(); }
    Spring* PositionSpringHeadbob() const { return m_PositionSpring_Headbob.get(); }
    Spring* RotationSpringHeadbob() const { return m_RotationSpring_Headbob.get(); }
    Spring* PositionShakeSpring() const { return m_PositionShakeSpring.get(); }
    Spring* RotationShakeSpring() const { return m_RotationShakeSpring.get(); }
    Spring* PositionRecoilSpring() const { return m_PositionRecoilSpring.get(); }
    Spring* RotationRecoilSpring() const { return m_RotationRecoilSpring.get(); }

    // Bob state, read by tests and debug overlays.
    const CameraHeadBob* CurrentHeadbob() const { return m_CurrentHeadbob; }
    float FadeInBobMult() const { return m_FadeInBobMult; }
    float FadeOutBobMult() const { return m_FadeOutBobMult; }
    size_t RunningShakes() const { return m_Shakes.size(); }

    void Awake() override;
    // Reads the head bob and shake switch again (the settings page changed it).
    void ReadSettings();
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Ordvane::Player* GetPlayer();
    Platform::Transform* CameraTransform() const;
    void UpdateHeadbob(float dt);
    void TransferBobToFadeOut();

    void On_FallImpact(const float& impactSpeed);
    void OnJumpStart();
    void OnAimStart();
    void OnMoveCycleEnded();
    void OnChanged_MoveCycle(const float& cycle);
    void On_ChangeHealth(const HealthEventData& data);
    void OnDeath();
    void OnShake(const ShakeEventData& shake);

    // Settings -------------------------------------------------------------------------------
    Platform::Ref<Platform::Camera> m_Camera;
    Platform::Ref<Ordvane::Player> m_Player;
    SpringsModule m_Springs;
    HeadbobsModule m_Headbobs;
    ShakesModule m_CamShakes;
    FallImpactModule m_FallImpact;
    JumpForceModule m_JumpForce;
    GettingHitForceModule m_GettingHitForce;

    // Run-time state -------------------------------------------------------------------------
    std::optional<CameraHeadBob> m_AimHeadBob;
    std::unique_ptr<Spring> m_PositionSpring_Force, m_RotationSpring_Force;
    std::unique_ptr<Spring> m_PositionSpring_Headbob, m_RotationSpring_Headbob;
    std::unique_ptr<Spring> m_PositionShakeSpring, m_RotationShakeSpring;
    std::unique_ptr<Spring> m_PositionRecoilSpring, m_RotationRecoilSpring;
    std::array<Spring*, 8> m_UpdateOrder{};
    const CameraHeadBob* m_CurrentHeadbob = nullptr; // one of m_Headbobs' or &*m_AimHeadBob
    float m_CurrentBobParam = 0.f;                   // radians
    Platform::Vector3 m_FadeOutBob_Pos{0.f}, m_FadeOutBob_Rot{0.f};
    Platform::Vector3 m_FadeInBob_Pos{0.f}, m_FadeInBob_Rot{0.f};
    float m_FadeOutBobMult = 0.f, m_FadeInBobMult = 0.f; // 0..1
    float m_FadeInStartTime = 0.f; // game-clock seconds before which the bob stays off
    int m_LastFootDown = 0;        // 0 or 1: which side the bob swings to
    std::vector<CameraShake> m_Shakes;
    bool m_Wired = false;
    // The player's "headBobAndShake" setting, read when the camera wakes and by ReadSettings: off keeps the view
    // free of the walking bob and explosion shakes (landing, hits and recoil still move it).
    bool m_ViewMotion = true;
};

} // namespace Ordvane
