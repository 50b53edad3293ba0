#pragma once
// What an explosion tells the enemies of the scene: the squared distance from the blast, then
// the death check. Implemented by the game's ghost (kept here so the framework never names a
// game class). One comparison decides the reach everywhere: WithinGrenadeReach.
#include "platform/core/Math.h"

namespace Ordvane {

class IGrenadeTarget {
public:
    // Squared metres from a blast within which an enemy dies (a reach of ~3.87 m), inclusive.
    static constexpr float kGrenadeReachSqr = 15.f;
    static constexpr bool WithinGrenadeReach(float distanceSqr) { return distanceSqr <= kGrenadeReachSqr; }

    virtual ~IGrenadeTarget() = default;
    // World position the blast distance is measured to.
    virtual Platform::Vector3 GrenadeTargetPosition() const = 0;
    // Stores the squared distance of the last blast (the ghost's distanceFromGrenade).
    virtual void SetDistanceFromGrenade(float distanceSqr) = 0;
    // Dies when alive and the stored distance is within the reach; idempotent.
    virtual void GrenadeDeath() = 0;
};

} // namespace Ordvane
