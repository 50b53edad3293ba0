#include "shell/menu/SplashScreenManager.h"

#include "framework/core/GameOptions.h"
#include "platform/animation/Animator.h"
#include "platform/app/RunReport.h"
#include "shell/menu/MainPanelManager.h"

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(SplashScreenManager, Platform::Behaviour)
void SplashScreenManager::RegisterType(Platform::TypeBuilder<SplashScreenManager>& t)
{
    t.Field("splashScreen", &SplashScreenManager::splashScreen);
    t.Field("mainPanels", &SplashScreenManager::mainPanels);
    t.Field("homePanel", &SplashScreenManager::homePanel);
    t.Field("splashScreenAnimator", &SplashScreenManager::splashScreenAnimator);
    t.Field("mainPanelsAnimator", &SplashScreenManager::mainPanelsAnimator);
    t.Field("homePanelAnimator", &SplashScreenManager::homePanelAnimator);
    t.Field("disableSplashScreen", &SplashScreenManager::disableSplashScreen);
    t.Method("OnSplashFinished", &SplashScreenManager::OnSplashFinished);
}

void SplashScreenManager::Start()
{
    // --skip-intro goes straight to the menu, past its splash too.
    const bool disabled = disableSplashScreen || splashScreenHasShown || Ordvane::GameOptions::Current().skipIntro;
    if (splashScreen)
        splashScreen->SetActive(true);
    // The run report tells whether the last menu visit played its splash.
    RunReport::SetGameField("menuSplash", [played = !disabled] { return nlohmann::json(played); });
    if (!disabled) {
        m_Playing = true;
        return; // the splash animation runs and calls OnSplashFinished at its end
    }
    // Straight to its end: nothing of the splash shows on a return from the game.
    if (splashScreenAnimator)
        splashScreenAnimator->Play(kSplashOutState, -1, 1.f);
    OnSplashFinished();
}

void SplashScreenManager::OnSplashFinished()
{
    if (m_PanelsShown)
        return;
    m_PanelsShown = true;
    if (mainPanels)
        mainPanels->SetActive(true);
    if (mainPanelsAnimator)
        mainPanelsAnimator->Play(kPanelsInState, -1, 0.f);
    // The cross-promotion greets the player once, after the first splash of the run.
    if (m_Playing)
        if (MainPanelManager* menu = MainPanelManager::instance())
            menu->ShowStartAds();
}

} // namespace HollowHouse
