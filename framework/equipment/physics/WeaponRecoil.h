#pragma once
// The kick of a firearm. On every shot it retunes the arms rig's springs to firing stiffness,
// pushes the model (RecoilForce on EquipmentPhysicsHandler's springs), pushes and shakes the
// camera; while the trigger is held it walks the view along RecoilPattern (degrees per second
// per shot of the burst) and after release, RecoilControlDelay seconds later, returns the view
// over RecoilControlDuration. Lives on the firearm's first-person object and dies with it;
// the pattern and the return run in Update (frame time).
#include "framework/camera/CameraShakeSettings.h"
#include "framework/camera/Spring.h"
#include "framework/core/LivingEntityComponent.h"
#include "framework/utility/Easer.h"
#include "framework/utility/Easings.h"
#include "platform/math/AnimationCurve.h"

#include <vector>

namespace Ordvane {

class ProjectileBasedWeapon;
class EquipmentPhysicsHandler;

// Relative jitter per axis: each component × (1 + U(−jitter, +jitter)).
struct ForceJitter {
    HH_RECORD_TYPE(ForceJitter);
    float xJitter = 0.f, yJitter = 0.f, zJitter = 0.f;
};

struct RecoilForce {
    HH_RECORD_TYPE(RecoilForce);
    Platform::Vector3 RotForce{0.f}; // degrees per step
    Platform::Vector3 PosForce{0.f}; // centimetres per step (/ 100 when played)
    int Distribution = 1;            // physics steps the force is spread over
    ForceJitter JitterForce;

    // Pushes the given springs (either may be null); `forceMultiplier` scales both forces.
    void PlayRecoilForce(float forceMultiplier, Spring* rotSpring, Spring* posSpring) const;
};

class WeaponRecoil : public FPEquipmentComponent {
    HH_COMPONENT(WeaponRecoil)
public:
    struct WeaponRecoilModule {
        HH_RECORD_TYPE(WeaponRecoilModule);
        // Force multiplier over the fraction of the magazine fired in one continuous use.
        Platform::AnimationCurve RecoilOverTime = Platform::AnimationCurve::Constant(0.f, 1.f, 1.f);
        Spring::Data PositionSpring, RotationSpring; // the rig's tuning while firing
        RecoilForce ShootForce, AimShootForce, DryFireForce, ChangeFireModeForce;
    };
    struct CameraRecoilModule {
        HH_RECORD_TYPE(CameraRecoilModule);
        float AimMultiplier = 0.75f;
        float RecoilPatternMultiplier = 1.f;
        std::vector<Platform::Vector2> RecoilPattern; // (pitch, yaw) degrees per second, per shot
        Easings::Function RecoilControlEasing = Easings::Function::QuadraticEaseInOut;
        float RecoilControlDelay = 1.f;    // seconds after release before the view returns
        float RecoilControlDuration = 3.f; // seconds
        Spring::Data SpringData;           // the camera's recoil springs
        RecoilForce ShootForce;
        CameraShakeSettings ShootShake;
    };

    // Recoil phase, for tests and the run report.
    bool AdditiveRecoilActive() const { return m_AdditiveRecoilActive; }
    bool RecoilControlActive() const { return m_RecoilControlActive; }
    Platform::Vector2 RecoilToAdd() const { return m_RecoilToAdd; }

    // Moves a remembered recoil toward zero by `change`, stopping at zero rather than crossing
    // it, whatever the sign of the kick.
    static float ReduceTowardZero(float recoil, float change);
    // Degrees per second that return `recoilToAdd` over `span` seconds; a span of zero or less
    // returns it all within the frame of `frameTime` seconds instead of dividing by zero.
    static Platform::Vector2 ReturnRate(const Platform::Vector2& recoilToAdd, float span, float frameTime);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnItemUsed(bool succeeded, bool continuously);
    void OnUseStart();
    void OnUseStop();
    void OnFireModeChanged();
    EquipmentPhysicsHandler* Rig() const;
    // Adds degrees to the look angles (and so to the view).
    void MoveView(float pitch, float yaw);
    bool Aiming();

    WeaponRecoilModule m_WeaponModelRecoil;
    CameraRecoilModule m_CameraRecoil;

    Platform::Ref<ProjectileBasedWeapon> m_AttachedWeapon;
    Platform::Ref<EquipmentHandler> m_ListenedHandler;
    Platform::Ref<Ordvane::Player> m_ListenedPlayer;
    bool m_ChangedSpring = false;
    bool m_AdditiveRecoilActive = false;
    bool m_RecoilControlActive = false;
    Easer m_RecoilControlLerper;
    float m_RecoilStartTime = 0.f;
    float m_ReturnDueTime = -1.f;      // game time the pending return starts; < 0: none pending
    Platform::Vector2 m_RecoilToAdd{0.f};      // minus the view kick so far, degrees
    Platform::Vector2 m_RecoilFrameRemove{0.f}; // degrees per second returned
};

} // namespace Ordvane
