#pragma once
// A light that fades on and off over m_ToggleDuration and flickers while on (fires, torches, a
// burning bolt). Toggle is meant for event lists in scene data ("ToggleOn", "ToggleOff"); the
// fade runs as a routine, one step per frame after Update, on the scaled game clock.
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/TypeRegistry.h"

namespace Platform {
class Light;
}

namespace Ordvane {

class Firelight final : public Platform::Behaviour {
    HH_COMPONENT(Firelight)
public:
    // Takes the light on this object (a warning and no effect without one).
    void Awake() override;
    void Update() override;

    // Fades toward on (m_LightIntensity, m_LightRange) or off (0, 0) from wherever the light
    // is now; a fade under way is replaced, so a toggle mid-fade reverses smoothly.
    void Toggle(bool on);

    bool IsInTransition() const { return m_IsInTransition; }
    bool TargetState() const { return m_TargetState; }

private:
    Platform::Routine Transition(bool on);

    float m_ToggleDuration = 0.5f; // seconds for a full fade; 0 = at once
    float m_LightIntensity = 1.f;
    float m_LightRange = 2.f;      // metres
    float m_IntensityNoise = 1.f;  // flicker added on top of m_LightIntensity, 0..this

    Platform::Ref<Platform::Light> m_Light;
    Platform::RoutineHandle m_Transition;
    bool m_IsInTransition = false;
    bool m_TargetState = false;
};

} // namespace Ordvane
