#pragma once
// What every damage receiver on a body part shares (the player's and the ghosts' hitboxes): its
// own collider and rigid body (found on creation unless set in the scene), the nearest living
// entity at or above it, the hit events wired from code, the push a loose part takes along a
// hit, and one impact sound when the loose (non-kinematic) part hits the ground hard, allowed
// again by the entity's Respawn. What a hit does is each receiver's own TakeDamage.
#include "framework/audio/SoundPlayer.h"
#include "framework/damage/IDamageable.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <vector>

namespace Platform {
class Collider;
class Rigidbody;
} // namespace Platform

namespace Ordvane {

class LivingEntity;

class BodyPart : public Platform::Behaviour, public IDamageable {
    HH_COMPONENT(BodyPart)
public:
    // Squared relative speed (m²/s²) above which a collision plays the impact sound.
    static constexpr float ImpactSpeedSqr = 5.f;

    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    LivingEntity* GetEntity() override { return m_ParentEntity.get(); }

    Platform::Collider* Collider() const { return m_Collider.get(); }
    Platform::Rigidbody* Rigidbody() const { return m_Rigidbody.get(); }
    // An impact sound was played since the last respawn.
    bool HitboxImpact() const { return m_HitboxImpact; }

    // Wired from code (editor events in data have no callable here): called on every hit, with
    // the record as received and with its Delta.
    std::vector<std::function<void(const HealthEventData&)>> m_OnDamageEvent;
    std::vector<std::function<void(float)>> m_OnDamageEventSimple;

protected:
    void OnRespawn();
    // Calls both hit events with the record as received.
    void RaiseDamageEvents(const HealthEventData& damageData);
    // The part's rigid body (if any) takes the hit's impulse at the hit point.
    void Push(const HealthEventData& damageData);
    // Passes the hit, times m_DamageMultiplier, to the entity at or above the part while it is
    // alive. Looked up each time: a hit event may have destroyed it.
    struct EntityHit {
        bool wasAlive = false; // before this hit (false without an entity)
        bool deadNow = false;  // health 0 after it
    };
    EntityHit HurtEntity(HealthEventData damageData);

    float m_DamageMultiplier = 1.f;
    SoundPlayer m_GroundImpactSound;
    Platform::Ref<Platform::Collider> m_Collider;   // null: the one on this object
    Platform::Ref<Platform::Rigidbody> m_Rigidbody; // null: the one on this object (may be none)
    Platform::Ref<LivingEntity> m_ParentEntity;     // nearest at or above; may be none
    bool m_HitboxImpact = false;
};

} // namespace Ordvane
