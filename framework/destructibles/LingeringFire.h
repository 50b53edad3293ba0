#pragma once
// A patch of fire left on the ground: burns every living entity inside its trigger for
// m_LingeringTime seconds at full strength, then dies down over m_StopDuration seconds (damage,
// sound and light falling linearly to none) and stops dealing damage; the object stays in place.
// Its particles and audio source are found on the object (or below) when the fire starts, its
// light is a LightEffect (played when the fire starts, faded out when it dies down); without any
// of them the fire still burns, and one warning says what is missing.
//
// Damage is dealt per physics step for every collider staying inside (two colliders of one
// entity: two rounds), scaled by the step time.
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class AudioSource;
class ParticleSystem;
} // namespace Platform

namespace Ordvane {

class LightEffect;
class LivingEntity;

class LingeringFire : public Platform::Behaviour {
    HH_COMPONENT(LingeringFire)
public:
    static constexpr float kMinStopDuration = 0.01f; // s; divides the die-down per frame
    static constexpr float kGroundRayLength = 10.f;  // m straight down to place the fire

    void StartFire();

    float DamageMultiplier() const { return m_DamageMultiplier; }
    bool CanDamage() const { return m_CanDamage; }
    const std::vector<Platform::Ref<LivingEntity>>& AffectedEntities() const { return m_AffectedEntities; }

    void Awake() override;
    void OnTriggerEnter(Platform::Collider* other) override;
    void OnTriggerStay(Platform::Collider* other) override;
    void OnTriggerExit(Platform::Collider* other) override;

private:
    Platform::Routine Burn();

    float m_DamagePerSecond = 20.f; // 0..1000
    float m_LingeringTime = 5.f;    // s at full strength, 0..10
    float m_StopDuration = 1.f;     // s of dying down
    uint32_t m_LayerMask = 1u;      // ground layers the fire is placed on
    Platform::Ref<LightEffect> m_LightEffect; // null: the first LightEffect below the object

    Platform::Ref<Platform::ParticleSystem> m_FireParticles;
    Platform::Ref<Platform::AudioSource> m_AudioS;
    bool m_CanDamage = true;
    std::vector<Platform::Ref<LivingEntity>> m_AffectedEntities;
    float m_DamageMultiplier = 1.f; // 1 → 0 while dying down
};

} // namespace Ordvane
