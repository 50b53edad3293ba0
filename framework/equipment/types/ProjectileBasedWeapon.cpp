/*
 * Runs the firing, aiming and reloading of weapons that use a magazine, and leaves the projectile
 * to derived classes that extend Shoot. TryUseOnce gates each use by time, ammunition and fire
 * mode, then calls Shoot directly or through the Burst coroutine. Shoot spends a round and may
 * schedule an automatic reload. A reload begins in TryStartReloading, advances through repeated
 * calls of IsDoneReloading until that returns true, and has its state reset by OnReloadEnd. The
 * rounds live in m_AmmoProperty, while the checks before a use or a reload read CurrentAmmoInfo,
 * so UpdateAmmoInfo follows each change to the magazine.
 */
#include "framework/equipment/types/ProjectileBasedWeapon.h"

#include "framework/core/Player.h"
#include "framework/equipment/core/EquipmentManager.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::ProjectileBasedWeapon::FireModeSettings, RegisterFireModeSettingsFields)
{
    using S = ProjectileBasedWeapon::FireModeSettings;
    r.Field("Modes", &S::Modes).Unbounded("a set of fire-mode bits");
    r.Field("FireRateOverTime", &S::FireRateOverTime);
    r.Field("FireDuration", &S::FireDuration).Range(0, 60).Unit("s");
    r.Field("BurstLength", &S::BurstLength).Range(1, 1000).Unit("shots");
    r.Field("BurstDuration", &S::BurstDuration).Range(0, 60).Unit("s");
    r.Field("BurstPause", &S::BurstPause).Range(0, 60).Unit("s");
    r.Field("RoundsPerMinute", &S::RoundsPerMinute).Range(1, 100000).Unit("rounds/min");
    r.Field("HasDryFireAnim", &S::HasDryFireAnim);
    r.Field("HasAlternativeFireAnim", &S::HasAlternativeFireAnim);
    r.Field("FireAnimationSpeed", &S::FireAnimationSpeed).Range(0, 10).Unit("factor");
}
HH_REGISTER_RECORD(Ordvane::ProjectileBasedWeapon::ReloadSettings, RegisterReloadSettingsFields)
{
    using S = ProjectileBasedWeapon::ReloadSettings;
    r.Field("ReloadType", &S::ReloadType);
    r.Field("ReloadStartDuration", &S::ReloadStartDuration).Range(0, 60).Unit("s");
    r.Field("ReloadDuration", &S::ReloadDuration).Range(0, 60).Unit("s");
    r.Field("ReloadEndDuration", &S::ReloadEndDuration).Range(0, 60).Unit("s");
    r.Field("HasEmptyReload", &S::HasEmptyReload);
    r.Field("EmptyReloadDuration", &S::EmptyReloadDuration).Range(0, 60).Unit("s");
    r.Field("ProgressiveEmptyReload", &S::ProgressiveEmptyReload);
    r.Field("ReloadAnimationSpeed", &S::ReloadAnimationSpeed).Range(0, 10).Unit("factor");
    r.Field("EmptyReloadAnimationSpeed", &S::EmptyReloadAnimationSpeed).Range(0, 10).Unit("factor");
}
HH_REGISTER_RECORD(Ordvane::ProjectileBasedWeapon::CameraForcesModule, RegisterWeaponCameraForcesFields)
{
    using S = ProjectileBasedWeapon::CameraForcesModule;
    r.Field("ReloadLoopCamForces", &S::ReloadLoopCamForces);
    r.Field("ReloadStartCamForces", &S::ReloadStartCamForces);
    r.Field("ReloadEndCamForces", &S::ReloadEndCamForces);
    r.Field("EmptyReloadLoopCamForces", &S::EmptyReloadLoopCamForces);
    r.Field("HandlingCamForces", &S::HandlingCamForces);
}
HH_REGISTER_RECORD(Ordvane::ProjectileBasedWeapon::WeaponAudioSetttings, RegisterWeaponAudioFields)
{
    using S = ProjectileBasedWeapon::WeaponAudioSetttings;
    r.Field("FireSounds", &S::FireSounds);
    r.Field("FireTailSounds", &S::FireTailSounds);
    r.Field("AimSounds", &S::AimSounds);
    r.Field("EmptyGunSounds", &S::EmptyGunSounds);
    r.Field("HandlingSounds", &S::HandlingSounds);
    r.Field("ReloadSounds", &S::ReloadSounds);
    r.Field("ReloadStartSounds", &S::ReloadStartSounds);
    r.Field("ReloadEndSounds", &S::ReloadEndSounds);
    r.Field("EmptyReloadSounds", &S::EmptyReloadSounds);
    r.Field("ShellDropSounds", &S::ShellDropSounds);
    r.Field("FireModeChangeSounds", &S::FireModeChangeSounds);
}

HH_REGISTER_ABSTRACT(ProjectileBasedWeapon, EquipmentItem)
void ProjectileBasedWeapon::RegisterType(Platform::TypeBuilder<ProjectileBasedWeapon>& t)
{
    t.Field("fireMode", &ProjectileBasedWeapon::fireMode);
    t.Field("m_ReloadSettings", &ProjectileBasedWeapon::m_ReloadSettings);
    t.Field("m_CameraForces", &ProjectileBasedWeapon::m_CameraForces);
    t.Field("m_GunAudio", &ProjectileBasedWeapon::m_GunAudio);
    t.Field("SelectedFireMode", &ProjectileBasedWeapon::SelectedFireMode).Unbounded("one fire-mode bit");
}

namespace {
// An equality test, not a bit test: SelectedFireMode has to hold exactly one mode, since a
// combination of bits would match none of them.
bool Is(int mode, FireMode m) { return mode == static_cast<int>(m); }
} // namespace

// Set-up -----------------------------------------------------------------------------------------

void ProjectileBasedWeapon::Awake()
{
    EquipmentItem::Awake();
    // Divisors of the fire rates: authored zeros would give infinite or NaN timings.
    if (fireMode.BurstLength < 1) {
        Platform::Log::Warningf("'{}': BurstLength {} is raised to 1.", gameObject()->name(), fireMode.BurstLength);
        fireMode.BurstLength = 1;
    }
    if (fireMode.RoundsPerMinute < 1) {
        Platform::Log::Warningf("'{}': RoundsPerMinute {} is raised to 1.", gameObject()->name(), fireMode.RoundsPerMinute);
        fireMode.RoundsPerMinute = 1;
    }
}

void ProjectileBasedWeapon::Start() { OnWeaponStart(); }

// Derives the timings from the authored settings and the mode selected at this moment. Awake must
// have run before, as it keeps both divisors at 1 or more. Overrides call this first and then
// adjust the results, as LauncherWeapon does with m_FireWait.
void ProjectileBasedWeapon::OnWeaponStart()
{
    // Spreads the shots evenly over the burst: 3 shots in 0.3 s are 0.1 s apart.
    m_BurstWait = fireMode.BurstDuration / static_cast<float>(fireMode.BurstLength);
    m_FireWait = fireMode.FireDuration + 0.3f;
    // A burst counts as one use, so its threshold covers all its shots plus the pause. The last
    // branch turns a rate into an interval: 600 rounds per minute give 60 / 600 = 0.1 s. Safety
    // lands there too, without effect, because TryUseOnce refuses that mode.
    if (Is(SelectedFireMode, FireMode::SemiAuto))
        m_UseThreshold = fireMode.FireDuration;
    else if (Is(SelectedFireMode, FireMode::Burst))
        m_UseThreshold = fireMode.BurstDuration + fireMode.BurstPause;
    else
        m_UseThreshold = 60.f / static_cast<float>(fireMode.RoundsPerMinute);
}

// Helpers ----------------------------------------------------------------------------------------

int ProjectileBasedWeapon::RoundsInMagazine() const
{
    return m_AmmoProperty ? static_cast<int>(m_AmmoProperty->Val().Current()) : 0;
}

bool ProjectileBasedWeapon::HasRoundToFire() const
{
    // A weapon that needs no ammunition can always fire; one that needs it but has no ammo
    // property counts as empty.
    return !m_Ammo.NeedAmmoToUse || (m_AmmoProperty && RoundsInMagazine() > 0);
}

// Scales the time between uses by the inverse of the curve, read at the share of a magazine fired
// without a break. After 15 shots from a magazine of 30 the curve is read at 0.5; a value of 2
// there gives a factor of 0.5, which halves the wait.
float ProjectileBasedWeapon::FireRateFactor() const
{
    const float fraction = static_cast<float>(continuouslyUsedTimes) / static_cast<float>(MagazineSize());
    float inverse = 1.f / fireMode.FireRateOverTime.Evaluate(fraction);
    // NaN has to be caught before the clamp, which would let it through. A curve value of 0 gives
    // infinity, which the clamp turns into 10.
    if (std::isnan(inverse))
        inverse = 1.f;
    return std::clamp(inverse, 0.1f, 10.f);
}

void ProjectileBasedWeapon::AddToMagazine(int rounds)
{
    // A negative count takes rounds out, as Shoot does with -1. The limits passed are an empty and
    // a full magazine.
    if (m_AmmoProperty)
        m_AmmoProperty->AdjustValue(static_cast<float>(rounds), 0.f, static_cast<float>(MagazineSize()));
}

// Using ------------------------------------------------------------------------------------------

bool ProjectileBasedWeapon::TryUseOnce(Platform::Camera* camera)
{
    const float now = Platform::Time::time();
    const bool empty = m_Ammo.NeedAmmoToUse && CurrentAmmoInfo.Get().CurrentInMagazine == 0;
    const bool safety = Is(SelectedFireMode, FireMode::Safety);
    // Three reasons refuse a use, but only an empty magazine or the safety makes the dry click.
    // The click also waits for the cooldown of the last shot and stays silent during a reload.
    if (now < m_NextTimeCanUse || empty || safety) {
        if (!empty && !safety)
            return false; // only cooling down
        Ordvane::Player* player = Player();
        const bool reloading = player && player->Reload.Active();
        if (now > m_NextTimeCanUse && !reloading) {
            if (EquipmentHandler* handler = Handler()) {
                handler->PlayAudio(m_GunAudio.EmptyGunSounds, 1.f, ItemSelection::Method::RandomExcludeLast);
                if (fireMode.HasDryFireAnim)
                    if (Platform::Animator* animator = handler->Animator()) {
                        // Shoot uses the indices 0 to 3, so 4 selects the dry-fire animation.
                        animator->SetFloat("Fire Index", 4.f);
                        animator->SetTrigger("Fire");
                    }
            }
        }
        return false;
    }

    // The factor is read before the counter goes up, so this wait depends on the shots fired
    // before this one.
    m_NextTimeCanUse = now + m_UseThreshold * FireRateFactor();
    EquipmentHandler* handler = Handler();
    // Counts on only while the handler is already using the item; otherwise this is the first shot
    // of a new series.
    continuouslyUsedTimes = handler && handler->UsingItem.Active() ? continuouslyUsedTimes + 1 : 1;

    if (Is(SelectedFireMode, FireMode::Burst))
        StartCoroutine(Burst(camera));
    else
        Shoot(camera);
    return true;
}

bool ProjectileBasedWeapon::TryUseContinuously(Platform::Camera* camera)
{
    // Checked before TryUseOnce so that holding the trigger on an empty magazine does not repeat
    // the dry click. Modes other than full auto need a new press for each use.
    const bool empty = m_Ammo.NeedAmmoToUse && CurrentAmmoInfo.Get().CurrentInMagazine == 0;
    if (empty || !Is(SelectedFireMode, FireMode::FullAuto))
        return false;
    return TryUseOnce(camera);
}

Platform::Routine ProjectileBasedWeapon::Burst(Platform::Ref<Platform::Camera> camera)
{
    for (int i = 0; i < fireMode.BurstLength; ++i) {
        // An emptied magazine ends the burst: no shot, ray or effect without a round.
        if (!HasRoundToFire())
            co_return;
        // Calls the virtual Shoot, so each shot of the burst gets the derived class's projectile.
        // The camera is looked up anew for each shot, as it may go away between two of them.
        Shoot(camera.get());
        co_await Platform::WaitForSeconds(m_BurstWait);
    }
}

// Outside full auto this returns a tenth of the threshold: 0.05 s for a threshold of 0.5 s. That
// does not raise the rate of fire, because TryUseOnce still enforces the full threshold through
// m_NextTimeCanUse.
float ProjectileBasedWeapon::GetTimeBetweenUses()
{
    if (!Is(SelectedFireMode, FireMode::FullAuto))
        return m_UseThreshold / 10.f;
    return m_UseThreshold * FireRateFactor();
}

void ProjectileBasedWeapon::OnUseEnd() { continuouslyUsedTimes = 0; }

void ProjectileBasedWeapon::Shoot(Platform::Camera*)
{
    // Burst and derived classes call this without going through TryUseOnce for each shot, so the
    // round is checked here again.
    if (!HasRoundToFire())
        return;
    EquipmentHandler* handler = Handler();
    if (handler) {
        handler->PlayAudio(m_GunAudio.FireSounds, 1.f, ItemSelection::Method::RandomExcludeLast);
        handler->PlaySounds(m_GunAudio.HandlingSounds, this);
    }

    // With an alternative animation the index flips between 0 and 1 on each shot, and this shot
    // uses the value from before the flip.
    const int index = m_CurrentFireAnimIndex;
    if (fireMode.HasAlternativeFireAnim)
        m_CurrentFireAnimIndex = 1 - index;
    if (Platform::Animator* animator = HandlerAnimator()) {
        Ordvane::Player* player = Player();
        const bool aiming = player && player->Aim.Active();
        // Packs two choices into one number: 0 and 1 are the first animation from the hip and
        // aimed, 2 and 3 the alternative one. Index 1 while aiming gives 2 * 1 + 1 = 3.
        animator->SetFloat("Fire Index", static_cast<float>(2 * index + (aiming ? 1 : 0)));
        animator->SetFloat("Fire Speed", fireMode.FireAnimationSpeed);
        animator->SetTrigger("Fire");
    }

    if (handler)
        handler->PlayCameraForces(m_CameraForces.HandlingCamForces);

    if (m_Ammo.NeedAmmoToUse) {
        AddToMagazine(-1);
        UpdateAmmoInfo();
        EquipmentManager* manager = Manager();
        // Tested after the round is taken out, so it is the shot that empties the magazine that
        // schedules the reload.
        if (RoundsInMagazine() == 0 && manager && manager->AutoReload())
            StartCoroutine(DelayedReload());
    }
}

Platform::Routine ProjectileBasedWeapon::DelayedReload()
{
    // The wait lets the shot finish first: a FireDuration of 0.2 s gives 0.5 s. The player is
    // looked up only afterwards, since it may have changed or gone in the meantime.
    co_await Platform::WaitForSeconds(m_FireWait);
    if (Ordvane::Player* player = Player())
        player->Reload.TryStart();
}

// Aiming -----------------------------------------------------------------------------------------

bool ProjectileBasedWeapon::CanAim() { return Platform::Time::time() > nextTimeCanAim; }

void ProjectileBasedWeapon::OnAimStart()
{
    EquipmentItem::OnAimStart();
    if (EquipmentHandler* handler = Handler())
        handler->PlayAudio(m_GunAudio.AimSounds, 1.f, ItemSelection::Method::RandomExcludeLast);
}

void ProjectileBasedWeapon::OnAimEnd()
{
    EquipmentItem::OnAimEnd();
    if (EquipmentHandler* handler = Handler())
        handler->PlayAudio(m_GunAudio.AimSounds, 1.f, ItemSelection::Method::RandomExcludeLast);
}

// Reloading --------------------------------------------------------------------------------------

bool ProjectileBasedWeapon::TryStartReloading()
{
    const float now = Platform::Time::time();
    const AmmoInfo ammo = CurrentAmmoInfo.Get();
    // Refuses during the cooldown of a shot, while an earlier reload phase is still timed, for
    // weapons without ammunition and for a full magazine.
    if (!(now > m_NextTimeCanUse && now > m_ReloadLoopEndTime) || !m_Ammo.NeedAmmoToUse ||
        ammo.CurrentInMagazine >= MagazineSize())
        return false;
    EquipmentHandler* handler = Handler();
    if (handler) {
        handler->ClearDelayedCamForces();
        handler->ClearDelayedSounds();
    }
    // Limited by both the free space and the reserve: 12 of 30 rounds loaded with 10 in storage
    // gives min(18, 10) = 10. The rounds stay in the inventory until IsDoneReloading takes them,
    // so a reload broken off early costs nothing.
    m_AmmoToAdd = std::min(MagazineSize() - ammo.CurrentInMagazine, ammo.CurrentInStorage);
    if (m_AmmoToAdd <= 0)
        return false;

    Platform::Animator* animator = HandlerAnimator();
    const bool progressive = m_ReloadSettings.ReloadType == ReloadType::Progressive;
    // The empty reload replaces the normal opening. For a progressive weapon its duration delays
    // the loop phase through m_ReloadStartTime; for any other it is the whole reload and sets
    // m_ReloadLoopEndTime.
    if (ammo.CurrentInMagazine == 0 && m_ReloadSettings.HasEmptyReload) {
        if (animator)
            animator->SetFloat("Empty Reload Speed", m_ReloadSettings.EmptyReloadAnimationSpeed);
        (progressive ? m_ReloadStartTime : m_ReloadLoopEndTime) = now + m_ReloadSettings.EmptyReloadDuration;
        if (animator)
            animator->SetTrigger("Empty Reload");
        if (handler) {
            handler->PlayCameraForces(m_CameraForces.EmptyReloadLoopCamForces);
            handler->PlaySounds(m_GunAudio.EmptyReloadSounds, this);
        }
    } else {
        if (animator)
            animator->SetFloat("Reload Speed", m_ReloadSettings.ReloadAnimationSpeed);
        if (progressive) {
            m_ReloadStartTime = now + m_ReloadSettings.ReloadStartDuration;
            if (animator)
                animator->SetTrigger("Start Reload");
            if (handler) {
                handler->PlayCameraForces(m_CameraForces.ReloadStartCamForces);
                handler->PlaySounds(m_GunAudio.ReloadStartSounds, this);
            }
        } else {
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadDuration;
            if (animator)
                animator->SetTrigger("Reload");
            if (handler) {
                handler->PlayCameraForces(m_CameraForces.ReloadLoopCamForces);
                handler->PlaySounds(m_GunAudio.ReloadSounds, this);
            }
        }
    }
    if (!progressive)
        UpdateAmmoInfo();
    return true;
}

// Plays one pass of the reload loop but does not time it: the caller sets m_ReloadLoopEndTime to
// match.
void ProjectileBasedWeapon::QueueReloadLoop()
{
    if (EquipmentHandler* handler = Handler()) {
        handler->PlayCameraForces(m_CameraForces.ReloadLoopCamForces);
        handler->PlaySounds(m_GunAudio.ReloadSounds, this);
    }
    if (Platform::Animator* animator = HandlerAnimator())
        animator->SetTrigger("Reload");
}

// Advances the reload by at most one phase per call and returns true once it is complete. For 3
// rounds with a start of 0.5 s, a loop of 0.6 s and an end of 0.4 s, a progressive reload of a
// partly filled magazine adds rounds at about 1.1, 1.7 and 2.3 s and is done at about 2.7 s. Each
// phase is timed from the call that begins it, so the interval between calls adds a little.
bool ProjectileBasedWeapon::IsDoneReloading()
{
    const float now = Platform::Time::time();
    const bool progressive = m_ReloadSettings.ReloadType == ReloadType::Progressive;
    // Read afresh on each call, so it turns false once the first round is in, and later calls take
    // the path of a partly filled magazine.
    const bool empty = RoundsInMagazine() == 0;

    if (!m_ReloadLoopStarted) {
        if (now > m_ReloadStartTime) {
            if (empty && m_ReloadSettings.HasEmptyReload) {
                m_ReloadLoopStarted = true;
                if (m_ReloadSettings.ProgressiveEmptyReload && progressive) {
                    // The empty reload has already covered the first round, so a single round is
                    // added here and the reload ends without a loop or an end phase.
                    if (m_AmmoToAdd < 2) {
                        AddToMagazine(GetAmmoFromInventory(1));
                        m_AmmoToAdd = 0;
                        UpdateAmmoInfo();
                        return true;
                    }
                    if (EquipmentHandler* handler = Handler()) {
                        handler->PlayCameraForces(m_CameraForces.ReloadStartCamForces);
                        handler->PlaySounds(m_GunAudio.ReloadStartSounds, this);
                    }
                    // With more rounds to come, the start phase is played after the empty reload.
                    // The first round goes in when it ends, and each further one after a loop
                    // pass.
                    m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadStartDuration;
                    if (Platform::Animator* animator = HandlerAnimator())
                        animator->SetTrigger("Start Reload");
                }
            } else if (!progressive) {
                // The start already played the one loop phase of this reload and timed it.
                m_ReloadLoopStarted = true;
            } else {
                m_ReloadLoopStarted = true;
                m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadDuration;
                QueueReloadLoop();
            }
        }
        return false;
    }

    // For a progressive weapon whose empty reload is not progressive, this time still lies in the
    // past, so all its rounds go in on the next call.
    if (now < m_ReloadLoopEndTime)
        return false;

    if (!progressive || (empty && !m_ReloadSettings.ProgressiveEmptyReload)) {
        // Only what the inventory gave up goes in.
        AddToMagazine(GetAmmoFromInventory(m_AmmoToAdd));
        m_AmmoToAdd = 0;
    } else {
        // Skipped once the count is 0, which is the case when the call at the end of the closing
        // phase arrives here.
        if (m_AmmoToAdd > 0) {
            const int taken = GetAmmoFromInventory(1);
            AddToMagazine(taken);
            m_AmmoToAdd = taken > 0 ? m_AmmoToAdd - 1 : 0; // the pouch ran dry under us
        }
        if (m_AmmoToAdd > 0) {
            QueueReloadLoop();
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadDuration;
        } else if (m_EndReload) {
            // Second visit with nothing left to add: the end phase has run its time, and clearing
            // the flag lets the return below report completion.
            m_EndReload = false;
        } else {
            if (Platform::Animator* animator = HandlerAnimator())
                animator->SetTrigger("End Reload");
            // First visit with nothing left to add: the flag keeps the reload going until the
            // closing animation has had its time.
            m_EndReload = true;
            m_ReloadLoopEndTime = now + m_ReloadSettings.ReloadEndDuration;
            if (EquipmentHandler* handler = Handler()) {
                handler->PlayCameraForces(m_CameraForces.ReloadEndCamForces);
                handler->PlaySounds(m_GunAudio.ReloadEndSounds, this);
            }
        }
    }
    UpdateAmmoInfo();
    // A count of 0 alone is not enough, since the closing phase may still be running.
    return m_EndReload ? false : m_AmmoToAdd == 0;
}

void ProjectileBasedWeapon::OnReloadEnd()
{
    // Moving the end time to now lets a new reload start soon after an interrupted one, as
    // TryStartReloading waits for this time to pass. Both flags have to be cleared as well, or the
    // next reload would skip its start phase or its end phase. m_AmmoToAdd can stay, because it is
    // computed again at each start.
    m_ReloadLoopEndTime = Platform::Time::time();
    m_EndReload = false;
    m_ReloadLoopStarted = false;
    if (EquipmentHandler* handler = Handler()) {
        // An interrupted reload may still have sounds and camera forces queued, which would
        // otherwise play after it has stopped.
        handler->ClearDelayedSounds();
        handler->ClearDelayedCamForces();
    }
}

} // namespace Ordvane
