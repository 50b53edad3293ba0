#pragma once
// A delayed camera force waiting in the equipment handler's queue until the game clock reaches
// PlayTime. Run-time only; dropped with the queue when another item is wielded.
#include "framework/camera/DelayedCameraForce.h"
#include "platform/core/Time.h"

namespace Ordvane {

struct QueuedCameraForce {
    QueuedCameraForce(const DelayedCameraForce& delayedForce, float playTime)
        : DelayedForce(delayedForce), PlayTime(playTime)
    {
    }
    // Queued now for playing after the force's own Delay.
    static QueuedCameraForce FromNow(const DelayedCameraForce& delayedForce)
    {
        return {delayedForce, Platform::Time::time() + delayedForce.Delay};
    }
    // True once the game clock has reached PlayTime.
    bool IsDue(float now) const { return now >= PlayTime; }

    DelayedCameraForce DelayedForce;
    float PlayTime; // game-clock seconds
};

} // namespace Ordvane
