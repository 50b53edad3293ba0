#pragma once
// A damage receiver on a ghost's body part. Every hit costs the ghost one m_DamageMultiplier of
// its hits left, whatever the damage, and kills it at zero; a living entity at or above the part
// (none on the ghosts of this game) is also hurt as through a Hitbox. Plays one impact sound when
// the loose (non-kinematic) part hits the ground hard; the entity's Respawn allows the next one.
//
// Set-up: on creation it finds the hit counter and the entity at or above itself, its own
// collider and rigid body (unless set in the scene) and listens to the entity's Respawn.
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

// What a ghost hitbox reports to: the owner's count of hits left and its death. Implemented by
// the game's ghost (kept here so the framework never names a game class).
class IEnemyHealth {
public:
    virtual ~IEnemyHealth() = default;
    virtual float HitsLeft() const = 0;
    virtual void LowerHitsLeft(float amount) = 0;
    // Idempotent: a dead owner stays as it is.
    virtual void Death() = 0;
};

class HitBoxEnemy : public Platform::Behaviour, public IDamageable {
    HH_COMPONENT(HitBoxEnemy)
public:
    // Squared relative speed (m²/s²) above which a collision plays the impact sound.
    static constexpr float ImpactSpeedSqr = 5.f;

    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    // Ignored while disabled. Hits on a dead ghost still count down and push the part.
    void TakeDamage(HealthEventData damageData) override;
    LivingEntity* GetEntity() override { return m_ParentEntity.get(); }

    Platform::Collider* Collider() const { return m_Collider.get(); }
    Platform::Rigidbody* Rigidbody() const { return m_Rigidbody.get(); }
    IEnemyHealth* Owner() const { return ghostController.get(); }

    // Wired from code: called on every hit, with the record as received and with its Delta.
    std::vector<std::function<void(const HealthEventData&)>> m_OnDamageEvent;
    std::vector<std::function<void(float)>> m_OnDamageEventSimple;

private:
    void OnRespawn();
    void Push(const HealthEventData& damageData);

    float m_DamageMultiplier = 1.f; // hits of the owner's count one hit costs; > 1 on the head
    SoundPlayer m_GroundImpactSound;
    Platform::Ref<Platform::Collider> m_Collider;   // null: the one on this object
    Platform::Ref<Platform::Rigidbody> m_Rigidbody; // null: the one on this object (may be none)
    Platform::Ref<LivingEntity> m_ParentEntity;     // nearest at or above; may be none
    bool m_HitboxImpact = false;
    Platform::Ref<IEnemyHealth> ghostController;    // nearest at or above, found on creation
    float health = 5.f;                             // kept from scene data; decides nothing
};

} // namespace Ordvane
