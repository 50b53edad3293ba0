#pragma once
// The on-screen stand-in for a full-screen advertisement: a canvas over everything saying
// "TEST ADVERTISEMENT", a countdown on real time and a close control. While it is open the game
// is frozen (as the device pauses the game behind a real advertisement). A rewarded panel
// earns its reward only when its countdown ran out before it is closed; closing it early earns
// nothing. The panel survives scene changes and destroys itself when closed.
#include "platform/scene/GameObject.h"

#include <functional>

namespace Platform {
class Text;
}

namespace Shell {

class TestAdPanel : public Platform::Behaviour {
    HH_COMPONENT(TestAdPanel)
public:
    enum class Kind { Interstitial, Rewarded, AppOpen, RewardedInterstitial };

    // Builds and opens a panel. `onClosed(watchedToEnd)` runs when it closes; a rewarded kind
    // counts `seconds` of real time down first, the others may be closed at once.
    static TestAdPanel* Open(Kind kind, float seconds, std::function<void(bool watchedToEnd)> onClosed);
    // The open panel of that kind, or null; AnyOpen: whether any is on screen.
    static TestAdPanel* Current(Kind kind);
    static bool AnyOpen();

    void Close();
    Kind kind() const { return m_Kind; }
    float remaining() const { return m_Remaining; }
    bool watchedToEnd() const { return m_Remaining <= 0.f; }

    void Update() override;
    void OnDestroy() override;

private:
    void RefreshCountdown();

    Kind m_Kind = Kind::Interstitial;
    float m_Remaining = 0.f; // real seconds until the reward is earned
    std::function<void(bool)> m_OnClosed;
    Platform::Ref<Platform::Text> m_Countdown;
    bool m_Closed = false;
};

} // namespace Shell
