/*
 * Burns whatever living entities stand in a trigger, at full strength first and then fading to
 * nothing. StartFire starts particles, sound and light, drops the object to the ground and
 * launches Burn, which handles the timing. Meanwhile the trigger callbacks keep the list of
 * entities inside and deal the damage. The two sides meet in m_DamageMultiplier and m_CanDamage,
 * which Burn lowers and OnTriggerStay reads.
 */
#include "framework/destructibles/LingeringFire.h"

#include "framework/core/LivingEntity.h"
#include "framework/equipment/misc/LightEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace Ordvane {

using namespace Platform;

HH_REGISTER_COMPONENT(LingeringFire, Platform::Behaviour)
void LingeringFire::RegisterType(TypeBuilder<LingeringFire>& t)
{
    t.Field("m_DamagePerSecond", &LingeringFire::m_DamagePerSecond).Range(0, 1000).Unit("hit points/s");
    t.Field("m_LingeringTime", &LingeringFire::m_LingeringTime).Range(0, 10).Unit("s");
    t.Field("m_StopDuration", &LingeringFire::m_StopDuration).Range(0, 60).Unit("s");
    t.Field("m_LayerMask", &LingeringFire::m_LayerMask).Unbounded("a layer mask: any bits");
    t.Field("m_LightEffect", &LingeringFire::m_LightEffect);
    t.Method("StartFire", &LingeringFire::StartFire);
}

void LingeringFire::Awake()
{
    m_DamagePerSecond = std::clamp(m_DamagePerSecond, 0.f, 1000.f);
    m_LingeringTime = std::clamp(m_LingeringTime, 0.f, 10.f);
    m_StopDuration = std::max(m_StopDuration, kMinStopDuration);
    if (!m_LightEffect)
        m_LightEffect = GetComponentInChildren<LightEffect>(true);
}

void LingeringFire::StartFire()
{
    m_AudioS = GetComponentInChildren<AudioSource>(true);
    m_FireParticles = GetComponentInChildren<ParticleSystem>(true);
    // Collects the absent parts into one message, such as "particle system, light effect". Nothing
    // is aborted, so later uses of these references have to keep their null checks.
    if (!m_AudioS || !m_FireParticles || !m_LightEffect) {
        std::string missing;
        for (auto [absent, what] : {std::pair{!m_FireParticles, "particle system"}, std::pair{!m_AudioS, "audio source"},
                                    std::pair{!m_LightEffect, "light effect"}})
            if (absent)
                missing += (missing.empty() ? "" : ", ") + std::string(what);
        Log::Warningf("[LingeringFire] - '{}' has no {}: the fire burns without it.", name(), missing);
    }
    if (ParticleSystem* particles = m_FireParticles.get()) {
        // Stopped before its length is changed and then played again, so a system that was already
        // running also takes on the lingering time.
        particles->Stop(true, false);
        particles->setDuration(m_LingeringTime);
        particles->Play();
    }
    if (AudioSource* audio = m_AudioS.get(); audio && !audio->isPlaying())
        audio->Play();
    if (LightEffect* light = m_LightEffect.get())
        light->Play(true);

    RayHit hit;
    // Triggers are ignored so that the fire's own volume, or another one, is not mistaken for
    // ground. If nothing on the mask lies within the ray's length, the fire stays where it is.
    if (Physics::Raycast(transform()->position(), Vector3(0.f, -1.f, 0.f), hit, kGroundRayLength, m_LayerMask,
                         QueryTriggerInteraction::Ignore))
        transform()->setPosition(hit.point);
    StartCoroutine(Burn());
}

Routine LingeringFire::Burn()
{
    co_await WaitForSeconds(m_LingeringTime);
    if (ParticleSystem* particles = m_FireParticles.get())
        particles->Stop(true, false);
    if (LightEffect* light = m_LightEffect.get())
        light->Stop(true);
    // Read once before the fade, so every frame removes a share of the same starting volume and
    // the fall is linear. From 0.8 with a 2 s die-down, a 0.5 s frame gives a step of 0.25 and
    // lowers the volume by 0.2.
    const float audioStart = m_AudioS ? m_AudioS->volume() : 0.f;
    const float end = Time::time() + m_StopDuration;
    while (Time::time() < end) {
        co_await WaitForEndOfFrame();
        const float step = Time::deltaTime() / m_StopDuration;
        m_DamageMultiplier = std::max(0.f, m_DamageMultiplier - step);
        if (AudioSource* audio = m_AudioS.get())
            audio->setVolume(std::max(0.f, audio->volume() - step * audioStart));
    }
    // Frame steps rarely add up to exactly 1, so the end state is set outright rather than left to
    // the loop.
    m_CanDamage = false;
    m_DamageMultiplier = 0.f;
    if (AudioSource* audio = m_AudioS.get())
        audio->Stop();
}

void LingeringFire::OnTriggerEnter(Collider* other)
{
    if (LivingEntity* entity = other->GetComponent<LivingEntity>())
        m_AffectedEntities.emplace_back(entity);
}

void LingeringFire::OnTriggerExit(Collider* other)
{
    LivingEntity* entity = other->GetComponent<LivingEntity>();
    if (!entity)
        return;
    // Removes a single entry. An entity that came in with two colliders is listed twice and stays
    // listed until both have left.
    auto it = std::find_if(m_AffectedEntities.begin(), m_AffectedEntities.end(),
                           [entity](const Ref<LivingEntity>& e) { return e.get() == entity; });
    if (it != m_AffectedEntities.end())
        m_AffectedEntities.erase(it);
}

void LingeringFire::OnTriggerStay(Collider* /*other*/)
{
    if (!m_CanDamage)
        return;
    // Negative because it is a health change: at full strength, 20 hit points per second and a
    // 0.02 s step give -0.4 per listed entity. During the die-down the multiplier shrinks it, so
    // at 0.25 it is -0.1.
    const float delta = m_DamageMultiplier * -m_DamagePerSecond * Time::fixedDeltaTime();
    // Copied: a death handler may leave the fire (and so edit the list) while it burns.
    const std::vector<Ref<LivingEntity>> affected = m_AffectedEntities;
    // Entities destroyed while inside may still be listed; their references come back null and are
    // passed over.
    for (const auto& ref : affected)
        if (LivingEntity* entity = ref.get())
            entity->ChangeHealth.Try(HealthEventData(delta));
}

} // namespace Ordvane
