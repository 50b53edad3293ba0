#pragma once
// Eased 0..1 progress over a duration, advanced by the caller once per frame.
#include "framework/utility/Easings.h"

namespace Ordvane {

class Easer {
public:
    Easer() = default;
    // `duration` in seconds; 0 or less completes on the first Update.
    Easer(Easings::Function function, float duration);

    // Advances progress by deltaTime / Duration (clamped to 0..1; a negative delta rewinds)
    // and returns the eased value, also kept in InterpolatedValue.
    float Update(float deltaTime);
    // Back to the start: progress 0, value 0.
    void Reset();

    float Duration() const { return m_Duration; }
    void SetDuration(float duration);
    Easings::Function Function() const { return m_Function; }
    void SetFunction(Easings::Function function) { m_Function = function; }
    // Normalized progress 0..1 before easing.
    float Time() const { return m_Time; }

    float InterpolatedValue = 0.f; // last result of Update

private:
    float m_Time = 0.f;     // normalized progress 0..1
    float m_Duration = 0.f; // seconds
    Easings::Function m_Function = Easings::Function::Linear;
    float m_Speed = 0.f; // progress per second; 0 when the duration is not positive
};

} // namespace Ordvane
