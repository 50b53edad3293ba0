#include "framework/core/LivingEntity.h"

#include "framework/core/LivingEntityComponent.h"
#include "framework/damage/Hitbox.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(LivingEntity, Platform::Behaviour)
void LivingEntity::RegisterType(Platform::TypeBuilder<LivingEntity>&) {}

void LivingEntity::Start()
{
    Hitboxes.clear();
    for (Hitbox* h : GetComponentsInChildren<Hitbox>(false))
        Hitboxes.emplace_back(h);
    for (LivingEntityComponent* c : GetComponentsInChildren<LivingEntityComponent>(true))
        c->OnEntityStart();
}

} // namespace Ordvane
