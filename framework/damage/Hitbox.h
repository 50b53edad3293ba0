#pragma once
// A damage receiver on an entity's body part: scales a hit by m_DamageMultiplier and forwards it
// to the nearest entity at or above it; when that entity is dead after the hit, pushes the part's
// rigid body along the hit. Plays one impact sound when the loose (non-kinematic) part hits the
// ground hard; the entity's Respawn allows the next one.
//
// Set-up: on creation it finds its entity, its own collider and rigid body (unless set in the
// scene) and listens to the entity's Respawn; it stops listening when destroyed.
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

class Hitbox : public Platform::Behaviour, public IDamageable {
    HH_COMPONENT(Hitbox)
public:
    // Squared relative speed (m²/s²) above which a collision plays the impact sound.
    static constexpr float ImpactSpeedSqr = 5.f;

    void Awake() override;
    void OnDestroy() override;
    void OnCollisionEnter(const Platform::Collision& collision) override;
    // Ignored while disabled; the events always hear the hit, the entity only while alive.
    void TakeDamage(HealthEventData damageData) override;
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

    float m_DamageMultiplier = 1.f;
    SoundPlayer m_GroundImpactSound;
    Platform::Ref<Platform::Collider> m_Collider;   // null: the one on this object
    Platform::Ref<Platform::Rigidbody> m_Rigidbody; // null: the one on this object (may be none)
    Platform::Ref<LivingEntity> m_ParentEntity;
    bool m_HitboxImpact = false;
};

} // namespace Ordvane
