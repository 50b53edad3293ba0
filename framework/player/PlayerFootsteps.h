#pragma once
// Plays the ground surface's footstep effect each time the motor completes a step cycle, and its
// landing effect after a hard landing. The sound and particles come from the surface manager;
// this decides when, which kind and how loud. Listens from before the first frame (Start).
#include "framework/core/LivingEntityComponent.h"
#include "framework/surfaces/SurfaceEffects.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>

namespace Ordvane {

class PlayerFootsteps : public PlayerComponent {
    HH_COMPONENT(PlayerFootsteps)
public:
    // A ray from 0.1 m above this object straight down, m_RaycastDistance long, on m_GroundMask,
    // triggers ignored. False (and an empty hit) with no ground under the feet.
    bool CheckGround(Platform::RayHit& hit) const;

    void Start() override;
    void OnDestroy() override;

protected:
    // Hands the effect to the surface manager; the one place effects leave this component.
    virtual void PlayEffect(const Platform::RayHit& hit, SurfaceEffects effect, float volume);
    void OnStep();
    void OnFallImpact(const float& impactSpeed);

    uint32_t m_GroundMask = Platform::AllLayers & ~(1u << 8); // everything but the player's layer
    float m_RaycastDistance = 0.2f;    // metres, 0..1
    float m_FallImpactThreeshold = 3.f; // landing speed (m/s) for the landing effect, 0..10
    float m_WalkVolume = 1.f;           // 0..1
    float m_CrouchVolume = 1.f;         // 0..1
    float m_RunVolume = 1.f;            // 0..1

    Platform::Ref<Ordvane::Player> m_ListenedPlayer;
};

} // namespace Ordvane
