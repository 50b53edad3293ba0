#include "framework/damage/Hitbox.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Hitbox, Ordvane::BodyPart)
void Hitbox::RegisterType(Platform::TypeBuilder<Hitbox>&) {}

void Hitbox::TakeDamage(HealthEventData damageData)
{
    if (!enabled())
        return;
    RaiseDamageEvents(damageData);
    // A dead body part flies along the hit (also when it was already dead: shots move corpses).
    if (HurtEntity(damageData).deadNow)
        Push(damageData);
}

} // namespace Ordvane
