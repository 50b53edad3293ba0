#include "framework/damage/HitBoxEnemy.h"

#include "framework/core/LivingEntity.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(HitBoxEnemy, Platform::Behaviour)
void HitBoxEnemy::RegisterType(Platform::TypeBuilder<HitBoxEnemy>& t)
{
    t.Field("m_DamageMultiplier", &HitBoxEnemy::m_DamageMultiplier);
    t.Field("m_GroundImpactSound", &HitBoxEnemy::m_GroundImpactSound);
    t.Field("m_Collider", &HitBoxEnemy::m_Collider);
    t.Field("m_Rigidbody", &HitBoxEnemy::m_Rigidbody);
    t.Field("health", &HitBoxEnemy::health);
}

void HitBoxEnemy::Awake()
{
    ghostController = GetComponentInParent<IEnemyHealth>(true);
    m_ParentEntity = GetComponentInParent<LivingEntity>(true);
    if (!m_Collider)
        m_Collider = GetComponent<Platform::Collider>();
    if (!m_Rigidbody)
        m_Rigidbody = GetComponent<Platform::Rigidbody>();
    if (LivingEntity* e = m_ParentEntity.get())
        e->Respawn.AddListener(this, &HitBoxEnemy::OnRespawn);
}

void HitBoxEnemy::OnDestroy()
{
    if (LivingEntity* e = m_ParentEntity.get())
        e->Respawn.RemoveListener(this, &HitBoxEnemy::OnRespawn);
}

void HitBoxEnemy::OnRespawn() { m_HitboxImpact = false; }

void HitBoxEnemy::Push(const HealthEventData& damageData)
{
    if (Platform::Rigidbody* body = m_Rigidbody.get())
        body->AddForceAtPosition(damageData.HitDirection * damageData.HitImpulse, damageData.HitPoint,
                                 Platform::ForceMode::Impulse);
}

void HitBoxEnemy::TakeDamage(HealthEventData damageData)
{
    if (!enabled())
        return;
    if (IEnemyHealth* ghost = ghostController.get()) {
        ghost->LowerHitsLeft(m_DamageMultiplier);
        Platform::Log::Messagef("hit in {}", ghost->HitsLeft());
    }
    for (auto& e : m_OnDamageEvent)
        if (e)
            e(damageData);
    for (auto& e : m_OnDamageEventSimple)
        if (e)
            e(damageData.Delta);
    // Looked up again: an event above may have destroyed the ghost.
    if (IEnemyHealth* ghost = ghostController.get(); ghost && ghost->HitsLeft() <= 0.f) {
        ghost->Death();
        Push(damageData);
    }
    LivingEntity* entity = m_ParentEntity.get();
    if (!entity)
        return;
    if (entity->Health.Get() > 0.f) {
        damageData.Delta *= m_DamageMultiplier;
        entity->ChangeHealth.Try(damageData);
        if (entity->Health.Get() == 0.f)
            Push(damageData);
    }
}

void HitBoxEnemy::OnCollisionEnter(const Platform::Collision& collision)
{
    Platform::Rigidbody* body = m_Rigidbody.get();
    if (m_HitboxImpact || !body || body->isKinematic())
        return;
    if (Platform::Math::SqrMagnitude(collision.relativeVelocity) <= ImpactSpeedSqr)
        return;
    m_GroundImpactSound.PlayAtPosition(ItemSelection::Method::RandomExcludeLast, transform()->position(), 1.f);
    m_HitboxImpact = true;
}

} // namespace Ordvane
