#include "framework/damage/Hitbox.h"

#include "framework/core/LivingEntity.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Hitbox, Ordvane::BodyPart)
void Hitbox::RegisterType(Platform::TypeBuilder<Hitbox>&) {}

void Hitbox::TakeDamage(HealthEventData damageData)
{
    if (!enabled())
        return;
    RaiseDamageEvents(damageData);
    // The entity may have been destroyed by an event above or before this hit: checked each time.
    LivingEntity* entity = m_ParentEntity.get();
    if (!entity)
        return;
    if (entity->Health.Get() > 0.f) {
        damageData.Delta *= m_DamageMultiplier;
        entity->ChangeHealth.Try(damageData);
    }
    // A dead body part flies along the hit (also when it was already dead: shots move corpses).
    if (entity->Health.Get() == 0.f)
        Push(damageData);
}

} // namespace Ordvane
