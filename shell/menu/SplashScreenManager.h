#pragma once
// Decides whether the menu's splash screen plays: only on the first visit of the menu in a run
// (until the player has pressed play once) and only when the scene does not disable it.
// Otherwise the splash is skipped at once and the main panels enter without waiting.
//
// The splash's own animation ends with an event calling OnSplashFinished on this component's
// object, which brings in the main panels.
#include "platform/scene/GameObject.h"

namespace Platform {
class Animator;
}

namespace HollowHouse {

class SplashScreenManager : public Platform::Behaviour {
    HH_COMPONENT(SplashScreenManager)
public:
    static constexpr const char* kSplashOutState = "Splash Out";
    static constexpr const char* kPanelsInState = "Panel In";

    // Process-wide: set once the player has pressed play; false at program start.
    static inline bool splashScreenHasShown = false;

    void Start() override;
    // End of the splash animation (animation event), or at once when the splash is skipped.
    void OnSplashFinished();

    // The splash plays in this visit (decided before the first frame).
    bool splashPlaying() const { return m_Playing; }

private:
    Platform::Ref<Platform::GameObject> splashScreen;
    Platform::Ref<Platform::GameObject> mainPanels;
    Platform::Ref<Platform::GameObject> homePanel;
    Platform::Ref<Platform::Animator> splashScreenAnimator;
    Platform::Ref<Platform::Animator> mainPanelsAnimator;
    Platform::Ref<Platform::Animator> homePanelAnimator;
    bool disableSplashScreen = false;
    bool m_Playing = false;
    bool m_PanelsShown = false;
};

} // namespace HollowHouse
