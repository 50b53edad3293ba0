#pragma once
// Vitals of a creature with a body: on top of health, turns landings into fall damage and
// reacts to being hurt (the animator's "Get Hit" with its amount, a scream at most once per
// m_TimeBetweenScreams). Listens to its entity's FallImpact and Health from creation on.
#include "framework/audio/SoundPlayer.h"
#include "framework/damage/GenericVitals.h"

namespace Platform {
class Animator;
}

namespace Ordvane {

class EntityVitals : public GenericVitals {
    HH_COMPONENT(EntityVitals)
public:
    void Awake() override;
    void OnDestroy() override;

protected:
    // Landing at impactSpeed m/s (downward, positive): from m_MinFallSpeed on, damage of
    // 100 × impactSpeed / m_MaxFallSpeed and the fall sound (also when the damage is refused).
    void On_FallImpact(const float& impactSpeed);
    // Every change of Health: a drop animates the hit and may scream.
    void OnChanged_Health(const float& health);

    float m_MinFallSpeed = 4.f;  // m/s; keep above a flat jump's landing speed (docs/player-rig.md)
    float m_MaxFallSpeed = 15.f; // m/s; at this speed the fall takes 100 before resistance
    SoundPlayer m_HurtAudio;
    float m_TimeBetweenScreams = 1.f; // seconds
    SoundPlayer m_FallDamageAudio;
    Platform::Ref<Platform::Animator> m_Animator;
    float m_GetHitMax = 30.f; // health drop that animates at full "Get Hit Amount" (1)
    float m_NextTimeCanScream = 0.f; // game-clock seconds (run time)
};

} // namespace Ordvane
