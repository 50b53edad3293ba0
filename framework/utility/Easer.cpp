#include "framework/utility/Easer.h"

#include <algorithm>

namespace Ordvane {

Easer::Easer(Easings::Function function, float duration) : m_Function(function)
{
    SetDuration(duration);
}

void Easer::SetDuration(float duration)
{
    m_Duration = duration;
    m_Speed = duration > 0.f ? 1.f / duration : 0.f;
}

float Easer::Update(float deltaTime)
{
    // Without a positive duration there is nothing to ease through: finish at once rather
    // than scale the delta by an infinite speed.
    if (!(m_Duration > 0.f))
        m_Time = 1.f;
    else
        m_Time = std::clamp(m_Time + m_Speed * deltaTime, 0.f, 1.f);
    InterpolatedValue = Easings::Interpolate(m_Time, m_Function);
    return InterpolatedValue;
}

void Easer::Reset()
{
    InterpolatedValue = 0.f;
    m_Time = 0.f;
}

} // namespace Ordvane
