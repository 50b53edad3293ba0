#pragma once
// The persistent front of the application's services: advertisements, analytics, rating,
// sharing and the cross-promotion. Gameplay calls this facade; the shell (shell/) installs the
// services behind it. Every operation does nothing when its service is missing, so the game
// runs unchanged without them (tests, headless runs). The object survives scene changes and,
// 5 s after it starts, opens the scene of build index 1.
#include "platform/scene/GameObject.h"

#include <functional>
#include <map>
#include <string>

namespace Ordvane {

// What the shell provides behind the facade. Each hook may be left empty.
struct AdServices {
    // Advertisements by format: "interstitial", "rewarded", "banner", "medium_banner",
    // "adaptive_banner", "top_right_banner", "collapsible_banner", "app_open",
    // "rewarded_interstitial"; actions "load", "show", "hide", "destroy".
    std::function<void(const std::string& format, const std::string& action)> ads;
    std::function<void(const std::string& eventName)> analytics;
    std::function<void()> checkRate;
    std::function<void()> crossPromotion;
    std::function<void()> moreGames;
    // Sharing: kind "text", "screenshot", "text_url", "text_url_whatsapp" or "url".
    std::function<void(const std::string& kind, const std::string& text, const std::string& url)> share;
};

class AdController : public Platform::Behaviour {
    HH_COMPONENT(AdController)
public:
    static AdController* instance() { return s_Instance.get(); }
    static void SetServices(AdServices services);
    static const AdServices& Services();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadInterstitialAd() { Ads("interstitial", "load"); }
    void ShowInterstitialAd() { Ads("interstitial", "show"); }
    void LoadRewardlAd() { Ads("rewarded", "load"); }
    // Both remember the kind of reward asked for; kind 1 is the extra day.
    void ShowRewardAd(int count);
    void LoadAndShowRewardAd(int count);
    void LoadBannerAd() { Ads("banner", "load"); }
    void ShowBannerAd() { Ads("banner", "show"); }
    void HideBannerAd() { Ads("banner", "hide"); }
    void DestroyBannerAd() { Ads("banner", "destroy"); }
    void LoadMediumBannerAd() { Ads("medium_banner", "load"); }
    void ShowMediumBannerAd() { Ads("medium_banner", "show"); }
    void HideMediumBannerAd() { Ads("medium_banner", "hide"); }
    void DestroyMediumBannerAd() { Ads("medium_banner", "destroy"); }
    void ShowTopRightBannerAd() { Ads("top_right_banner", "show"); }
    void HideTopRightBannerAd() { Ads("top_right_banner", "hide"); }
    void ShowAdaptiveBanner() { Ads("adaptive_banner", "load"); }
    void LoadAdaptiveBannerAd() { Ads("adaptive_banner", "load"); }
    void HideAdaptiveBanner() { Ads("adaptive_banner", "hide"); }
    void HideAdaptiveBannerAd() { Ads("adaptive_banner", "hide"); }
    void DestroyAdaptiveBannerAd() { Ads("adaptive_banner", "destroy"); }
    void LoadCollapsibleBannerAd() { Ads("collapsible_banner", "load"); }
    void RequestAppOpen() { Ads("app_open", "load"); }
    void ShowAppOpenAd() { Ads("app_open", "show"); }
    void ShowAppOpen() { Ads("app_open", "show"); }
    void LoadRewardedInterstitialAd() { Ads("rewarded_interstitial", "load"); }
    void ShowRewardedInterstitialAd() { Ads("rewarded_interstitial", "show"); }

    // Logs an analytics event when the analytics service exists.
    static void LogAnalyticsEvent(const std::string& message);
    void CheckRateGame();
    void ShowCrossPromotionAd();
    void MoreGames();
    void ShareText(const std::string& text) { ShareVia("text", text, ""); }
    void ShareScreenshot() { ShareVia("screenshot", "", ""); }
    void ShareTextAndURL(const std::string& text, const std::string& url) { ShareVia("text_url", text, url); }
    void ShareTextAndURLToWhatsApp(const std::string& text, const std::string& url) { ShareVia("text_url_whatsapp", text, url); }
    void ShareURL(const std::string& url) { ShareVia("url", "", url); }

    // The unit identifier of a format ("interstitial", ...): the "test" set when useTestAds,
    // else the set of this platform ("android"; "ios" on that platform). Empty when unset.
    std::string UnitId(const std::string& format) const;

    int rewardType = 0;                     // kind of reward of the last rewarded request
    int extraDayRewardKind = 1;             // the kind the extra day asks for (shell.json "ads.rewardType")
    static inline bool crossPromotionShown = false;
    std::string gameTitle = "Hollow House";
    bool isPortraitGame = false;
    std::string moreGamesUrl;               // http(s) only; opened by the shell
    bool useTestAds = true;
    // Unit identifiers by set ("android", "ios", "test") and format; the shell fills them from
    // content/shell.json and the settings store before the first request.
    std::map<std::string, std::map<std::string, std::string>> adUnits;

private:
    void Ads(const char* format, const char* action);
    void ShareVia(const char* kind, const std::string& text, const std::string& url);
    void OpenFirstScene();

    float m_FirstSceneDelay = 5.f; // seconds before build index 1 opens
    static inline Platform::Ref<AdController> s_Instance;
};

} // namespace Ordvane
