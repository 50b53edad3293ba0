/*
 * Drives the bare hands from three sources: use attempts, player events and the per-frame Update.
 * A use attempt either raises the arms or starts a punch, whose sphere cast follows after a delay.
 * Two clock times steer this: m_NextTimeCanUse holds back the next attempt and is pushed on by
 * wielding, attempts and landing, while m_NextTimeToHideArms tells Update when to lower the arms.
 * m_ArmsAreVisible decides between raising and punching, and Start subscribes to the player events
 * that OnDestroy must drop again.
 */
#include "framework/equipment/types/Unarmed.h"

#include "framework/core/Player.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::Unarmed::GeneralUnarmedSettings, RegisterUnarmedGeneralFields)
{
    using S = Unarmed::GeneralUnarmedSettings;
    r.Field("AlwaysShowArms", &S::AlwaysShowArms);
    r.Field("ArmsShowDuration", &S::ArmsShowDuration).Range(0, 60).Unit("s");
    r.Field("RunAnimSpeed", &S::RunAnimSpeed).Range(0, 10).Unit("factor");
}
HH_REGISTER_RECORD(Ordvane::Unarmed::PunchingModule, RegisterUnarmedPunchFields)
{
    using S = Unarmed::PunchingModule;
    r.Field("HitMask", &S::HitMask).Unbounded("a layer mask: any bits");
    r.Field("ImpactEffect", &S::ImpactEffect);
    r.Field("DamageType", &S::DamageType);
    r.Field("Cooldown", &S::Cooldown).Range(0, 60).Unit("s");
    r.Field("CastDistance", &S::CastDistance).Range(0, 100).Unit("m");
    r.Field("CastDelay", &S::CastDelay).Range(0, 60).Unit("s");
    r.Field("CastRadius", &S::CastRadius).Range(0, 10).Unit("m");
    r.Field("DamagePerHit", &S::DamagePerHit).Range(0, 100000).Unit("hit points");
    r.Field("ImpactForcePerHit", &S::ImpactForcePerHit).Range(0, 100000).Unit("N·s");
    r.Field("PunchAudio", &S::PunchAudio);
    r.Field("AnimationAmount", &S::AnimationAmount).Range(1, 100).Unit("animations");
    r.Field("PunchCamForce", &S::PunchCamForce);
    r.Field("ImpactCamForce", &S::ImpactCamForce);
}

HH_REGISTER_COMPONENT(Unarmed, EquipmentItem)
void Unarmed::RegisterType(Platform::TypeBuilder<Unarmed>& t)
{
    t.Field("m_GeneralUnarmedSettings", &Unarmed::m_GeneralUnarmedSettings);
    t.Field("m_PunchingSettings", &Unarmed::m_PunchingSettings);
}

// False without a player as well as with an item equipped, so callers treat a missing player as
// not unarmed.
bool Unarmed::IsUnarmed()
{
    Ordvane::Player* player = Player();
    return player && !player->EquippedItem.Get();
}

void Unarmed::Start()
{
    if (Ordvane::Player* player = Player()) {
        player->Run.AddStartListener<&Unarmed::OnStart_Run>(this);
        player->Run.AddStopListener<&Unarmed::OnStop_Run>(this);
        player->Jump.AddStartListener<&Unarmed::OnStart_Jump>(this);
        player->IsGrounded.AddChangeListener<&Unarmed::OnChanged_IsGrounded>(this);
        // Remembers the player subscribed to, so OnDestroy removes the listeners from that same
        // one even if Player() would give another by then.
        m_Listened = player;
    }
    Platform::Animator* animator = HandlerAnimator();
    // Sent once, so a later change of RunAnimSpeed does not reach the animator through this class.
    if (animator)
        animator->SetFloat("RunSpeed", m_GeneralUnarmedSettings.RunAnimSpeed);
    if (m_GeneralUnarmedSettings.AlwaysShowArms) {
        if (animator)
            animator->SetBool("ArmsAreVisible", true);
        m_ArmsAreVisible = true;
    }
}

void Unarmed::OnDestroy()
{
    if (Ordvane::Player* player = m_Listened.get()) {
        player->Run.RemoveStartListener<&Unarmed::OnStart_Run>(this);
        player->Run.RemoveStopListener<&Unarmed::OnStop_Run>(this);
        player->Jump.RemoveStartListener<&Unarmed::OnStart_Jump>(this);
        player->IsGrounded.RemoveChangeListener<&Unarmed::OnChanged_IsGrounded>(this);
    }
    m_Listened = nullptr;
}

// Keeps the flag and the animator's bool in step. The flag changes even without an animator, so
// the raise-then-punch logic does not depend on one.
void Unarmed::ShowArms(bool show)
{
    m_ArmsAreVisible = show;
    if (Platform::Animator* animator = HandlerAnimator())
        animator->SetBool("ArmsAreVisible", show);
}

// The item is ignored, since bare hands have none. Arms come up at once if the player is already
// running, because no new run start will arrive. The cooldown starts here too: wielded at 10 s
// with Cooldown 1, an attempt is refused up to and including 11 s.
void Unarmed::Wield(const std::shared_ptr<SaveableItem>&)
{
    Ordvane::Player* player = Player();
    if (m_GeneralUnarmedSettings.AlwaysShowArms || (player && player->Run.Active()))
        ShowArms(true);
    m_NextTimeCanUse = Platform::Time::time() + m_PunchingSettings.Cooldown;
}

void Unarmed::Unwield()
{
    Platform::Animator* animator = HandlerAnimator();
    // Must read the flag before ShowArms(false) clears it below; otherwise "Hide" would not be
    // triggered for arms that are up.
    if (m_ArmsAreVisible && animator)
        animator->SetTrigger("Hide");
    if (animator)
        animator->SetBool("IsAirborne", false);
    ShowArms(false);
}

// Refused attempts leave both times alone. With Cooldown 1 and ArmsShowDuration 3, a tap at 10 s
// with lowered arms raises them, returns false and still uses up the cooldown. A tap at 10.5 s is
// refused, and one at 12 s punches and moves the hiding time from 13 s to 15 s.
bool Unarmed::TryUseOnce(Platform::Camera* camera)
{
    const float now = Platform::Time::time();
    Ordvane::Player* player = Player();
    if (now <= m_NextTimeCanUse || !player || !player->IsGrounded.Get())
        return false;
    m_NextTimeCanUse = now + m_PunchingSettings.Cooldown;
    m_NextTimeToHideArms = now + m_GeneralUnarmedSettings.ArmsShowDuration;
    if (!m_ArmsAreVisible) {
        ShowArms(true); // the first tap only raises the fists
        return false;
    }
    Punch(camera);
    return true;
}

void Unarmed::Punch(Platform::Camera* camera)
{
    const int amount = m_PunchingSettings.AnimationAmount < 1 ? 1 : m_PunchingSettings.AnimationAmount;
    // Steps through the animations and wraps to 0. With two of them the indices run 1, 0, 1, since
    // the last index starts at 0; with one the index stays 0. An amount below 1 counts as 1.
    const int index = m_LastPunchIndex + 1 >= amount ? 0 : m_LastPunchIndex + 1;
    if (Platform::Animator* animator = HandlerAnimator()) {
        // The index is set before the trigger so that the punch starts with the right animation
        // chosen.
        animator->SetFloat("PunchIndex", static_cast<float>(index));
        animator->SetTrigger("Punch");
    }
    if (EquipmentHandler* handler = Handler()) {
        handler->PlayCameraForce(m_PunchingSettings.PunchCamForce);
        handler->PlayDelayedSound(m_PunchingSettings.PunchAudio, this);
    }
    m_LastPunchIndex = index;
    StartCoroutine(CastAfterDelay(camera));
}

// The camera is held as a Ref and resolved only after the wait, so no raw pointer is carried
// across the delay.
Platform::Routine Unarmed::CastAfterDelay(Platform::Ref<Platform::Camera> camera)
{
    co_await Platform::WaitForSeconds(m_PunchingSettings.CastDelay);
    SphereCast(camera.get());
}

// Copies the settings into a new MeleeHit on each call, so values changed during the cast delay
// still apply to that punch. The delayed cast ignores the returned target.
IDamageable* Unarmed::SphereCast(Platform::Camera* camera)
{
    MeleeHit hit;
    hit.HitMask = m_PunchingSettings.HitMask;
    hit.CastRadius = m_PunchingSettings.CastRadius;
    hit.CastDistance = m_PunchingSettings.CastDistance;
    hit.ImpactEffect = m_PunchingSettings.ImpactEffect;
    hit.DamageType = m_PunchingSettings.DamageType;
    hit.DamagePerHit = m_PunchingSettings.DamagePerHit;
    hit.ImpactForcePerHit = m_PunchingSettings.ImpactForcePerHit;
    return hit.Cast(camera, Player(), Handler(), m_PunchingSettings.ImpactCamForce);
}

void Unarmed::Update()
{
    if (m_GeneralUnarmedSettings.AlwaysShowArms || !IsUnarmed())
        return;
    // Testing the flag as well as the time makes "Hide" fire once per lowering and not on every
    // later frame.
    if (Platform::Time::time() > m_NextTimeToHideArms && m_ArmsAreVisible) {
        ShowArms(false);
        if (Platform::Animator* animator = HandlerAnimator())
            animator->SetTrigger("Hide");
    }
}

void Unarmed::OnStart_Run()
{
    if (Platform::Animator* animator = HandlerAnimator())
        animator->SetBool("IsRunning", true);
}

// The running flag is cleared whatever is held. If the player is not unarmed by now, the arms are
// also lowered and the next punch is put off by a full cooldown.
void Unarmed::OnStop_Run()
{
    if (Platform::Animator* animator = HandlerAnimator())
        animator->SetBool("IsRunning", false);
    if (!IsUnarmed()) {
        m_NextTimeCanUse = Platform::Time::time() + m_PunchingSettings.Cooldown;
        ShowArms(false);
    }
}

void Unarmed::OnStart_Jump()
{
    if (!IsUnarmed())
        return;
    if (Platform::Animator* animator = HandlerAnimator()) {
        animator->SetBool("IsAirborne", true);
        animator->SetBool("Jumping", true);
    }
}

// Leaving the ground without a jump, as when walking off a ledge, sets only IsAirborne; Jumping
// comes from OnStart_Jump. Landing clears both and restarts the cooldown, so after touching down
// at 20 s with Cooldown 1 a punch must wait until past 21 s.
void Unarmed::OnChanged_IsGrounded(const bool& grounded)
{
    Platform::Animator* animator = HandlerAnimator();
    if (!IsUnarmed() || !animator)
        return;
    if (!grounded) {
        animator->SetTrigger("Falling");
        animator->SetBool("IsAirborne", true);
    } else {
        animator->SetBool("IsAirborne", false);
        animator->SetBool("Jumping", false);
        m_NextTimeCanUse = Platform::Time::time() + m_PunchingSettings.Cooldown;
    }
}

} // namespace Ordvane
