/*
 * Keeps an instructions object and its hint text in step with one on/off flag. Awake and the F12
 * key change the flag, and Refresh then applies it to both.
 */
#include "framework/demo/DemoInstructions.h"

#include "platform/input/Input.h"
#include "platform/ui/Text.h"

namespace Ordvane::Demo {

HH_REGISTER_COMPONENT(Ordvane::Demo::DemoInstructions, Platform::Behaviour)
void DemoInstructions::RegisterType(Platform::TypeBuilder<DemoInstructions>& t)
{
    t.Field("m_InstructionsEnabledOnStart", &DemoInstructions::m_InstructionsEnabledOnStart);
    t.Field("m_MessageToggleText", &DemoInstructions::m_MessageToggleText);
    t.Field("m_InstructionsObject", &DemoInstructions::m_InstructionsObject);
    t.Method("Refresh", &DemoInstructions::Refresh);
}

void DemoInstructions::Awake()
{
    // The registered start value is only copied, so toggling never changes it.
    m_InstructionsEnabled = m_InstructionsEnabledOnStart;
    Refresh();
}

void DemoInstructions::Update()
{
    if (Platform::Input::GetKeyDown(Platform::KeyCode::F12)) {
        m_InstructionsEnabled = !m_InstructionsEnabled;
        Refresh();
    }
}

void DemoInstructions::Refresh()
{
    // Either reference may be unset; the other is still updated. The hint names what the next
    // press will do, so it says "hide" while the instructions show.
    if (m_InstructionsObject)
        m_InstructionsObject->SetActive(m_InstructionsEnabled);
    if (m_MessageToggleText)
        m_MessageToggleText->setText(std::string("Press F12 to ") + (m_InstructionsEnabled ? "hide" : "show") +
                                     " the instructions.");
}

} // namespace Ordvane::Demo
