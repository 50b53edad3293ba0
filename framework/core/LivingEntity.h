#pragma once
// The hub of an entity that lives, can be hurt and can die. Its members are the shared state
// every feature component reads, writes, tries and listens to; the entity itself has almost no
// behaviour. Members are created with the entity, in this order, and live as long as it does.
#include "framework/damage/HealthEventData.h"
#include "framework/events/Activity.h"
#include "framework/events/Attempt.h"
#include "framework/events/Message.h"
#include "framework/events/Value.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class AudioSource;
class Animator;
} // namespace Platform

namespace Ordvane {

class Hitbox;
class Inventory;

class LivingEntity : public Platform::Behaviour {
    HH_COMPONENT(LivingEntity)
public:
    Value<float> Health{100.f};                 // 0..100; 0 means dead
    Attempt<HealthEventData> ChangeHealth;      // tryer: the vitals
    Value<bool> IsGrounded{true};
    Value<Platform::Vector3> Velocity;          // world units per second
    Value<Platform::Vector3> LookDirection;     // no writer in this game: stays zero
    Message<float> FallImpact;                  // downward impact speed on landing
    Message<> Death;
    Message<> Respawn;
    std::vector<Platform::Ref<Hitbox>> Hitboxes; // gathered before the first frame

    Platform::AudioSource* AudioSource() const { return m_AudioSource.get(); }
    Platform::Animator* Animator() const { return m_Animator.get(); }
    Ordvane::Inventory* Inventory() const { return m_Inventory.get(); }

    // Entity start: gathers the hitboxes, then tells every entity component below (inactive
    // ones included) in hierarchy order.
    void Start() override;

protected:
    Platform::Ref<Platform::AudioSource> m_AudioSource;
    Platform::Ref<Platform::Animator> m_Animator;
    Platform::Ref<Ordvane::Inventory> m_Inventory;
};

} // namespace Ordvane
