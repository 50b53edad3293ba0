#pragma once
// A barrel of water that springs a leak wherever it is hit: each hit adds a jet (a copy of
// m_WaterFX at the hit, facing out along the hit normal), every jet drains one unit of water per
// second, the jets weaken as the water runs low and stop when it is gone, and the body's mass
// falls linearly from its starting mass to m_MassWithoutWater — never below kMinMass, since a
// body's mass must stay positive.
#include "framework/damage/IDamageable.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class AudioSource;
class ParticleSystem;
class Rigidbody;
} // namespace Platform

namespace Ordvane {

class WaterBarrel : public Platform::Behaviour, public IDamageable {
    HH_COMPONENT(WaterBarrel)
public:
    static constexpr float kMinMass = 0.1f;          // kg
    static constexpr float kMinWaterQuantity = 0.01f; // divides the jet speed and the mass

    // Mass at `water` units left: m_MassWithoutWater + water / m_WaterQuantity × (initial − without), >= kMinMass.
    static float MassAt(float water, float quantity, float initialMass, float massWithoutWater);

    void TakeDamage(HealthEventData damage) override;
    LivingEntity* GetEntity() override { return nullptr; }

    float CurrentWater() const { return m_CurrentWaterQuantity; }
    size_t LeakCount() const { return m_WaterLeaks.size(); }

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Platform::Ref<Platform::AudioSource> m_AudioSource; // leak sound (looping)
    Platform::Ref<Platform::Rigidbody> m_Rigidbody;     // null: the one on this object
    float m_MassWithoutWater = 15.f;                     // kg
    Platform::Ref<Platform::ParticleSystem> m_WaterFX;   // template of one leak
    float m_WaterQuantity = 10.f;                        // units; each leak drains 1 per second
    float m_DefaultStartSpeed = 2.f;                     // m/s jet speed of a full barrel
    std::vector<Platform::Ref<Platform::ParticleSystem>> m_WaterLeaks;
    float m_CurrentWaterQuantity = 10.f;
    float m_InitialMass = 0.f;
};

} // namespace Ordvane
