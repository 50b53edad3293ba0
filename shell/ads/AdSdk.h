#pragma once
// What the advertising logic (AdsManager) asks of an advertising SDK. A real SDK's binding or
// the local stand-in (LocalAdSdk) implements it. Loads and events are asynchronous and may be
// raised on any thread; the caller posts its reactions to the main thread (MainThread).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Shell {

enum class AdFormat {
    AppOpen,
    Interstitial,
    RewardedInterstitial,
    Banner,
    MediumBanner,
    AdaptiveBanner,
    TopRightBanner,
    CollapsibleBanner,
    Rewarded,
    Native,
};

// The names used by the settings (shell.json "ads.units", settings keys "adUnit.<set>.<name>")
// and by AdController's forwarding: "app_open", "interstitial", "rewarded_interstitial",
// "banner", "medium_banner", "adaptive_banner", "top_right_banner", "collapsible_banner",
// "rewarded", "native".
const char* AdFormatName(AdFormat format);
std::optional<AdFormat> AdFormatFromName(const std::string& name);
bool IsFullScreen(AdFormat format);

enum class AdPosition { Top, TopRight, Bottom, BottomLeft };

struct AdSize {
    int width = 320; // dp; 0 = full width (adaptive)
    int height = 50;
    static AdSize StandardBanner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize FullWidthAdaptive() { return {0, 60}; }
};

struct AdRequest {
    std::map<std::string, std::string> extras; // e.g. "collapsible" = "bottom"
    bool nonPersonalized = false;               // the user declined personalised advertising
    AdPosition position = AdPosition::Top;      // banners only
    AdSize size;                                // banners only
};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

// One loaded advertisement. Events may fire on any thread and only after the setter ran.
class LoadedAd {
public:
    virtual ~LoadedAd() = default;
    virtual AdFormat format() const = 0;
    virtual bool CanShow() const = 0;
    // Full-screen formats open their content; banners become visible. `onReward` runs when a
    // rewarded format earned its reward (before the close event).
    virtual void Show(std::function<void(const AdReward&)> onReward = {}) = 0;
    virtual void Hide() = 0;    // banners: invisible, kept
    virtual void Destroy() = 0; // releases the view; no event fires afterwards

    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void(const std::string& error)> onFailedToOpen;
    std::function<void(long long valueMicros, const std::string& currency)> onPaid;
    std::function<void()> onImpression;
    std::function<void()> onClicked;
};

// Adapter name -> state text, as the SDK's initialization reports it; nothing when it reported
// no status at all.
using AdapterStatus = std::optional<std::map<std::string, std::string>>;

class AdSdk {
public:
    virtual ~AdSdk() = default;
    virtual void SetRaiseEventsOnMainThread(bool onMainThread) = 0;
    virtual void Initialize(std::function<void(AdapterStatus)> done) = 0;
    virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
    // Exactly one of ad and error is set in the normal case; both empty is the SDK's
    // "unexpected" case the caller must still handle.
    using LoadDone = std::function<void(std::shared_ptr<LoadedAd> ad, std::optional<std::string> error)>;
    virtual void Load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadDone done) = 0;
    // Main thread, once per frame with real seconds: the stand-in completes its due loads here.
    virtual void Update(float realSeconds) { (void)realSeconds; }
};

} // namespace Shell
