#pragma once
// What guns and launchers share: fire modes and fire rate, the dry-fire click, the firing
// animation and sounds, the magazine (the "Ammo" property of the inventory item), automatic
// reload and the reload state machine (all at once, or round by round with start and end
// phases, with an optional separate empty reload). Rounds move from the inventory into the
// magazine only when a phase completes, and only as many as the inventory gave up; an
// interrupted reload keeps what was loaded until then. Subclasses fire in Shoot.
#include "framework/camera/DelayedCameraForce.h"
#include "framework/equipment/types/EquipmentItem.h"
#include "framework/events/Message.h"
#include "platform/math/AnimationCurve.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Routine.h"

#include <vector>

namespace Ordvane {

// Bits of a weapon's allowed modes; the selected mode is always a single value.
enum class FireMode : int { None = 0, Safety = 1, SemiAuto = 2, Burst = 4, FullAuto = 8, All = -1 };

class ProjectileBasedWeapon : public EquipmentItem {
    HH_COMPONENT(ProjectileBasedWeapon)
public:
    struct FireModeSettings {
        HH_RECORD_TYPE(FireModeSettings);
        int Modes = static_cast<int>(FireMode::SemiAuto); // FireMode bits the mode change may select
        // Fire-rate factor over the fraction of the magazine fired in one continuous use.
        Platform::AnimationCurve FireRateOverTime = Platform::AnimationCurve::Constant(0.f, 1.f, 1.f);
        float FireDuration = 0.22f;  // seconds between single shots
        int BurstLength = 3;         // shots per burst; at least 1
        float BurstDuration = 0.3f;  // seconds a burst's shots are spread over
        float BurstPause = 0.35f;    // extra seconds after a burst
        int RoundsPerMinute = 450;   // automatic fire; at least 1
        bool HasDryFireAnim = false; // the empty click plays fire animation index 4
        bool HasAlternativeFireAnim = false;
        float FireAnimationSpeed = 1.f;
    };
    enum class ReloadType { Once = 0, Progressive = 1 };
    struct ReloadSettings {
        HH_RECORD_TYPE(ReloadSettings);
        ProjectileBasedWeapon::ReloadType ReloadType = ProjectileBasedWeapon::ReloadType::Once;
        float ReloadStartDuration = 0.f; // seconds
        float ReloadDuration = 0.f;      // whole reload (Once) or one round (Progressive)
        float ReloadEndDuration = 0.f;
        bool HasEmptyReload = false;
        float EmptyReloadDuration = 0.f;
        bool ProgressiveEmptyReload = false;
        float ReloadAnimationSpeed = 0.f;
        float EmptyReloadAnimationSpeed = 0.f;
    };
    struct CameraForcesModule {
        HH_RECORD_TYPE(CameraForcesModule);
        std::vector<DelayedCameraForce> ReloadLoopCamForces;
        std::vector<DelayedCameraForce> ReloadStartCamForces;
        std::vector<DelayedCameraForce> ReloadEndCamForces;
        std::vector<DelayedCameraForce> EmptyReloadLoopCamForces;
        std::vector<DelayedCameraForce> HandlingCamForces; // with every shot
    };
    struct WeaponAudioSetttings {
        HH_RECORD_TYPE(WeaponAudioSetttings);
        SoundPlayer FireSounds;
        SoundPlayer FireTailSounds;
        SoundPlayer AimSounds;
        SoundPlayer EmptyGunSounds;
        std::vector<DelayedSound> HandlingSounds;
        std::vector<DelayedSound> ReloadSounds;
        std::vector<DelayedSound> ReloadStartSounds;
        std::vector<DelayedSound> ReloadEndSounds;
        std::vector<DelayedSound> EmptyReloadSounds;
        std::vector<DelayedSound> ShellDropSounds;
        std::vector<DelayedSound> FireModeChangeSounds;
    };

    // After every ray of a shot, with its hit (empty when nothing was hit).
    Message<Platform::RayHit> WeaponShoot;
    int SelectedFireMode = static_cast<int>(FireMode::SemiAuto);

    int ContinuouslyUsedTimes() const { return continuouslyUsedTimes; }
    const FireModeSettings& FireModes() const { return fireMode; }
    const ReloadSettings& Reloading() const { return m_ReloadSettings; }
    float NextTimeCanUse() const { return m_NextTimeCanUse; }

    bool TryUseOnce(Platform::Camera* camera) override;
    bool TryUseContinuously(Platform::Camera* camera) override;
    bool TryStartReloading() override;
    bool IsDoneReloading() override;
    void OnReloadEnd() override;
    bool CanAim() override;
    void OnAimStart() override;
    void OnAimEnd() override;
    float GetTimeBetweenUses() override;
    void OnUseEnd() override;

    // Fires one round: sounds, animation, handling forces, the magazine, the automatic reload.
    virtual void Shoot(Platform::Camera* camera);

    void Awake() override;
    void Start() override;

protected:
    // Set-up before the first frame: burst and fire waits, the use threshold of the mode.
    virtual void OnWeaponStart();
    // A shot would spend a round that exists (or needs none).
    bool HasRoundToFire() const;
    // clamp(1 / FireRateOverTime(fraction fired), 0.1, 10).
    float FireRateFactor() const;
    // Rounds in the magazine, from the property (0 without one).
    int RoundsInMagazine() const;
    // Adds `rounds` to the magazine, clamped to 0..MagazineSize.
    void AddToMagazine(int rounds);
    void QueueReloadLoop();
    Platform::Routine Burst(Platform::Ref<Platform::Camera> camera);
    Platform::Routine DelayedReload();

    FireModeSettings fireMode;
    ReloadSettings m_ReloadSettings;
    CameraForcesModule m_CameraForces;
    WeaponAudioSetttings m_GunAudio;

    int continuouslyUsedTimes = 0;
    float nextTimeCanAim = 0.f;
    bool m_ReloadLoopStarted = false;
    float m_ReloadLoopEndTime = 0.f;
    float m_ReloadStartTime = 0.f;
    bool m_EndReload = false;
    float m_BurstWait = 0.1f; // BurstDuration / BurstLength seconds
    float m_FireWait = 0.52f; // FireDuration + 0.3 seconds before the automatic reload
    int m_CurrentFireAnimIndex = 0;
};

HH_ENUM_NAMES(ProjectileBasedWeapon::ReloadType, "Once", "Progressive");

} // namespace Ordvane
