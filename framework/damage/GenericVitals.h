#pragma once
// An entity's health: the tryer of its ChangeHealth attempt (resistances, clamping to 0..100,
// the dead are neither hurt nor healed) and health regeneration every frame. The bound 100 is
// fixed; m_MaxHealth is only the value health starts at.
//
// Set-up: installs the tryer on creation and again before the first frame (then sets Health to
// m_MaxHealth; player vitals skip that reset).
#include "framework/core/LivingEntityComponent.h"
#include "framework/damage/DamageResistance.h"
#include "framework/damage/StatRegenData.h"

namespace Platform {
class AudioSource;
}

namespace Ordvane {

class GenericVitals : public LivingEntityComponent {
    HH_COMPONENT(GenericVitals)
public:
    static constexpr float MaxStatValue = 100.f; // health and stamina both live in 0..100

    // The tryer of ChangeHealth: false for the dead, for healing at 100, and without an entity.
    // Damage is scaled by (1 − resistance of its type); any damage pauses health regeneration.
    virtual bool Try_ChangeHealth(const HealthEventData& healthEventData);
    // Health := m_MaxHealth.
    void SetOriginalMaxHealth();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    const StatRegenData& HealthRegeneration() const { return m_HealthRegeneration; }

protected:
    void InstallHealthTryer();
    // Health regeneration of this frame (runs first in Update).
    void RegenerateHealth();

    DamageResistance m_DamageResistance;
    float m_MaxHealth = 100.f;
    StatRegenData m_HealthRegeneration;
    Platform::Ref<Platform::AudioSource> m_AudioSource; // hurt, fall and body sounds play here
};

} // namespace Ordvane
