/*
 * Supplies the shared steps of a hit: raising events, pushing the rigid body and passing scaled
 * damage to the entity. Awake resolves the references these steps use and ties the impact-sound
 * latch to the entity's Respawn; OnDestroy undoes that tie.
 */
#include "framework/damage/BodyPart.h"

#include "framework/core/LivingEntity.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace Ordvane {

HH_REGISTER_ABSTRACT(BodyPart, Platform::Behaviour)
void BodyPart::RegisterType(Platform::TypeBuilder<BodyPart>& t)
{
    t.Field("m_DamageMultiplier", &BodyPart::m_DamageMultiplier).Range(0, 100).Unit("factor");
    t.Field("m_GroundImpactSound", &BodyPart::m_GroundImpactSound);
    t.Field("m_Collider", &BodyPart::m_Collider);
    t.Field("m_Rigidbody", &BodyPart::m_Rigidbody);
}

void BodyPart::Awake()
{
    m_ParentEntity = GetComponentInParent<LivingEntity>(true);
    if (!m_Collider)
        m_Collider = GetComponent<Platform::Collider>();
    if (!m_Rigidbody)
        m_Rigidbody = GetComponent<Platform::Rigidbody>();
    if (LivingEntity* e = m_ParentEntity.get())
        e->Respawn.AddListener(this, &BodyPart::OnRespawn);
}

void BodyPart::OnDestroy()
{
    // Empty when the entity died first; there is then no message left to unsubscribe from.
    if (LivingEntity* e = m_ParentEntity.get())
        e->Respawn.RemoveListener(this, &BodyPart::OnRespawn);
}

void BodyPart::OnRespawn() { m_HitboxImpact = false; }

void BodyPart::RaiseDamageEvents(const HealthEventData& damageData)
{
    // Empty callables are skipped because calling one throws. A callback must not add to or remove
    // from the list being walked, which could invalidate the loop.
    for (auto& e : m_OnDamageEvent)
        if (e)
            e(damageData);
    for (auto& e : m_OnDamageEventSimple)
        if (e)
            e(damageData.Delta);
}

void BodyPart::Push(const HealthEventData& damageData)
{
    // Acting at the hit point instead of the centre of mass lets an off-centre hit spin the part
    // too.
    if (Platform::Rigidbody* body = m_Rigidbody.get())
        body->AddForceAtPosition(damageData.HitDirection * damageData.HitImpulse, damageData.HitPoint,
                                 Platform::ForceMode::Impulse);
}

// Works on its own copy of the record, so the multiplier never reaches the caller's: with a
// multiplier of 2, a Delta of -20 goes to ChangeHealth as -40. An entity already at 0 is not tried
// again but still reports deadNow, so the killing hit is the one with both flags true.
BodyPart::EntityHit BodyPart::HurtEntity(HealthEventData damageData)
{
    LivingEntity* entity = m_ParentEntity.get();
    if (!entity)
        return {};
    EntityHit hit{entity->Health.Get() > 0.f, false};
    if (hit.wasAlive) {
        damageData.Delta *= m_DamageMultiplier;
        entity->ChangeHealth.Try(damageData);
    }
    // Read again: the change may have destroyed the entity's object.
    if (LivingEntity* after = m_ParentEntity.get())
        hit.deadNow = after->Health.Get() == 0.f;
    return hit;
}

void BodyPart::OnCollisionEnter(const Platform::Collision& collision)
{
    Platform::Rigidbody* body = m_Rigidbody.get();
    if (m_HitboxImpact || !body || body->isKinematic())
        return;
    // Squares are compared to avoid a root: 2 m/s gives 4 and stays silent, 3 m/s gives 9 and
    // plays.
    if (Platform::Math::SqrMagnitude(collision.relativeVelocity) <= ImpactSpeedSqr)
        return;
    m_GroundImpactSound.PlayAtPosition(ItemSelection::Method::RandomExcludeLast, transform()->position(), 1.f);
    // Latched only here, so soft contacts do not use up the one sound.
    m_HitboxImpact = true;
}

} // namespace Ordvane
