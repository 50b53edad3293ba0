#pragma once
// The instructions overlay of the developer scenes: F12 shows or hides it, and the toggle text
// says which ("Press F12 to hide the instructions.").
#include "platform/scene/GameObject.h"

namespace Platform {
class Text;
}

namespace Ordvane::Demo {

class DemoInstructions : public Platform::Behaviour {
    HH_COMPONENT(DemoInstructions)
public:
    void Awake() override;
    void Update() override;
    void Refresh();
    bool InstructionsEnabled() const { return m_InstructionsEnabled; }

private:
    bool m_InstructionsEnabledOnStart = true;
    Platform::Ref<Platform::Text> m_MessageToggleText;
    Platform::Ref<Platform::GameObject> m_InstructionsObject;
    bool m_InstructionsEnabled = false;
};

} // namespace Ordvane::Demo
