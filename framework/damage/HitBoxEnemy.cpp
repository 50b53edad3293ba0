#include "framework/damage/HitBoxEnemy.h"

#include "platform/core/Log.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(HitBoxEnemy, Ordvane::BodyPart)
void HitBoxEnemy::RegisterType(Platform::TypeBuilder<HitBoxEnemy>& t)
{
    t.Field("health", &HitBoxEnemy::health).Range(0, 1000).Unit("hits");
}

void HitBoxEnemy::Awake()
{
    BodyPart::Awake();
    ghostController = GetComponentInParent<IEnemyHealth>(true);
}

void HitBoxEnemy::TakeDamage(HealthEventData damageData)
{
    if (!enabled())
        return;
    if (IEnemyHealth* ghost = ghostController.get()) {
        ghost->LowerHitsLeft(m_DamageMultiplier);
        Platform::Log::Messagef("hit in {}", ghost->HitsLeft());
    }
    RaiseDamageEvents(damageData);
    // Looked up again: an event above may have destroyed the ghost.
    if (IEnemyHealth* ghost = ghostController.get(); ghost && ghost->HitsLeft() <= 0.f) {
        ghost->Death();
        Push(damageData);
    }
    // A living entity at or above (none on the house's ghosts) pushes the part when this hit kills it.
    if (const EntityHit hit = HurtEntity(damageData); hit.wasAlive && hit.deadNow)
        Push(damageData);
}

} // namespace Ordvane
