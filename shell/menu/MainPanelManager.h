#pragma once
// Drives the main menu: one panel on screen at a time (index 0 is home) with animated fades,
// brush splashes and a background blur; the two look-sensitivity sliders ("senX", "aimS");
// play, quit, the promoted games' store pages, the video channel and the cross-promotion panel.
//
// Controls call these by name. Panel switches take no argument, so "PanelAnim0".."PanelAnim7"
// switch to that index, and "PurchaseItem0".."PurchaseItem3" log a purchase of that number.
#include "platform/scene/GameObject.h"

#include <string>
#include <vector>

namespace Platform {
class Animator;
class Slider;
} // namespace Platform

namespace HollowHouse {

class BrightnessCalibration;
class MenuBlur;
class MenuBrushSplash;

class MainPanelManager : public Platform::Behaviour {
    HH_COMPONENT(MainPanelManager)
public:
    static constexpr const char* kSensitivityKey = "senX";
    static constexpr const char* kAimKey = "aimS";
    static constexpr float kDefaultSensitivity = 3.f;
    static constexpr float kDefaultAim = 1.f;
    static constexpr const char* kGameScene = "InGame";
    static constexpr float kBannerDelay = 1.f;      // seconds after the menu starts
    static constexpr float kStartAdsDelay = 2.f;    // seconds before the cross-promotion shows
    static constexpr float kStartAdsRetry = 0.5f;   // seconds between checks while the home panel is covered

    // Set on creation; null once the menu is gone.
    static MainPanelManager* instance() { return s_Instance.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ValueChangeCheck();
    void ValueChangeCheckAim();
    // Starts the game: through the loading scene to the gameplay scene.
    void OnContinue();
    void ExitGame();
    // Switches to the panel of that index; the current index or one outside the list does nothing.
    void PanelAnim(int newPanel);
    void NextPage();
    void PrevPage();
    void OpenFirstTab();
    // Shows the cross-promotion panel kStartAdsDelay seconds later, or as soon after as the
    // home panel is clear (HomeIsClear): the run's one promotion that shows by itself, so not
    // when the cross-promotion card has already been on screen (startPromotionShown).
    void ShowStartAds();
    // True once this run's promotion has shown by itself: the start-up panel, or the
    // cross-promotion card. The other one then stays away (MORE GAMES still opens the panel).
    static inline bool startPromotionShown = false;
    void HideStartAds();
    void PurchaseItem(int i);
    void DownloadNowGame();
    void DownloadSecondGame();
    void SubscribeBtnClick();
    // True when no reward is pending; grants nothing.
    bool CallBackWatchVideo() const { return rewardType.empty(); }
    void UpdateCoins() {}

    // True while the home panel is on screen with nothing in front of it: the splash is over,
    // the consent question is answered, the picture calibration and the loading overlay are
    // closed, and so is the menu's own promotion panel. Promotions wait for it, so they never
    // cover a settings page, a question or each other.
    bool HomeIsClear() const;

    int currentPanelIndex = 0;
    std::string rewardType;
    Platform::GameObject* panel(int index) const;
    int panelCount() const { return static_cast<int>(panels.size()); }

private:
    void ShowBannerAd();
    void ShowStartAdsWIthDelay();
    void OpenPromoted(const std::string& name, const std::string& url);
    static Platform::Animator* AnimatorOf(Platform::GameObject* go);
    static MenuBrushSplash* BrushOf(Platform::GameObject* go);

    Platform::Ref<Platform::GameObject> loadingCanvas;
    Platform::Ref<Platform::GameObject> crossPromotionPanel;
    std::vector<Platform::Ref<Platform::GameObject>> panels;
    Platform::Ref<MenuBlur> homeBlurManager;
    bool enableBrushAnimation = true;
    bool enableHomeBlur = true;
    std::string panelFadeIn = "Panel In";
    std::string panelFadeOut = "Panel Out";
    Platform::Ref<Platform::Slider> sensitivitySlider;
    Platform::Ref<Platform::Slider> AimSlider;

    Platform::Ref<Platform::GameObject> currentPanel, nextPanel;
    Platform::Ref<Platform::Animator> currentPanelAnimator, nextPanelAnimator;
    Platform::Ref<MenuBrushSplash> currentBrush, nextBrush;

    mutable Platform::Ref<BrightnessCalibration> m_Calibration; // found on first use
    mutable bool m_CalibrationLooked = false;
    bool m_StartPromotionPending = false; // ShowStartAds asked, the panel not shown yet

    static inline Platform::Ref<MainPanelManager> s_Instance;
};

} // namespace HollowHouse
