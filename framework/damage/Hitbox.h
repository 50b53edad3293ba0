#pragma once
// A damage receiver on an entity's body part: scales a hit and forwards it to the entity.
#include "framework/damage/IDamageable.h"
#include "platform/scene/GameObject.h"

#include <functional>
#include <vector>

namespace Ordvane {

class LivingEntity;

class Hitbox : public Platform::Behaviour, public IDamageable {
    HH_COMPONENT(Hitbox)
public:
    void Awake() override;
    void TakeDamage(HealthEventData damageData) override;
    LivingEntity* GetEntity() override { return m_ParentEntity.get(); }

    // Wired from code (editor events in data have no callable here): called on every hit.
    std::vector<std::function<void(const HealthEventData&)>> m_OnDamageEvent;
    std::vector<std::function<void(float)>> m_OnDamageEventSimple;

protected:
    float m_DamageMultiplier = 1.f;
    Platform::Ref<LivingEntity> m_ParentEntity;
};

} // namespace Ordvane
