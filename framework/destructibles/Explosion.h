#pragma once
// A blast: damages every living entity within m_Radius with a fall-off in squared distance,
// pushes each rigid body in reach once, broadcasts the camera shake and kills the enemies within
// the grenade reach (IGrenadeTarget). Its look and sound come from m_Effect, a template created
// at the blast and destroyed m_EffectLifetime seconds later; without one the blast still damages
// and pushes, and one warning says so. Acts once per Explode call; the object is owned by whoever
// created it (an Explosive detaches it before exploding).
#include "framework/destructibles/IGrenadeTarget.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class Light;
}

namespace Ordvane {

class LivingEntity;

class Explosion : public Platform::Behaviour {
    HH_COMPONENT(Explosion)
public:
    static constexpr float kMinRadius = 0.01f;     // m; an authored radius is clamped up to it
    static constexpr float kBodyEffectRadius = 2.f; // m; reach of the push around each body

    // Damage factor at squared distance `distanceSqr`: 1 − clamp01(d² / radius²).
    static float FallOff(float distanceSqr, float radius);

    // The detonator is not used (kept for the callers that know who set it off).
    void Explode(LivingEntity* detonator);

    float Radius() const { return m_Radius; }
    float Damage() const { return m_Damage; }
    float Force() const { return m_Force; }

    void Awake() override;
    void Start() override;

    // The enemies found in the scene at the last blast.
    std::vector<Platform::Ref<IGrenadeTarget>> ghostController;

private:
    Platform::Routine DetonateNextFrame();
    // Dims the effect's light from its authored intensity to none over m_FlashDuration.
    Platform::Routine FadeFlash(Platform::Ref<Platform::Light> light);
    void SpawnEffect();

    bool m_DetonateOnStart = false; // explode one frame after the object starts
    float m_Force = 105.f;          // N·s for bodies; also the hit impulse of the damage record
    float m_Damage = 100.f;         // at the centre; 0..1000
    float m_Radius = 15.f;          // m; damage sphere and shake
    float m_Scale = 1.f;            // camera shake scale, 0..10
    Platform::Ref<Platform::GameObject> m_Effect; // template: blast particles, smoke, sound, light
    float m_EffectLifetime = 6.f;   // s the effect object lives
    float m_FlashDuration = 0.6f;   // s the effect's light takes to die out
    bool m_WarnedNoEffect = false;
};

} // namespace Ordvane
