#pragma once
// Base of the controls (button, toggle, slider): the interactable switch, a target graphic
// tinted by state (normal, highlighted, pressed, disabled) through its colour multiplier, and
// the press and hover state per pointer. A control inside a non-interactable canvas group, or
// with m_Interactable off, ignores every pointer event.
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

#include <set>

namespace Platform {

struct ColorBlock {
    HH_RECORD_TYPE(ColorBlock);
    Color m_NormalColor = Color::White();
    Color m_HighlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color m_PressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float m_ColorMultiplier = 1.f;
    float m_FadeDuration = 0.1f; // seconds of real time
};

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler {
    HH_COMPONENT(Selectable)
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return m_Interactable; }
    void setInteractable(bool v) { m_Interactable = v; }
    // Own switch and every canvas group above.
    bool IsInteractable() const;
    Graphic* targetGraphic() const { return m_TargetGraphic.get(); }
    void setTargetGraphic(Graphic* g) { m_TargetGraphic = g; }
    bool isPressed() const { return !m_Pressing.empty(); }
    bool isHovered() const { return !m_Hovering.empty(); }
    // Picked by keys or a pad (no pointer over it): shown highlighted like a hovered control.
    bool focused() const { return m_Focused; }
    void setFocused(bool focused) { m_Focused = focused; }
    State CurrentState() const;

    // Applies the tint of the current state; run by the canvas system after Update.
    void RefreshTint(bool instant = false);

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    bool m_Interactable = true;
    Ref<Graphic> m_TargetGraphic; // defaults to a Graphic on the same object
    ColorBlock m_Colors;

private:
    std::set<int> m_Pressing; // pointer ids holding this control down
    std::set<int> m_Hovering;
    State m_ShownState = State::Normal;
    bool m_TintApplied = false;
    bool m_Focused = false;
};

} // namespace Platform
