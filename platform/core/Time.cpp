#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void Time::setTimeScale(float scale)
{
    // A negative or non-finite scale would run the clock backwards or poison it.
    S().timeScale = std::isfinite(scale) ? std::max(0.f, scale) : 1.f;
}

void Time::Reset()
{
    // The frame-rate cap and the longest frame are settings of the loop, not of the run so far.
    ClockState& c = S();
    const ClockState kept = c;
    c = ClockState{};
    c.maximumDeltaTime = kept.maximumDeltaTime;
    c.targetFrameRate = kept.targetFrameRate;
}

void Time::BeginFrame(float unscaledDelta)
{
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.f)
        unscaledDelta = 0.f;
    ClockState& c = S();
    c.unscaledDeltaTime = std::min(unscaledDelta, c.maximumDeltaTime);
    c.unscaledTime += c.unscaledDeltaTime;
    c.deltaTime = c.unscaledDeltaTime * c.timeScale;
    c.time += c.deltaTime;
    ++c.frameCount;
}

void Time::BeginFixedStep()
{
    ClockState& c = S();
    c.fixedTime += c.fixedDeltaTime;
    c.inFixedStep = true;
}

void Time::EndFixedStep() { S().inFixedStep = false; }

} // namespace Platform
