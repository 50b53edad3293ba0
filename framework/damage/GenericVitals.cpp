/*
 * Decides every ChangeHealth attempt on an entity and refills its health over time. Regeneration
 * goes through the same attempt as damage and healing, so a derived Try_ChangeHealth sees it too.
 * Damage that gets through pauses regeneration, which RegenerateHealth checks each frame.
 */
#include "framework/damage/GenericVitals.h"

#include "framework/core/LivingEntity.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(GenericVitals, LivingEntityComponent)
void GenericVitals::RegisterType(Platform::TypeBuilder<GenericVitals>& t)
{
    t.Field("m_DamageResistance", &GenericVitals::m_DamageResistance);
    t.Field("m_MaxHealth", &GenericVitals::m_MaxHealth).Range(0, 1000000).Unit("hit points");
    t.Field("m_HealthRegeneration", &GenericVitals::m_HealthRegeneration);
    t.Field("m_AudioSource", &GenericVitals::m_AudioSource);
}

void GenericVitals::InstallHealthTryer()
{
    // Bound through the virtual, so the most derived Try_ChangeHealth answers.
    if (LivingEntity* e = Entity())
        e->ChangeHealth.SetTryer(this, &GenericVitals::Try_ChangeHealth);
}

void GenericVitals::Awake() { InstallHealthTryer(); }

void GenericVitals::Start()
{
    InstallHealthTryer();
    SetOriginalMaxHealth();
}

void GenericVitals::OnDestroy()
{
    // Leave no tryer pointing at a destroyed component.
    if (LivingEntity* e = m_Entity.get())
        e->ChangeHealth.SetTryer(nullptr);
}

void GenericVitals::SetOriginalMaxHealth()
{
    if (LivingEntity* e = Entity())
        e->Health.Set(m_MaxHealth);
}

// Example: health 25, Delta -40 and resistance 0.25 give -30, and the clamp turns -5 into 0. The
// clamp returns its bounds exactly, which is why the == tests against 0 and MaxStatValue work.
bool GenericVitals::Try_ChangeHealth(const HealthEventData& healthEventData)
{
    LivingEntity* e = Entity();
    if (!e)
        return false;
    const float health = e->Health.Get();
    float delta = healthEventData.Delta;
    if (health == 0.f)
        return false;
    if (delta > 0.f && health == MaxStatValue)
        return false;
    // Only damage is scaled; healing passes unchanged. With a resistance of 1 the delta becomes 0:
    // the attempt still succeeds, but regeneration is not paused.
    if (delta < 0.f)
        delta *= 1.f - m_DamageResistance.GetDamageResistance(healthEventData);
    e->Health.Set(Platform::Math::Clamp(health + delta, 0.f, MaxStatValue));
    if (delta < 0.f)
        m_HealthRegeneration.Pause();
    return true;
}

void GenericVitals::RegenerateHealth()
{
    LivingEntity* e = Entity();
    if (!e || !m_HealthRegeneration.CanRegenerate())
        return;
    const float health = e->Health.Get();
    // Skips attempts the tryer would refuse anyway, for the dead and at full health.
    if (health > 0.f && health < MaxStatValue)
        e->ChangeHealth.Try(HealthEventData(m_HealthRegeneration.RegenDelta()));
}

// An override that does not call this must call RegenerateHealth itself, as PlayerVitals does.
void GenericVitals::Update() { RegenerateHealth(); }

} // namespace Ordvane
