#pragma once
// A sound an equipment moment (equip, shot, reload step) plays after a delay: the equipment
// handler queues it at now + GetDelay() and plays it through its own source when due.
#include "framework/audio/SoundPlayer.h"
#include "platform/core/Math.h"

namespace Ordvane {

struct DelayedSound {
    HH_RECORD_TYPE(DelayedSound);
    SoundPlayer Sound;
    Platform::Vector2 DelayRange{0.f, 0.f}; // seconds; x == y is a fixed delay

    // x when x equals y, otherwise uniform between |x| and |y| (in either order).
    float GetDelay() const;
};

} // namespace Ordvane
