#pragma once
// A camera kick played some time after an equipment moment (equip, unequip, use, reload):
// the equipment handler queues it at now + Delay and hands the force to the camera then.
#include "framework/camera/SpringForce.h"
#include "framework/utility/CloneableObject.h"

namespace Ordvane {

class DelayedCameraForce : public CloneableObject<DelayedCameraForce> {
public:
    HH_RECORD_TYPE(DelayedCameraForce);
    DelayedCameraForce() = default;
    DelayedCameraForce(float delay, const SpringForce& force) : Delay(delay), Force(force) {}
    DelayedCameraForce(const DelayedCameraForce&) = default;
    DelayedCameraForce& operator=(const DelayedCameraForce&) = default;

    float Delay = 0.f; // seconds of game time after the moment it belongs to; >= 0
    SpringForce Force;
};

} // namespace Ordvane
