/*
 * Turns an authored delay range into one concrete delay, drawn anew on each call.
 */
#include "framework/equipment/misc/DelayedSound.h"

#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

HH_REGISTER_RECORD(Ordvane::DelayedSound, RegisterDelayedSoundFields)
{
    r.Field("Sound", &DelayedSound::Sound);
    r.Field("DelayRange", &DelayedSound::DelayRange).Range(0, 60).Unit("s");
}

float DelayedSound::GetDelay() const
{
    if (DelayRange.x == DelayRange.y)
        return DelayRange.x;
    // Taking magnitudes and then sorting them accepts either order: (3, 1) draws between 1 and 3.
    const float a = std::fabs(DelayRange.x);
    const float b = std::fabs(DelayRange.y);
    return Platform::Random::Range(std::min(a, b), std::max(a, b));
}

} // namespace Ordvane
