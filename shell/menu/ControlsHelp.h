#pragma once
// The controls part of the menu's help page, written from the bindings in use (the content map
// with the player's own keys over it) for the keyboard and mouse, the gamepad and the touch
// screen, so a rebound key shows at once. Rebuilt when the page wakes and whenever the bindings
// change; the text under it (m_Footer) is the page's own.
#include "platform/input/KeyCode.h"
#include "platform/scene/GameObject.h"

#include <string>

namespace Platform {
class Text;
}

namespace HollowHouse {

class ControlsHelp : public Platform::Behaviour {
    HH_COMPONENT(ControlsHelp)
public:
    void OnEnable() override;
    void Update() override;

    // The controls text for the bindings in use (without the footer).
    static std::string ControlsText();
    // A key or button as a player reads it: "LEFT MOUSE", "LEFT SHIFT", "1", "D-PAD UP".
    static std::string KeyWords(Platform::KeyCode key);

private:
    void Refresh();

    Platform::Ref<Platform::Text> m_Text;
    std::string m_Footer; // shown after the controls, after an empty line
    std::string m_Shown;
};

} // namespace HollowHouse
