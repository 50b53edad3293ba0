#pragma once
// Keys and a pad walk the controls on screen, for players without a pointer: the arrow keys or
// the pad's d-pad move the focus to the nearest control in that direction, Return or the pad's A
// presses it (a button), flips it (a toggle), and left/right move a focused slider by a twentieth
// of its range. Escape, Backspace or the pad's B press the first shown of the focus's back
// buttons. The focused control is drawn as a pointer over it draws it.
//
// Every enabled MenuFocus offers the controls under its root (its panel's object while the panel
// is shown, else its own object) that are active, interactable and not faded out by a canvas
// group. One focus is shared by all of them, so a page and a column beside it on another canvas
// are walked as one. A modal focus (a question with a dim behind it) that offers any control
// takes the keys alone, the one on the highest canvas first. When the focused control goes away
// (a page switched, a card closed) the top-left control offered is focused at once, so the first
// control of a page is focused as it opens.
#include "platform/input/KeyCode.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class Button;
class Selectable;
} // namespace Platform

namespace Ordvane {

class Panel;

class MenuFocus : public Platform::Behaviour {
    HH_COMPONENT(MenuFocus)
public:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The focused control when it is one of this focus's controls, else null.
    Platform::Selectable* Focused() const;
    void SetModal(bool modal) { m_Modal = modal; }
    void AddBackButton(Platform::Button* button);

    // A control that reads raw keys itself (a key row waiting for its key) holds them: while held,
    // and in the frame it lets go, no focus moves, presses or goes back.
    static void HoldKeys(bool held);
    static bool KeysHeldThisFrame();
    // True while a modal focus other than `except` offers a control (a paused game's menu, a
    // question over the menu).
    static bool ModalOpen(const MenuFocus* except = nullptr);

private:
    enum class Move { None, Up, Down, Left, Right };
    static Move ReadMove();
    // The controls this focus offers now (none while its panel is hidden or it is disabled).
    std::vector<Platform::Selectable*> Offered() const;
    int SortingOrder() const;
    // The nearest of `among` that way from the focused one (null when there is none); the
    // top-left one with Move::None.
    static Platform::Selectable* Next(const std::vector<Platform::Selectable*>& among, Move move);
    static void SetFocus(Platform::Selectable* s);
    // Runs once a frame for all foci.
    static void Step();

    Platform::Ref<Panel> m_Panel; // optional: whose controls are walked while it is shown
    bool m_Modal = false;
    std::vector<Platform::Ref<Platform::Button>> m_BackButtons;
};

} // namespace Ordvane
