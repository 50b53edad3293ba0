#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void Time::setTimeScale(float scale)
{
    // A negative or non-finite scale would run the clock backwards or poison it.
    s_TimeScale = std::isfinite(scale) ? std::max(0.f, scale) : 1.f;
}

void Time::Reset()
{
    s_Time = s_DeltaTime = s_UnscaledDeltaTime = s_UnscaledTime = s_FixedTime = 0.f;
    s_FixedDeltaTime = 0.02f;
    s_TimeScale = 1.f;
    s_FrameCount = 0;
    s_InFixedStep = false;
}

void Time::BeginFrame(float unscaledDelta)
{
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.f)
        unscaledDelta = 0.f;
    s_UnscaledDeltaTime = std::min(unscaledDelta, s_MaximumDeltaTime);
    s_UnscaledTime += s_UnscaledDeltaTime;
    s_DeltaTime = s_UnscaledDeltaTime * s_TimeScale;
    s_Time += s_DeltaTime;
    ++s_FrameCount;
}

void Time::BeginFixedStep()
{
    s_FixedTime += s_FixedDeltaTime;
    s_InFixedStep = true;
}

void Time::EndFixedStep() { s_InFixedStep = false; }

} // namespace Platform
