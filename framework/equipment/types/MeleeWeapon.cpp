/*
 * Plays melee swings and delays their hit test so that it falls at the right moment of the
 * animation. TryUseOnce checks the cooldown, picks a swing, starts its animation, camera forces
 * and sound, and hands a copy of it to the CastAfterDelay coroutine. That coroutine calls
 * SphereCast, which combines the weapon's shared settings with the swing's own values in a
 * MeleeHit. Two timestamps link one use to the next: when the weapon may be used again, and when
 * the reset swing is due.
 */
#include "framework/equipment/types/MeleeWeapon.h"

#include "framework/camera/FirstPersonCamera.h"
#include "framework/core/Player.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::MeleeWeapon::MeleeWeaponSettings, RegisterMeleeWeaponSettingsFields)
{
    using S = MeleeWeapon::MeleeWeaponSettings;
    r.Field("HitMask", &S::HitMask).Unbounded("a layer mask: any bits");
    r.Field("CastDistance", &S::CastDistance).Range(0, 100).Unit("m");
    r.Field("ImpactEffect", &S::ImpactEffect);
    r.Field("DamageType", &S::DamageType);
    r.Field("CanContinuouslyAttack", &S::CanContinuouslyAttack);
    r.Field("ResetSwingsIfNotUsed", &S::ResetSwingsIfNotUsed);
    r.Field("ResetSwingsDelay", &S::ResetSwingsDelay).Range(0, 60).Unit("s");
}
HH_REGISTER_RECORD(Ordvane::MeleeWeapon::SwingData, RegisterMeleeSwingFields)
{
    using S = MeleeWeapon::SwingData;
    r.Field("Name", &S::Name);
    r.Field("Cooldown", &S::Cooldown).Range(0, 60).Unit("s");
    r.Field("CastDelay", &S::CastDelay).Range(0, 60).Unit("s");
    r.Field("CastRadius", &S::CastRadius).Range(0, 10).Unit("m");
    r.Field("DamagePerHit", &S::DamagePerHit).Range(0, 100000).Unit("hit points");
    r.Field("ImpactForcePerHit", &S::ImpactForcePerHit).Range(0, 100000).Unit("N·s");
    r.Field("Audio", &S::Audio);
    r.Field("AnimationIndex", &S::AnimationIndex).Range(0, 255).Unit("index");
    r.Field("AnimationSpeed", &S::AnimationSpeed).Range(0, 10).Unit("factor");
    r.Field("SwingCamForce", &S::SwingCamForce);
    r.Field("SwingCamPositionForce", &S::SwingCamPositionForce).Range(-100, 100).Unit("per step, in the spring's unit");
    r.Field("ImpactCamForce", &S::ImpactCamForce);
}

HH_REGISTER_COMPONENT(MeleeWeapon, EquipmentItem)
void MeleeWeapon::RegisterType(Platform::TypeBuilder<MeleeWeapon>& t)
{
    t.Field("m_MeleeWeaponSettings", &MeleeWeapon::m_MeleeWeaponSettings);
    t.Field("m_SwingSelection", &MeleeWeapon::m_SwingSelection);
    t.Field("m_Swings", &MeleeWeapon::m_Swings);
}

void MeleeWeapon::Awake()
{
    EquipmentItem::Awake();
    // Without swings m_ResetSwing keeps its default values, but it is not played: TryUseOnce
    // refuses while the list is empty.
    if (m_Swings.empty())
        Platform::Log::Warningf("[MeleeWeapon] - '{}' has no swings and cannot be used.", gameObject()->name());
    else
        m_ResetSwing = m_Swings.front();
}

void MeleeWeapon::Start() { m_UseClickBuffer = true; }

bool MeleeWeapon::TryUseOnce(Platform::Camera* camera)
{
    const float now = Platform::Time::time();
    if (now < m_NextTimeCanUse || m_Swings.empty())
        return false;

    // The timestamp starts at 0, so the first use normally plays the reset swing. With a delay of
    // 1 s and a swing at 10.0, a use at 10.8 goes through the selection and one at 11.2 gets the
    // reset swing, provided the cooldown has allowed both.
    const bool reset = m_MeleeWeaponSettings.ResetSwingsIfNotUsed && now > m_NextResetSwingSelectionTime;
    if (!reset)
        ItemSelection::Select(m_Swings, m_LastFreeSwing, m_SwingSelection);
    // Read only after Select, which can reorder m_Swings and updates m_LastFreeSwing. The reset
    // swing leaves m_LastFreeSwing as it was, so the selection later carries on from the last
    // swing it picked.
    SwingData& swing = reset ? m_ResetSwing : m_Swings[static_cast<size_t>(m_LastFreeSwing)];

    // The cooldown belongs to the chosen swing, so a slow swing holds back the next use longer
    // than a quick one.
    m_UseThreshold = swing.Cooldown;
    m_NextTimeCanUse = now + m_UseThreshold;
    if (m_MeleeWeaponSettings.ResetSwingsIfNotUsed)
        m_NextResetSwingSelectionTime = now + m_MeleeWeaponSettings.ResetSwingsDelay;

    if (Platform::Animator* animator = HandlerAnimator()) {
        animator->SetFloat("Swing Speed", swing.AnimationSpeed);
        animator->SetFloat("Swing Index", static_cast<float>(swing.AnimationIndex));
        animator->SetTrigger("Swing");
    }
    if (EquipmentHandler* handler = Handler()) {
        handler->PlayCameraForce(swing.SwingCamForce);
        if (FirstPersonCamera* view = handler->PlayerCamera())
            view->AddPositionForce(swing.SwingCamPositionForce, swing.SwingCamForce.Force.Distribution);
        handler->PlayDelayedSound(swing.Audio, this);
    }
    m_LastSwingName = swing.Name;
    // The cast is not tied to the cooldown: a CastDelay longer than Cooldown lets the next swing
    // begin before this one has tested for a hit.
    StartCoroutine(CastAfterDelay(camera, swing));
    return true;
}

bool MeleeWeapon::TryUseContinuously(Platform::Camera* camera)
{
    return m_MeleeWeaponSettings.CanContinuouslyAttack && TryUseOnce(camera);
}

// The swing is taken by value because a later use may reorder m_Swings during the wait, and a
// reference would then show another swing's damage and radius. The camera is held as a Ref and
// looked up after the wait; if it is null by then, the cast counts as a miss.
Platform::Routine MeleeWeapon::CastAfterDelay(Platform::Ref<Platform::Camera> camera, SwingData swing)
{
    co_await Platform::WaitForSeconds(swing.CastDelay);
    SphereCast(camera.get(), swing);
}

IDamageable* MeleeWeapon::SphereCast(Platform::Camera* camera, const SwingData& swing)
{
    MeleeHit hit;
    hit.HitMask = m_MeleeWeaponSettings.HitMask;
    hit.CastRadius = swing.CastRadius;
    hit.CastDistance = m_MeleeWeaponSettings.CastDistance;
    hit.ImpactEffect = m_MeleeWeaponSettings.ImpactEffect;
    hit.DamageType = m_MeleeWeaponSettings.DamageType;
    hit.DamagePerHit = swing.DamagePerHit;
    hit.ImpactForcePerHit = swing.ImpactForcePerHit;
    return hit.Cast(camera, Player(), Handler(), swing.ImpactCamForce);
}

} // namespace Ordvane
