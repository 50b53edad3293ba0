/*
 * Flips an on/off state on a left click, fades a check graphic to match, and then runs listeners
 * and handlers.
 */
#include "platform/ui/Toggle.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::Toggle, Platform::Selectable)
void Toggle::RegisterType(TypeBuilder<Toggle>& t)
{
    t.Field("m_IsOn", &Toggle::m_IsOn);
    t.Field("m_Graphic", &Toggle::m_Graphic);
    t.Field("m_OnValueChanged", &Toggle::m_OnValueChanged);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    // The graphic must match the stored state at once, without a fade.
    ShowCheck(true);
}

void Toggle::ShowCheck(bool instant)
{
    if (Graphic* g = m_Graphic.get())
        g->CrossFadeAlpha(m_IsOn ? 1.f : 0.f, instant ? 0.f : 0.1f, true);
}

void Toggle::setIsOnWithoutNotify(bool on)
{
    m_IsOn = on;
    ShowCheck(true);
}

void Toggle::setIsOn(bool on)
{
    // Stops repeats, so a handler that sets the same state again cannot start a loop.
    if (on == m_IsOn)
        return;
    m_IsOn = on;
    ShowCheck(false);
    m_Changed.Invoke(on);
    PersistentCall::InvokeAll(m_OnValueChanged);
}

void Toggle::OnPointerClick(PointerEventData& e)
{
    if (e.button == PointerButton::Left && isActiveAndEnabled() && IsInteractable())
        setIsOn(!m_IsOn);
}

} // namespace Platform
