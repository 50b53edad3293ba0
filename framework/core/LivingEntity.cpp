/*
 * Registers the entity's wired references and, at start, prepares the hitbox list before handing
 * control to the components.
 */
#include "framework/core/LivingEntity.h"

#include "framework/core/LivingEntityComponent.h"
#include "framework/damage/Hitbox.h"
#include "framework/inventory/Inventory.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(LivingEntity, Platform::Behaviour)
void LivingEntity::RegisterType(Platform::TypeBuilder<LivingEntity>& t)
{
    t.Field("m_AudioSource", &LivingEntity::m_AudioSource);
    t.Field("m_Animator", &LivingEntity::m_Animator);
    t.Field("m_Inventory", &LivingEntity::m_Inventory);
}

void LivingEntity::Start()
{
    // Clearing first keeps a repeated Start from listing a hitbox twice.
    Hitboxes.clear();
    // Hitboxes inactive at this moment are left out, and nothing here adds them later.
    for (Hitbox* h : GetComponentsInChildren<Hitbox>(false))
        Hitboxes.emplace_back(h);
    for (LivingEntityComponent* c : GetComponentsInChildren<LivingEntityComponent>(true))
        c->OnEntityStart();
}

} // namespace Ordvane
