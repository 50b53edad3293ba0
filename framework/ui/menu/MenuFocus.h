#pragma once
// Keys and a pad walk the controls of a shown panel, for players without a pointer: the arrow
// keys or the pad's d-pad move the focus to the nearest control in that direction (the first
// press picks the top one), Return or the pad's A presses it (a button), flips it (a toggle),
// and left/right move a focused slider by a twentieth of its range. The focused control is drawn
// highlighted. Nothing happens while the panel is hidden; the focus is dropped when it hides.
#include "platform/input/KeyCode.h"
#include "platform/scene/GameObject.h"

namespace Platform {
class Selectable;
}

namespace Ordvane {

class Panel;

class MenuFocus : public Platform::Behaviour {
    HH_COMPONENT(MenuFocus)
public:
    void Update() override;
    void OnDisable() override;

    Platform::Selectable* Focused() const { return m_Focused.get(); }

private:
    enum class Move { None, Up, Down, Left, Right };
    static Move ReadMove();
    static bool ReadSubmit();
    // The nearest shown, interactable control of the panel in that direction from the focused
    // one (null when there is none); the top-left one when nothing is focused.
    Platform::Selectable* Next(Move move) const;
    void SetFocus(Platform::Selectable* s);

    Platform::Ref<Panel> m_Panel; // whose controls are walked (its object's children)
    Platform::Ref<Platform::Selectable> m_Focused;
    bool m_Shown = false; // the panel was visible last frame
};

} // namespace Ordvane
