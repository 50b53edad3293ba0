/*
 * Adds stamina, breathing, movement sounds and ear ringing to the health handling of EntityVitals.
 * Running, jumping and costly uses pause one shared stamina regeneration, and UpdateStamina reads
 * that pause each frame to choose between refilling and heavy breathing. An explosion lowers the
 * global listener volume once, and Update raises it again bit by bit. GetPlayer supplies the
 * entity as a Player, and code that needs one does nothing without it.
 */
#include "framework/damage/PlayerVitals.h"

#include "framework/camera/ShakeManager.h"
#include "framework/core/GameFlow.h"
#include "framework/core/Player.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/scene/Transform.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(PlayerVitals, EntityVitals)
void PlayerVitals::RegisterType(Platform::TypeBuilder<PlayerVitals>& t)
{
    t.Field("m_StaminaDepletionRate", &PlayerVitals::m_StaminaDepletionRate).Range(0, 1000).Unit("stamina/s");
    t.Field("m_StaminaRegeneration", &PlayerVitals::m_StaminaRegeneration);
    t.Field("m_BreathingHeavyAudio", &PlayerVitals::m_BreathingHeavyAudio);
    t.Field("m_BreathingHeavyDuration", &PlayerVitals::m_BreathingHeavyDuration).Range(0, 600).Unit("s");
    t.Field("m_JumpStaminaTake", &PlayerVitals::m_JumpStaminaTake).Range(0, 1000).Unit("stamina");
    t.Field("m_JumpAudio", &PlayerVitals::m_JumpAudio);
    t.Field("m_CrouchAudio", &PlayerVitals::m_CrouchAudio);
    t.Field("m_StandUpAudio", &PlayerVitals::m_StandUpAudio);
    t.Field("m_EarRingingAudio", &PlayerVitals::m_EarRingingAudio);
    t.Field("m_EarRingingAudioVolumeDecrease", &PlayerVitals::m_EarRingingAudioVolumeDecrease).Range(0, 1).Unit("fraction");
    t.Field("m_EarRingVolumeGainSpeed", &PlayerVitals::m_EarRingVolumeGainSpeed).Range(0, 100).Unit("1/s");
}

// Looks the player up until it is found, then keeps the reference. The cast gives null when the
// entity is not a Player, and the next call tries again.
Player* PlayerVitals::GetPlayer()
{
    if (!m_CachedPlayer)
        m_CachedPlayer = dynamic_cast<Ordvane::Player*>(Entity());
    return m_CachedPlayer.get();
}

void PlayerVitals::Awake()
{
    // Installs the health tryer and the fall and health listeners, which this override would
    // otherwise drop.
    EntityVitals::Awake();
    // Before any Start, so the motor's tryer (installed in its Start) replaces this one.
    if (Player* p = GetPlayer())
        p->Run.AddStartTryer(this, &PlayerVitals::TryRun);
}

void PlayerVitals::Start()
{
    // No call to GenericVitals::Start: the player's health is not reset to m_MaxHealth.
    if (Player* p = GetPlayer()) {
        p->Jump.AddStartListener(this, &PlayerVitals::OnJumpStart);
        p->Crouch.AddStartListener(this, &PlayerVitals::OnCrouchStart);
        p->Crouch.AddStopListener(this, &PlayerVitals::OnCrouchStop);
    }
    ShakeManager::ShakeEvent().AddListener(this, &PlayerVitals::OnShake);
    // Start may not have run when the component is destroyed, so OnDestroy removes the shake
    // listener only if this is set.
    m_ListensToShakes = true;
}

void PlayerVitals::OnDestroy()
{
    if (m_ListensToShakes)
        ShakeManager::ShakeEvent().RemoveListener(this, &PlayerVitals::OnShake);
    // Uses the cached reference directly, so teardown does not start a new lookup.
    if (Player* p = m_CachedPlayer.get()) {
        p->Jump.RemoveStartListener(this, &PlayerVitals::OnJumpStart);
        p->Crouch.RemoveStartListener(this, &PlayerVitals::OnCrouchStart);
        p->Crouch.RemoveStopListener(this, &PlayerVitals::OnCrouchStop);
    }
    EntityVitals::OnDestroy();
}

bool PlayerVitals::Try_ChangeHealth(const HealthEventData& healthEventData)
{
    // Nothing hurts the player while the opening story plays.
    if (healthEventData.Delta < 0.f)
        if (const GameFlow* flow = GameFlow::Current(); flow && flow->InStory())
            return false;
    return GenericVitals::Try_ChangeHealth(healthEventData);
}

// Clamping gives exactly 0 when stamina runs out, which the == 0 test in UpdateStamina relies on.
// A cost above what is left just empties it: 10 - 15 becomes 0.
void PlayerVitals::ModifyStamina(float delta)
{
    if (Player* p = GetPlayer())
        p->Stamina.Set(Platform::Math::Clamp(p->Stamina.Get() + delta, 0.f, MaxStatValue));
}

bool PlayerVitals::TryRun()
{
    // Comes before the check, so a refused attempt to run also delays the refill.
    m_StaminaRegeneration.Pause();
    Player* p = GetPlayer();
    return p && p->Stamina.Get() > 0.f;
}

void PlayerVitals::Update()
{
    // This override replaces GenericVitals::Update, so health would stop regenerating without this
    // call.
    RegenerateHealth();
    if (Player* p = GetPlayer())
        UpdateStamina(*p, Platform::Time::deltaTime());
    // The ear ringing's dip recovers toward full volume.
    const float gain = m_EarRingVolumeGainSpeed * Platform::Time::deltaTime();
    // The step is scaled by frame time and stops at 1: at 0.15 per second, a dip to 0.5 takes
    // about 3.3 seconds to recover.
    Platform::AudioListener::setVolume(Platform::Math::MoveTowards(Platform::AudioListener::volume(), 1.f, gain));
}

void PlayerVitals::UpdateStamina(Player& player, float dt)
{
    if (player.Run.Active()) {
        m_StaminaRegeneration.Pause();
        // At the default 30 per second, a 0.02 s frame costs 0.6, and a full 100 lasts about 3.3
        // seconds of running.
        ModifyStamina(-m_StaminaDepletionRate * dt);
    } else if (m_StaminaRegeneration.CanRegenerate() && player.Stamina.Get() < MaxStatValue) {
        ModifyStamina(m_StaminaRegeneration.m_Speed * dt);
    }

    const float now = Platform::Time::time();
    // Breathes only while exhausted: stamina at 0, regeneration held back, and more than
    // m_BreathingHeavyDuration since the last breath. The time starts at minus infinity, so the
    // first exhaustion passes the last test.
    if (!m_StaminaRegeneration.CanRegenerate() && player.Stamina.Get() == 0.f &&
        now - m_LastHeavyBreathTime > m_BreathingHeavyDuration) {
        m_LastHeavyBreathTime = now;
        m_BreathingHeavyAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.f);
    }

    // A use that costs stamina holds its regeneration back like running does.
    if (now - player.UseOnce.LastExecutionTime() < 0.1f && s_StaminaPerUseQuery &&
        s_StaminaPerUseQuery(player) > 0.f)
        m_StaminaRegeneration.Pause();
}

// The jump is charged here, after it has started; this listener cannot refuse it, and a cost above
// the remaining stamina only empties it.
void PlayerVitals::OnJumpStart()
{
    ModifyStamina(-m_JumpStaminaTake);
    m_JumpAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.f);
    m_StaminaRegeneration.Pause();
}

void PlayerVitals::OnCrouchStart()
{
    m_CrouchAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.f);
}

void PlayerVitals::OnCrouchStop()
{
    m_StandUpAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.f);
}

void PlayerVitals::OnShake(const ShakeEventData& shake)
{
    // A shake felt nowhere (radius 0 or less) rings nothing; it would also divide 0 by 0 when
    // the player stands at its centre.
    if (shake.ShakeType != ShakeType::Explosion || !(shake.Radius > 0.f))
        return;
    Player* p = GetPlayer();
    if (!p)
        return;
    // Works on squared distances, so the effect falls off slowly near the centre and faster toward
    // the edge. With radius 10 and distance 5, t is 1 - 25/100 = 0.75; from the radius outward it
    // is 0.
    const float distSq = Platform::Math::SqrMagnitude(p->transform()->position() - shake.Position);
    const float t = 1.f - std::min(1.f, distSq / (shake.Radius * shake.Radius));
    // With the default decrease of 0.5 and t = 0.75 the volume drops to 0.625, and the ringing
    // plays at 0.75.
    Platform::AudioListener::setVolume(1.f - m_EarRingingAudioVolumeDecrease * t);
    m_EarRingingAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), t);
}

} // namespace Ordvane
