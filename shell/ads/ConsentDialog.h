#pragma once
// The consent form of the local stand-in: a card at the top of the screen, above every game
// canvas, asking whether the game may use data for personalised advertising and analytics,
// with ACCEPT and DECLINE. It does not freeze the game: until it is answered nothing of the
// services runs, and the game itself stays playable. It survives scene changes; answering
// destroys it. Only one is open at a time.
#include "platform/scene/GameObject.h"

#include <functional>

namespace Shell {

class ConsentDialog : public Platform::Behaviour {
    HH_COMPONENT(ConsentDialog)
public:
    // Opens the dialog (or returns the open one, whose answer then goes to both call-backs).
    static ConsentDialog* Open(bool privacyOptions, std::function<void(bool accepted)> answered);
    static ConsentDialog* Current();

    void Accept() { Answer(true); }
    void Decline() { Answer(false); }

private:
    void Answer(bool accepted);
    std::vector<std::function<void(bool)>> m_Answered;
    bool m_Done = false;
};

} // namespace Shell
