/*
 * Keeps the press and hover state of a control and tints its target graphic to match. Pointer
 * handlers edit the two id sets and call RefreshTint, which derives the state through CurrentState
 * and starts a fade only when it differs from the one shown. Enabling applies the tint at once,
 * and disabling drops all pointer state.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UI.h"

namespace Platform {

HH_REGISTER_RECORD(Platform::ColorBlock, RegisterColorBlockFields)
{
    r.Field("m_NormalColor", &ColorBlock::m_NormalColor).Range(0, 1);
    r.Field("m_HighlightedColor", &ColorBlock::m_HighlightedColor).Range(0, 1);
    r.Field("m_PressedColor", &ColorBlock::m_PressedColor).Range(0, 1);
    r.Field("m_DisabledColor", &ColorBlock::m_DisabledColor).Range(0, 1);
    r.Field("m_ColorMultiplier", &ColorBlock::m_ColorMultiplier).Range(0, 5).Unit("factor");
    r.Field("m_FadeDuration", &ColorBlock::m_FadeDuration).Range(0, 60).Unit("s");
}

HH_REGISTER_COMPONENT(Platform::Selectable, Platform::Behaviour)
void Selectable::RegisterType(TypeBuilder<Selectable>& t)
{
    t.Field("m_Interactable", &Selectable::m_Interactable);
    t.Field("m_TargetGraphic", &Selectable::m_TargetGraphic);
    t.Field("m_Colors", &Selectable::m_Colors);
}

void Selectable::Awake()
{
    if (!m_TargetGraphic)
        m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    UI::Track(this);
    RefreshTint(true);
}

void Selectable::OnDisable()
{
    // Emptied here so that a press or hover from before does not show again on the next enable.
    m_Pressing.clear();
    m_Hovering.clear();
    UI::Untrack(this);
    // Makes the RefreshTint in OnEnable apply even if the state equals the last one shown.
    m_TintApplied = false;
    if (Graphic* g = m_TargetGraphic.get())
        g->CrossFadeColor(m_Colors.m_NormalColor, 0.f, true);
}

bool Selectable::IsInteractable() const { return m_Interactable && CanvasGroup::InteractableInHierarchy(gameObject()); }

Selectable::State Selectable::CurrentState() const
{
    // The order is the priority: a disabled control looks disabled even while held, and a press
    // outranks hover and focus.
    if (!IsInteractable())
        return State::Disabled;
    if (isPressed())
        return State::Pressed;
    if (isHovered() || m_Focused)
        return State::Highlighted;
    return State::Normal;
}

void Selectable::RefreshTint(bool instant)
{
    const State s = CurrentState();
    if (m_TintApplied && s == m_ShownState)
        return;
    m_ShownState = s;
    m_TintApplied = true;
    Graphic* g = m_TargetGraphic.get();
    if (!g)
        return;
    Color c = s == State::Disabled ? m_Colors.m_DisabledColor
        : s == State::Pressed      ? m_Colors.m_PressedColor
        : s == State::Highlighted  ? m_Colors.m_HighlightedColor
                                   : m_Colors.m_NormalColor;
    // Alpha is scaled too: a disabled alpha of 0.5 with a multiplier of 2 becomes 1.
    c = {c.r * m_Colors.m_ColorMultiplier, c.g * m_Colors.m_ColorMultiplier, c.b * m_Colors.m_ColorMultiplier, c.a * m_Colors.m_ColorMultiplier};
    g->CrossFadeColor(c, instant ? 0.f : m_Colors.m_FadeDuration, true);
}

// Hover is recorded even while not interactable, so the highlight can appear as soon as the
// control is enabled again.
void Selectable::OnPointerEnter(PointerEventData& e) { m_Hovering.insert(e.pointerId); RefreshTint(); }
void Selectable::OnPointerExit(PointerEventData& e) { m_Hovering.erase(e.pointerId); RefreshTint(); }
void Selectable::OnPointerDown(PointerEventData& e)
{
    if (!IsInteractable() || e.button != PointerButton::Left)
        return;
    m_Pressing.insert(e.pointerId);
    RefreshTint();
}
// Erases without asking IsInteractable, so a control switched off during a press does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData& e) { m_Pressing.erase(e.pointerId); RefreshTint(); }

} // namespace Platform
