#include "framework/damage/Hitbox.h"

#include "framework/core/LivingEntity.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Hitbox, Platform::Behaviour)
void Hitbox::RegisterType(Platform::TypeBuilder<Hitbox>& t)
{
    t.Field("m_DamageMultiplier", &Hitbox::m_DamageMultiplier);
}

void Hitbox::Awake() { m_ParentEntity = GetComponentInParent<LivingEntity>(true); }

void Hitbox::TakeDamage(HealthEventData damageData)
{
    if (!enabled())
        return;
    for (auto& e : m_OnDamageEvent)
        e(damageData);
    for (auto& e : m_OnDamageEventSimple)
        e(damageData.Delta);
    LivingEntity* entity = m_ParentEntity.get();
    if (entity && entity->Health.Get() > 0.f) {
        damageData.Delta *= m_DamageMultiplier;
        entity->ChangeHealth.Try(damageData);
    }
}

} // namespace Ordvane
