/*
 * Ties one entity's landings and health drops to damage, animation and sound. A landing becomes a
 * ChangeHealth attempt, which the tryer from GenericVitals judges; if that lowers Health, the
 * change listener here plays the reaction. The hurt reaction therefore follows any drop in Health,
 * not just falls. Listeners added in Awake are taken off again in OnDestroy.
 */
#include "framework/damage/EntityVitals.h"

#include "framework/core/LivingEntity.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"

#include <cmath>

namespace Ordvane {

HH_REGISTER_COMPONENT(EntityVitals, GenericVitals)
void EntityVitals::RegisterType(Platform::TypeBuilder<EntityVitals>& t)
{
    t.Field("m_MinFallSpeed", &EntityVitals::m_MinFallSpeed).Range(0, 100).Unit("m/s");
    t.Field("m_MaxFallSpeed", &EntityVitals::m_MaxFallSpeed).Range(0, 100).Unit("m/s");
    t.Field("m_HurtAudio", &EntityVitals::m_HurtAudio);
    t.Field("m_TimeBetweenScreams", &EntityVitals::m_TimeBetweenScreams).Range(0, 60).Unit("s");
    t.Field("m_FallDamageAudio", &EntityVitals::m_FallDamageAudio);
    t.Field("m_Animator", &EntityVitals::m_Animator);
    t.Field("m_GetHitMax", &EntityVitals::m_GetHitMax).Range(0, 100000).Unit("hit points");
}

void EntityVitals::Awake()
{
    // Awake of the base is not called, so the tryer has to be installed here.
    InstallHealthTryer();
    if (LivingEntity* e = Entity()) {
        e->FallImpact.AddListener(this, &EntityVitals::On_FallImpact);
        e->Health.AddChangeListener(this, &EntityVitals::OnChanged_Health);
    }
}

void EntityVitals::OnDestroy()
{
    if (LivingEntity* e = m_Entity.get()) {
        e->FallImpact.RemoveListener(this, &EntityVitals::On_FallImpact);
        e->Health.RemoveChangeListener(this, &EntityVitals::OnChanged_Health);
    }
    // The base clears the health tryer, so a derived override has to end with this call.
    GenericVitals::OnDestroy();
}

void EntityVitals::On_FallImpact(const float& impactSpeed)
{
    LivingEntity* e = Entity();
    if (!e || impactSpeed < m_MinFallSpeed)
        return;
    // With the default 15 m/s, a landing at 7.5 m/s asks for -50 and one at 20 m/s for about -133;
    // the tryer's clamp stops health at 0.
    e->ChangeHealth.Try(HealthEventData(-100.f * impactSpeed / m_MaxFallSpeed));
    m_FallDamageAudio.Play(ItemSelection::Method::Random, m_AudioSource.get(), 1.f);
}

void EntityVitals::OnChanged_Health(const float& health)
{
    LivingEntity* e = Entity();
    if (!e)
        return;
    const float change = health - e->Health.PrevVal();
    if (change >= 0.f)
        return;
    if (Platform::Animator* animator = m_Animator.get()) {
        // The sign is dropped: losing 15 with m_GetHitMax 30 gives 0.5. Larger drops pass 1, as
        // nothing caps the amount. It is set before the trigger so the animator has it when the
        // hit starts.
        animator->SetFloat("Get Hit Amount", std::fabs(change / m_GetHitMax));
        animator->SetTrigger("Get Hit");
    }
    const float now = Platform::Time::time();
    if (now > m_NextTimeCanScream) {
        m_HurtAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.f);
        m_NextTimeCanScream = now + m_TimeBetweenScreams;
    }
}

} // namespace Ordvane
