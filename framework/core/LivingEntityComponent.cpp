/*
 * Resolves the owning entity and player on first use, so components need no set-up order between
 * them. The two caches are separate: filling one does not fill the other.
 */
#include "framework/core/LivingEntityComponent.h"

#include "framework/core/Player.h"

namespace Ordvane {

HH_REGISTER_ABSTRACT(LivingEntityComponent, Platform::Behaviour)
void LivingEntityComponent::RegisterType(Platform::TypeBuilder<LivingEntityComponent>&) {}
HH_REGISTER_ABSTRACT(PlayerComponent, LivingEntityComponent)
void PlayerComponent::RegisterType(Platform::TypeBuilder<PlayerComponent>&) {}
HH_REGISTER_ABSTRACT(FPEquipmentComponent, PlayerComponent)
void FPEquipmentComponent::RegisterType(Platform::TypeBuilder<FPEquipmentComponent>&) {}

LivingEntity* LivingEntityComponent::Entity()
{
    // A failed search leaves the reference empty, so the next call walks the parents again.
    if (!m_Entity)
        m_Entity = GetComponentInParent<LivingEntity>(true);
    return m_Entity.get();
}

Player* PlayerComponent::Player()
{
    if (!m_Player)
        m_Player = GetComponentInParent<Ordvane::Player>(true);
    return m_Player.get();
}

} // namespace Ordvane
