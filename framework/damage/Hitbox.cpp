#include "framework/damage/Hitbox.h"

#include "framework/core/LivingEntity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(Hitbox, Platform::Behaviour)
void Hitbox::RegisterType(Platform::TypeBuilder<Hitbox>& t)
{
    t.Field("m_DamageMultiplier", &Hitbox::m_DamageMultiplier);
    t.Field("m_GroundImpactSound", &Hitbox::m_GroundImpactSound);
    t.Field("m_Collider", &Hitbox::m_Collider);
    t.Field("m_Rigidbody", &Hitbox::m_Rigidbody);
}

void Hitbox::Awake()
{
    m_ParentEntity = GetComponentInParent<LivingEntity>(true);
    if (!m_Collider)
        m_Collider = GetComponent<Platform::Collider>();
    if (!m_Rigidbody)
        m_Rigidbody = GetComponent<Platform::Rigidbody>();
    if (LivingEntity* e = m_ParentEntity.get())
        e->Respawn.AddListener(this, &Hitbox::OnRespawn);
}

void Hitbox::OnDestroy()
{
    if (LivingEntity* e = m_ParentEntity.get())
        e->Respawn.RemoveListener(this, &Hitbox::OnRespawn);
}

void Hitbox::OnRespawn() { m_HitboxImpact = false; }

void Hitbox::TakeDamage(HealthEventData damageData)
{
    if (!enabled())
        return;
    for (auto& e : m_OnDamageEvent)
        if (e)
            e(damageData);
    for (auto& e : m_OnDamageEventSimple)
        if (e)
            e(damageData.Delta);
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
        if (Platform::Rigidbody* body = m_Rigidbody.get())
            body->AddForceAtPosition(damageData.HitDirection * damageData.HitImpulse, damageData.HitPoint,
                                     Platform::ForceMode::Impulse);
}

void Hitbox::OnCollisionEnter(const Platform::Collision& collision)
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
