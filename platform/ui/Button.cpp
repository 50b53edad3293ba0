/*
 * Turns pointer events into listener calls, letting them through only while the button is
 * interactable. Clicks from the pointer and from code meet in one method, which runs code
 * listeners before the data-wired ones.
 */
#include "platform/ui/Button.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::Button, Platform::Selectable)
void Button::RegisterType(TypeBuilder<Button>& t)
{
    t.Field("m_OnClick", &Button::m_OnClick);
    t.Method("Press", &Button::Press);
}

void Button::Press()
{
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    m_Click.Invoke();
    PersistentCall::InvokeAll(m_OnClick);
}

void Button::OnPointerEnter(PointerEventData& e)
{
    // The base class handles the event first and even when the button is not interactable; only
    // the listeners are held back.
    Selectable::OnPointerEnter(e);
    if (IsInteractable()) m_Enter.Invoke(e);
}
void Button::OnPointerExit(PointerEventData& e)
{
    Selectable::OnPointerExit(e);
    if (IsInteractable()) m_Exit.Invoke(e);
}
void Button::OnPointerDown(PointerEventData& e)
{
    Selectable::OnPointerDown(e);
    if (IsInteractable()) m_Down.Invoke(e);
}
void Button::OnPointerUp(PointerEventData& e)
{
    Selectable::OnPointerUp(e);
    if (IsInteractable()) m_Up.Invoke(e);
}
void Button::OnPointerClick(PointerEventData& e)
{
    // Other pointer buttons never count as a click.
    if (e.button == PointerButton::Left)
        Press();
}
void Button::OnDrag(PointerEventData& e)
{
    if (IsInteractable()) m_Drag.Invoke(e);
}

} // namespace Platform
