#pragma once
// The advertising logic in front of the SDK (AdSdk) and its consent module (ConsentService):
// the consent flow, the SDK's start-up, one loaded advertisement per format, showing, the
// showing flags, reloads after a close, the app-open advertisement's 4-hour expiry, the
// "noads" purchase, the rewarded video's loading panel and "not available" pop-up.
// It sits on the kept AdController object; AdController forwards every advertising call here.
// Nothing is requested before consent was answered (or found stored); every SDK event is
// posted to the main thread and does nothing once this component is gone.
#include "platform/scene/GameObject.h"
#include "shell/ads/AdSdk.h"
#include "shell/ads/ConsentService.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace Shell {

class AdsManager : public Platform::Behaviour {
    HH_COMPONENT(AdsManager)
public:
    static AdsManager* instance() { return s_Instance.get(); }
    // The SDK and consent module every AdsManager uses (installed once by the app, or by tests).
    static void SetSdk(std::shared_ptr<AdSdk> sdk, std::shared_ptr<ConsentService> consent);
    static AdSdk* Sdk() { return s_Sdk.get(); }
    static ConsentService* Consent() { return s_Consent.get(); }
    // Real seconds used for the app-open expiry and the interstitial interval (tests replace it).
    static inline std::function<double()> s_Clock;
    static constexpr double kTimeoutSeconds = 4.0 * 3600.0; // TIMEOUT: app-open expiry
    enum class Init { Unknown, False, True };
    static Init isInitialized() { return s_IsInitialized; }
    static void ResetProcessState(); // tests: back to a fresh start
    // The user answered the consent form (or none is needed, or no consent module is
    // installed): the other services wait for this before they do anything.
    static bool ConsentGathered();

    // AdController's forwarding: format and action names as AdController uses them.
    static void Handle(const std::string& format, const std::string& action);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void LoadRewardedAd(); // shows the video as soon as it loaded
    void ShowRewardedAd();
    void LoadBanner(AdFormat format);
    void ShowBanner(AdFormat format);
    void HideBanner(AdFormat format);
    void DestroyBanner(AdFormat format);
    void RequestAppOpen();
    void ShowAppOpenAd();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void ShowPrivacyOptionsForm();
    // The no-ads purchase just landed: banners go at once.
    void OnNoAdsBought();

    int interstitialsShown = 0; // this run (the run report's "services" entry)
    int rewardedShown = 0;
    bool isInterstitialIsShowing = false;
    bool isRewardAdIsShowing = false;
    bool IsLoaded(AdFormat f) const;
    bool CanRequestAds() const;
    bool loadingPanelShown() const;
    bool notAvailableShown() const;
    void CloseNotAvailablePopUp();

private:
    void GatherConsent();
    void InitializeSdk();
    void OnInitialized(const AdapterStatus& status);
    void Load(AdFormat format, AdRequest request);
    void OnLoaded(AdFormat format, std::shared_ptr<LoadedAd> ad, std::optional<std::string> error);
    void RegisterEvents(AdFormat format, const std::shared_ptr<LoadedAd>& ad);
    void DestroyAd(AdFormat format);
    void After(double seconds, std::function<void()> action);
    void SetLoadingPanel(bool shown);
    void ShowNotAvailable();
    void BuildPanels();
    bool Kept() const;
    double Now() const;
    // Posts `reaction` to the main thread, dropped if this manager is gone by then.
    std::function<void()> OnMain(std::function<void(AdsManager&)> reaction);

    std::map<AdFormat, std::shared_ptr<LoadedAd>> m_Ads;
    std::map<AdFormat, bool> m_Loading;       // a request of that format is in flight
    std::map<AdFormat, bool> m_PendingBannerShow; // shown as soon as its load lands
    double m_AppOpenExpireTime = 0.0;         // _expireTime, real seconds
    std::optional<double> m_LastInterstitial; // real seconds of the last interstitial shown
    std::vector<std::pair<double, std::function<void()>>> m_Timers; // real-time schedule
    Platform::Ref<Platform::GameObject> m_Canvas;
    Platform::Ref<Platform::GameObject> adLoadingPanel;
    Platform::Ref<Platform::GameObject> rewardVideoNotAvailablePopUp;
    bool m_ConsentAsked = false;

    static inline Platform::Ref<AdsManager> s_Instance;
    static inline std::shared_ptr<AdSdk> s_Sdk;
    static inline std::shared_ptr<ConsentService> s_Consent;
    static inline Init s_IsInitialized = Init::Unknown;
};

} // namespace Shell
