/*
 * Switches the main menu between its panels and starts what the menu leads to: the game, quitting,
 * the store pages and the promotion panel. Start shows the first panel; later switches go through
 * PanelAnim, which moves currentPanelIndex and then plays the fades, the brush strokes and the
 * blur. The promotion panel runs on a delayed call of its own, which asks HomeIsClear and tries
 * again until the home panel is uncovered. The static instance and startPromotionShown are shared
 * with the cross-promotion card, which asks HomeIsClear in the same way.
 */
#include "shell/menu/MainPanelManager.h"

#include "framework/core/AdController.h"
#include "game/loading/Loading.h"
#include "platform/animation/Animator.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/settings/SettingsStore.h"
#include "platform/scene/Find.h"
#include "platform/scene/Lifecycle.h"
#include "platform/ui/Slider.h"
#include "shell/ads/AdsManager.h"
#include "shell/ads/ConsentDialog.h"
#include "shell/menu/BrightnessCalibration.h"
#include "shell/menu/MenuBlur.h"
#include "shell/menu/MenuBrushSplash.h"
#include "shell/menu/ShellLinks.h"
#include "shell/menu/SplashScreenManager.h"

namespace HollowHouse {

using namespace Platform;

HH_REGISTER_COMPONENT(MainPanelManager, Platform::Behaviour)
void MainPanelManager::RegisterType(Platform::TypeBuilder<MainPanelManager>& t)
{
    t.Field("loadingCanvas", &MainPanelManager::loadingCanvas);
    t.Field("crossPromotionPanel", &MainPanelManager::crossPromotionPanel);
    t.Field("panels", &MainPanelManager::panels);
    t.Field("homeBlurManager", &MainPanelManager::homeBlurManager);
    t.Field("currentPanelIndex", &MainPanelManager::currentPanelIndex).Unbounded("an index checked against the panels");
    t.Field("enableBrushAnimation", &MainPanelManager::enableBrushAnimation);
    t.Field("enableHomeBlur", &MainPanelManager::enableHomeBlur);
    t.Field("panelFadeIn", &MainPanelManager::panelFadeIn);
    t.Field("panelFadeOut", &MainPanelManager::panelFadeOut);
    t.Field("sensitivitySlider", &MainPanelManager::sensitivitySlider);
    t.Field("AimSlider", &MainPanelManager::AimSlider);
    t.Method("ValueChangeCheck", &MainPanelManager::ValueChangeCheck);
    t.Method("ValueChangeCheckAim", &MainPanelManager::ValueChangeCheckAim);
    t.Method("OnContinue", &MainPanelManager::OnContinue);
    t.Method("ExitGame", &MainPanelManager::ExitGame);
    t.Method("NextPage", &MainPanelManager::NextPage);
    t.Method("PrevPage", &MainPanelManager::PrevPage);
    t.Method("OpenFirstTab", &MainPanelManager::OpenFirstTab);
    t.Method("ShowStartAds", &MainPanelManager::ShowStartAds);
    t.Method("HideStartAds", &MainPanelManager::HideStartAds);
    t.Method("ShowStartAdsWIthDelay", &MainPanelManager::ShowStartAdsWIthDelay);
    t.Method("ShowBannerAd", &MainPanelManager::ShowBannerAd);
    t.Method("DownloadNowGame", &MainPanelManager::DownloadNowGame);
    t.Method("DownloadSecondGame", &MainPanelManager::DownloadSecondGame);
    t.Method("SubscribeBtnClick", &MainPanelManager::SubscribeBtnClick);
    t.Method("UpdateCoins", &MainPanelManager::UpdateCoins);
    // One method without arguments for each index. The index is captured by value, so "PanelAnim5"
    // calls PanelAnim(5); with only five panels in the list, that call is turned away there.
    for (int i = 0; i < 8; ++i)
        t.Method("PanelAnim" + std::to_string(i), std::function<void(MainPanelManager&)>([i](MainPanelManager& m) { m.PanelAnim(i); }));
    for (int i = 0; i < 4; ++i)
        t.Method("PurchaseItem" + std::to_string(i), std::function<void(MainPanelManager&)>([i](MainPanelManager& m) { m.PurchaseItem(i); }));
}

void MainPanelManager::Awake()
{
    s_Instance = this;
    Shell::ConsentDialog::SetOverMenu(true);
}

void MainPanelManager::OnDestroy()
{
    // Only the registered manager clears the shared state. If another menu has already taken
    // s_Instance, destroying this one must leave the pointer and the consent dialog's setting
    // alone; the banner is hidden in both cases.
    if (s_Instance.get() == this) {
        s_Instance = nullptr;
        Shell::ConsentDialog::SetOverMenu(false);
    }
    // The menu's banner does not follow the player into the house.
    if (Ordvane::AdController* ads = Ordvane::AdController::instance())
        ads->HideBannerAd();
}

void MainPanelManager::Start()
{
    // A game left paused must not freeze the menu's animations and timers.
    Time::setTimeScale(1.f);
    Invoke("ShowBannerAd", kBannerDelay);

    // On a first run the defaults are written, so both keys exist from here on; a value already
    // stored is left as it is.
    if (!SettingsStore::HasKey(kSensitivityKey))
        SettingsStore::SetFloat(kSensitivityKey, kDefaultSensitivity);
    if (!SettingsStore::HasKey(kAimKey))
        SettingsStore::SetFloat(kAimKey, kDefaultAim);
    // Without notifying: showing a stored value must not write it back clamped to the range.
    if (sensitivitySlider)
        sensitivitySlider->setValueWithoutNotify(SettingsStore::GetFloat(kSensitivityKey, kDefaultSensitivity));
    if (AimSlider)
        AimSlider->setValueWithoutNotify(SettingsStore::GetFloat(kAimKey, kDefaultAim));

    // An index outside the list gives a null panel, which AnimatorOf passes on as a null animator,
    // so a bad value from the scene plays no fade and does no harm.
    currentPanel = panel(currentPanelIndex);
    if (Animator* a = AnimatorOf(currentPanel.get()))
        a->Play(panelFadeIn, -1, 0.f);
    if (enableHomeBlur && homeBlurManager)
        homeBlurManager->BlurIn();
}

// Null for an index outside the list and for an empty entry alike, so callers test the pointer and
// need no range check of their own.
GameObject* MainPanelManager::panel(int index) const
{
    if (index < 0 || index >= panelCount())
        return nullptr;
    return panels[static_cast<size_t>(index)].get();
}

Animator* MainPanelManager::AnimatorOf(GameObject* go) { return go ? go->GetComponent<Animator>() : nullptr; }

MenuBrushSplash* MainPanelManager::BrushOf(GameObject* go) { return go ? go->GetComponentInChildren<MenuBrushSplash>(true) : nullptr; }

void MainPanelManager::ShowBannerAd()
{
    if (Ordvane::AdController* ads = Ordvane::AdController::instance())
        ads->ShowBannerAd();
}

// Called for each slider step and only sets the value in the store; the Save in PanelAnim writes
// it when the panel is left.
void MainPanelManager::ValueChangeCheck()
{
    if (!sensitivitySlider)
        return;
    const float v = sensitivitySlider->value();
    Log::Messagef("{}", v);
    SettingsStore::SetFloat(kSensitivityKey, v);
}

void MainPanelManager::ValueChangeCheckAim()
{
    if (!AimSlider)
        return;
    const float v = AimSlider->value();
    Log::Messagef("{}", v);
    SettingsStore::SetFloat(kAimKey, v);
}

void MainPanelManager::OnContinue()
{
    SplashScreenManager::splashScreenHasShown = true;
    // The overlay goes up before the load is requested. While it is active HomeIsClear is false,
    // so no promotion opens over a menu that is about to go.
    if (loadingCanvas)
        loadingCanvas->SetActive(true);
    Loading::LoadThrough(kGameScene);
}

void MainPanelManager::ExitGame() { Engine::Quit(); }

void MainPanelManager::PanelAnim(int newPanel)
{
    // The control of the panel on screen, or of a panel the list does not have, does nothing.
    if (newPanel == currentPanelIndex || newPanel < 0 || newPanel >= panelCount())
        return;
    // The panel being left is looked up before the index moves. In the other order both pointers
    // would name the new panel, and the old one would never fade out.
    currentPanel = panel(currentPanelIndex);
    currentPanelIndex = newPanel;
    nextPanel = panel(newPanel);
    // The panel leaving is closed: what was changed on it (sliders, toggles, bindings) is
    // written now, once, rather than on every step of a drag.
    SettingsStore::Save();

    // The names are compared exactly with the panel object's name and affect only the log.
    const std::string name = nextPanel ? nextPanel->name() : std::string();
    Log::Message("Panel in " + name); // a panel switch is an ordinary action, not an error
    if (name == "Settings" || name == "Play Story" || name == "Help" || name == "Exit Game")
        Log::Message("Ad At " + name);

    // Either panel may lack an animator; it then plays no fade while the other still does. No
    // panel is activated or deactivated here, so what is seen rests on these two states.
    currentPanelAnimator = AnimatorOf(currentPanel.get());
    nextPanelAnimator = AnimatorOf(nextPanel.get());
    if (currentPanelAnimator)
        currentPanelAnimator->Play(panelFadeOut, -1, 0.f);
    if (nextPanelAnimator)
        nextPanelAnimator->Play(panelFadeIn, -1, 0.f);

    if (enableBrushAnimation) {
        currentBrush = BrushOf(currentPanel.get());
        nextBrush = BrushOf(nextPanel.get());
        // Going from panel 0 to panel 2, the stroke of 0 splashes out and that of 2 splashes in; a
        // panel without a stroke is passed over.
        if (currentBrush && currentBrush->HasAnimator())
            currentBrush->SplashOut();
        if (nextBrush && nextBrush->HasAnimator())
            nextBrush->SplashIn();
    }
    if (enableHomeBlur && homeBlurManager) {
        // currentPanelIndex already holds the new panel here, so going from 0 to 2 blurs out and
        // coming back from 2 to 0 blurs in.
        if (currentPanelIndex == 0)
            homeBlurManager->BlurIn();
        else
            homeBlurManager->BlurOut();
    }
}

void MainPanelManager::NextPage()
{
    // Stops at the last panel and does not wrap: with five panels and index 4, 4 + 1 < 5 is false
    // and nothing happens.
    if (currentPanelIndex + 1 < panelCount())
        PanelAnim(currentPanelIndex + 1);
}

void MainPanelManager::PrevPage()
{
    if (currentPanelIndex > 0)
        PanelAnim(currentPanelIndex - 1);
}

// Replays the entry of whichever panel is current without moving the index. With currentPanelIndex
// at 2, panel 2 fades in again and the blur stays as it is.
void MainPanelManager::OpenFirstTab()
{
    currentPanel = panel(currentPanelIndex);
    if (Animator* a = AnimatorOf(currentPanel.get()))
        a->Play(panelFadeIn, -1, 0.f);
    if (enableHomeBlur && homeBlurManager && currentPanelIndex == 0)
        homeBlurManager->BlurIn();
}

void MainPanelManager::ShowStartAds()
{
    m_StartPromotionPending = true;
    Invoke("ShowStartAdsWIthDelay", kStartAdsDelay);
}

// Runs as the delayed call of ShowStartAds and also when a control asks for the panel.
// m_StartPromotionPending tells the two apart, and only the first kind is held to one showing a
// run.
void MainPanelManager::ShowStartAdsWIthDelay()
{
    // Never over the consent question, the splash or the picture calibration, nor over another
    // page: the panel waits for the home panel to be clear.
    if (!HomeIsClear()) {
        // The pending flag is left set, so the retry still counts as the start-up promotion. It
        // checks everything afresh, since the home panel may have been covered again meanwhile.
        Invoke("ShowStartAdsWIthDelay", kStartAdsRetry);
        return;
    }
    // Read and cleared before the early return below, so that a later request from a control is
    // not taken for the start-up one and refused.
    const bool byItself = m_StartPromotionPending;
    m_StartPromotionPending = false;
    if (byItself) {
        // One promotion a run shows by itself: after the card, the start-up panel stays away,
        // and after the panel the card that waits for the home panel is withdrawn.
        if (startPromotionShown)
            return;
        startPromotionShown = true;
        // Finds the card by the name ShowCrossPromotionCard gives its root; the two strings must
        // stay the same.
        if (GameObject* card = GameObject::Find("CrossPromotionCard"))
            Platform::Destroy(card);
    }
    if (crossPromotionPanel)
        crossPromotionPanel->SetActive(true);
}

bool MainPanelManager::HomeIsClear() const
{
    if (currentPanelIndex != 0)
        return false;
    // Only a home panel that exists and is hidden counts as covered; an empty first entry does not
    // block promotions.
    if (GameObject* home = panel(0); home && !home->activeInHierarchy())
        return false; // the splash still plays: the panels are not shown yet
    if (loadingCanvas && loadingCanvas->activeSelf())
        return false;
    if (!Shell::AdsManager::ConsentGathered() || Shell::ConsentDialog::Current())
        return false;
    if (crossPromotionPanel && crossPromotionPanel->activeSelf())
        return false;
    // The scene is searched once, at the first call that gets this far, and a search that finds
    // nothing is remembered too, because the card asks every frame. The calibration must therefore
    // exist by then to be taken into account.
    if (!m_CalibrationLooked) {
        m_CalibrationLooked = true;
        m_Calibration = FindObjectOfType<BrightnessCalibration>();
    }
    return !(m_Calibration && m_Calibration->IsShowing());
}

void MainPanelManager::HideStartAds()
{
    // Cancels the first delayed call and any retry, as both are invoked under this name; otherwise
    // a pending one could open the panel again after it was closed.
    CancelInvoke("ShowStartAdsWIthDelay");
    if (crossPromotionPanel)
        crossPromotionPanel->SetActive(false);
}

void MainPanelManager::PurchaseItem(int i) { Log::Message("Purchase item " + std::to_string(i)); }

// The name goes into the event as it stands: a game called "Maze" is counted as "Maze_Clicked", so
// renaming a game in ShellLinks also changes its event.
void MainPanelManager::OpenPromoted(const std::string& name, const std::string& url)
{
    Ordvane::AdController::LogAnalyticsEvent(name + "_Clicked");
    UrlOpener::OpenUrl(url);
}

void MainPanelManager::DownloadNowGame()
{
    const PromotedGame& g = ShellLinks::Get().firstGame;
    OpenPromoted(g.name, g.url);
}

void MainPanelManager::DownloadSecondGame()
{
    const PromotedGame& g = ShellLinks::Get().secondGame;
    OpenPromoted(g.name, g.url);
}

void MainPanelManager::SubscribeBtnClick()
{
    Ordvane::AdController::LogAnalyticsEvent("Subscribe_Clicked");
    UrlOpener::OpenUrl(ShellLinks::Get().channelUrl);
}

} // namespace HollowHouse
