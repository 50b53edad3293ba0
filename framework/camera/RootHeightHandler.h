#pragma once
// Lowers the camera root by m_CrouchOffset while the player crouches and raises it back when
// the player stands, easing over m_CrouchEasing. A new transition interrupts the running one and
// continues from the current offset. Sits on the camera root (the pitch pivot); it writes the
// root's local position as (0, initial height + offset, 0) every frame of a transition.
#include "framework/core/LivingEntityComponent.h"
#include "framework/utility/Easer.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TypeRegistry.h"

namespace Ordvane {

// An easing function with its duration (seconds), as set in the scene.
struct EasingOptions {
    HH_RECORD_TYPE(EasingOptions);
    Easings::Function Function = Easings::Function::QuadraticEaseInOut;
    float Duration = 0.3f;
};

class RootHeightHandler : public PlayerComponent {
    HH_COMPONENT(RootHeightHandler)
public:
    // Current vertical offset from the standing height (metres, m_CrouchOffset..0).
    float CurrentOffset() const { return m_CurrentOffsetOnY; }

    void Start() override;
    void OnDestroy() override;

private:
    void OnCrouchStart();
    void OnCrouchStop();
    void ChangeHeight(float target);
    Platform::Routine SetHeight(float target);

    float m_CrouchOffset = -1.f; // metres while crouched, -2..0
    EasingOptions m_CrouchEasing;
    float m_CurrentOffsetOnY = 0.f;
    float m_InitialHeight = 0.f; // the root's standing local height, taken before the first frame
    Easer m_HeightEaser;
    Platform::RoutineHandle m_HeightRoutine{};
    bool m_Wired = false;
};

} // namespace Ordvane
