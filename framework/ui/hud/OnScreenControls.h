#pragma once
// Shows the on-screen controls (joystick, touch buttons) while the player plays by touch and
// fades them out while keyboard, mouse or gamepad are in use. Size and opacity come from the
// settings ("touchControlsScale" 0.5..2, "touchControlsOpacity" 0.2..1), read when the scene
// starts and again when the settings page changes them (ReadSettings). Hidden controls keep taking taps, so a touch brings them straight back.
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class CanvasGroup;
}

namespace Ordvane {

class OnScreenControls : public Platform::Behaviour {
    HH_COMPONENT(OnScreenControls)
public:
    void Start() override;
    void Update() override;
    // Reads size and opacity again and applies them now (the fade continues from where it is).
    void ReadSettings();

    // Current opacity of the controls, 0..1.
    float Opacity() const { return m_Current; }

private:
    static float ReadOpacity();

    std::vector<Platform::Ref<Platform::GameObject>> m_Controls;
    float m_FadeSpeed = 4.f; // opacity per unscaled second
    std::vector<Platform::Ref<Platform::CanvasGroup>> m_Groups;
    float m_Opacity = 0.8f;
    float m_Current = 0.8f;
};

} // namespace Ordvane
