/*
 * Turns pointer events into a Normal, Highlighted or Pressed state and keeps selection as a
 * separate flag beside it. Handlers, Select and Deselect all end in RefreshState, which stores the
 * state, fades the graphic to the matching colour and sends StateChanged. Presses and releases are
 * also sent on as messages, after the cell's own state is up to date.
 */
#include "framework/ui/inventory/Slot.h"

#include "platform/ui/Graphic.h"

namespace Ordvane {

using Platform::PointerEventData;

HH_REGISTER_RECORD(Ordvane::Slot::Transition, RegisterSlotTransitionFields)
{
    r.Field("NormalColor", &Slot::Transition::NormalColor).Range(0, 2).Unit("HDR tint: above 1 brightens");
    r.Field("HighlightedColor", &Slot::Transition::HighlightedColor).Range(0, 2).Unit("HDR tint: above 1 brightens");
    r.Field("PressedColor", &Slot::Transition::PressedColor).Range(0, 2).Unit("HDR tint: above 1 brightens");
    r.Field("FadeDuration", &Slot::Transition::FadeDuration).Range(0.01, 1).Unit("s");
}

HH_REGISTER_COMPONENT(Slot, UserInterfaceBehaviour)
void Slot::RegisterType(Platform::TypeBuilder<Slot>& t)
{
    t.Field("_Graphic", &Slot::_Graphic);
    t.Field("m_Transition", &Slot::m_Transition);
    t.Field("m_PointerDownAudio", &Slot::m_PointerDownAudio);
}

void Slot::RefreshState(State state)
{
    m_State = state;
    const Transition& tr = m_Transition;
    // Selection outranks the state for the colour only: a selected cell that is pressed shows
    // HighlightedColor, while StateChanged still reports Pressed.
    const Platform::Color c = m_Selected ? tr.HighlightedColor
                              : state == State::Pressed ? tr.PressedColor
                              : state == State::Highlighted ? tr.HighlightedColor
                                                             : tr.NormalColor;
    if (_Graphic)
        _Graphic->CrossFadeColor(c, Platform::Math::Clamp(tr.FadeDuration, 0.01f, 1.f), true, true);
    StateChanged.Send(state);
}

void Slot::OnPointerEnter(PointerEventData&)
{
    m_PointerHovering = true;
    if (!m_Pressed)
        RefreshState(State::Highlighted);
}

void Slot::OnPointerExit(PointerEventData&)
{
    m_PointerHovering = false;
    // Sliding off a held cell keeps it looking pressed; the release then settles its state.
    RefreshState(m_Pressed ? State::Pressed : State::Normal);
}

void Slot::OnPointerDown(PointerEventData& e)
{
    if (e.button == Platform::PointerButton::Left) {
        m_Pressed = true;
        RefreshState(State::Pressed);
    }
    // The sound and the message answer every button, whereas only the left one changes the state.
    m_PointerDownAudio.Play2D(ItemSelection::Method::RandomExcludeLast, 1.f);
    PointerDown.Send(this, &e);
}

void Slot::OnPointerUp(PointerEventData& e)
{
    m_Pressed = false;
    // The release may happen elsewhere, so the object now under the pointer decides. A hit on a
    // child, such as the icon, counts as the cell.
    const bool overThis = e.pointerCurrentRaycast && (e.pointerCurrentRaycast.get() == gameObject() ||
                                                      e.pointerCurrentRaycast->transform()->IsChildOf(transform()));
    RefreshState(overThis ? State::Highlighted : State::Normal);
    PointerUp.Send(this, &e);
}

void Slot::Select()
{
    m_Selected = true;
    RefreshState(m_State);
}

void Slot::Deselect()
{
    m_Selected = false;
    // m_State may be out of date once the selection ends, so the state is worked out afresh from
    // the hover flag.
    RefreshState(m_PointerHovering ? State::Highlighted : State::Normal);
}

void Slot::OnEnable()
{
    if (!_Graphic)
        _Graphic = GetComponent<Platform::Graphic>();
    if (_Graphic)
        _Graphic->setColorMultiplier(m_Transition.NormalColor);
}

void Slot::OnDisable()
{
    if (_Graphic)
        _Graphic->setColorMultiplier(Platform::Color::White());
}

} // namespace Ordvane
