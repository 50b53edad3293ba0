#pragma once
// The consent form of the local stand-in: a card above every game canvas asking whether the
// game may use data for personalised advertising and analytics, with ACCEPT and DECLINE. In a
// game scene it sits between the thumb clusters, clear of every control, and does not freeze the game: until it is
// answered nothing of the services runs, and the game itself stays playable. Over the main menu
// it is the one question on screen: centred, with the menu dimmed and held behind it. It
// survives scene changes; answering destroys it. Only one is open at a time. While it is open the
// desktop pointer stays free (not locked by gameplay), so it can be answered with the mouse.
// Over the menu keys and a pad answer it too; in a game the card steps aside while the pause
// menu or the item wheel is open, so it never hides a control that takes input.
#include "platform/scene/GameObject.h"

#include <functional>

namespace Ordvane {
class ItemWheel;
class MenuFocus;
class PauseMenu;
} // namespace Ordvane

namespace Shell {

class ConsentDialog : public Platform::Behaviour {
    HH_COMPONENT(ConsentDialog)
public:
    // Opens the dialog (or returns the open one, whose answer then goes to both call-backs).
    static ConsentDialog* Open(bool privacyOptions, std::function<void(bool accepted)> answered);
    static ConsentDialog* Current();

    // The main menu says when it is on screen (set by the menu as it starts and ends); an open
    // dialog takes the matching layout in its next frame.
    static void SetOverMenu(bool overMenu) { s_OverMenu = overMenu; }

    void Update() override;
    void OnDestroy() override;
    void Accept() { Answer(true); }
    void Decline() { Answer(false); }

private:
    void Answer(bool accepted);
    void Layout(bool overMenu);
    Platform::Ref<Platform::GameObject> m_Card;
    Platform::Ref<Platform::GameObject> m_Dim;
    Platform::Ref<Ordvane::MenuFocus> m_Focus; // keys and pad where no game is played
    Platform::Ref<Ordvane::PauseMenu> m_PauseMenu; // the game's, found while one is loaded
    Platform::Ref<Ordvane::ItemWheel> m_Wheel;
    int64_t m_NextGameLookup = 0; // frame
    bool m_LaidOutOverMenu = false;
    static inline bool s_OverMenu = false;
    std::vector<std::function<void(bool)>> m_Answered;
    bool m_Done = false;
};

} // namespace Shell
