#pragma once
// A projectile that blows up: m_DetonationDelay seconds after its launch, or with
// m_DetonateOnImpact after its first collision once launched (later bounces change nothing).
// Detonating detaches the explosion and the fire children (keeping their world pose; the fire
// upright), activates them, explodes, starts the fire, and destroys the explosive.
#include "framework/interactables/Projectile.h"

#include <string>
#include <vector>

namespace Ordvane {

class Explosion;
class LingeringFire;

class Explosive : public Projectile {
    HH_COMPONENT(Explosive)
public:
    void Launch(LivingEntity* launcher) override;
    static constexpr float kExplosionLifetime = 10.f; // s the detached explosion object is kept

    bool IsDetonating() const { return m_IsDetonating; }

    void OnCollisionEnter(const Platform::Collision& collision) override;

private:
    Platform::Routine Countdown(Platform::Ref<LivingEntity> detonator);

    bool m_DetonateOnImpact = false;
    float m_DetonationDelay = 1.5f; // s
    Platform::Ref<Platform::GameObject> m_ObjectToDisable; // hidden when the countdown starts
    Platform::Ref<Explosion> m_Explosion;
    Platform::Ref<LingeringFire> m_LingeringFire;
    // Methods called by name on this object when launched (the editor event list).
    std::vector<std::string> m_OnExplosiveLaunched;

    Platform::Ref<LivingEntity> m_Detonator;
    bool m_IsDetonating = false;
    bool m_Launched = false;
    bool m_CountdownStarted = false;
};

} // namespace Ordvane
