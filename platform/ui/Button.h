#pragma once
// A clickable control. A click is a press and release by the same pointer over this button;
// each finger is tracked on its own, so two buttons held by two fingers each see their own
// down, up and click. Code listeners and data-wired handlers (m_OnClick) run on click; the
// per-pointer events are also published for controls that act on press and release (fire
// buttons). Nothing happens while the button is not interactable.
#include "platform/ui/PersistentCall.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace Platform {

class Button final : public Selectable, public IPointerClickHandler, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
    HH_COMPONENT(Button)
public:
    UIEvent<>& onClick() { return m_Click; }
    UIEvent<const PointerEventData&>& onPointerDown() { return m_Down; }
    UIEvent<const PointerEventData&>& onPointerUp() { return m_Up; }
    UIEvent<const PointerEventData&>& onPointerEnter() { return m_Enter; }
    UIEvent<const PointerEventData&>& onPointerExit() { return m_Exit; }
    UIEvent<const PointerEventData&>& onDrag() { return m_Drag; }
    std::vector<PersistentCall>& persistentOnClick() { return m_OnClick; }

    // Clicks from code (keyboard shortcuts, tests), as a pointer would.
    void Press();

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}

private:
    std::vector<PersistentCall> m_OnClick;
    UIEvent<> m_Click;
    UIEvent<const PointerEventData&> m_Down, m_Up, m_Enter, m_Exit, m_Drag;
};

} // namespace Platform
