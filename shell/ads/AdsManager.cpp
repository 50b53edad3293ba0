/*
 * Runs the game's advertising: consent first, then the SDK's start, then loading and showing each
 * format, with two panels for rewarded videos. Requests by name enter through Handle; loads go out
 * through Load and come back through OnLoaded, which stores the advertisement and wires its
 * events. SDK and consent callbacks only post work to MainThread, and Update pumps that queue and
 * runs the due timers. The SDK, the consent service and the initialization state are static, so
 * they outlive a single manager; callbacks therefore hold a Ref and check it before they touch
 * one.
 */
#include "shell/ads/AdsManager.h"

#include "framework/core/AdController.h"
#include "platform/app/RunReport.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/Lifecycle.h"
#include "platform/settings/SettingsStore.h"
#include "shell/ads/CallBacksController.h"
#include "shell/notifications/LocalNotifications.h"
#include "shell/rate/RateScript.h"
#include "shell/share/ShareManager.h"
#include "shell/remote/RemoteServicesManager.h"
#include "shell/services/MainThread.h"
#include "framework/ui/menu/MenuFocus.h"
#include "shell/services/PanelKit.h"
#include "shell/services/ShellConfig.h"

namespace Shell {

using namespace Platform;
using Ordvane::AdController;

HH_REGISTER_COMPONENT(AdsManager, Platform::Behaviour)
void AdsManager::RegisterType(Platform::TypeBuilder<AdsManager>& t)
{
    t.Method("ShowPrivacyOptionsForm", &AdsManager::ShowPrivacyOptionsForm);
    t.Method("CloseNotAvailablePopUp", &AdsManager::CloseNotAvailablePopUp);
}

namespace {
// Only the exact text "true" counts as bought; a missing entry reads as empty and leaves
// advertisements on.
bool NoAds() { return SettingsStore::GetString("noads", "") == "true"; }

void PauseAudio() { AudioListener::setPause(true); }
void ResumeAudio() { AudioListener::setPause(false); }

// How long after one interstitial the next may show (remote "interstitialIntervalSeconds").
double InterstitialInterval() { return RemoteServicesManager::Number("interstitialIntervalSeconds", 90.0); }
} // namespace

// Both have to be set before Start runs: with either one null, Start logs a warning and never asks
// for consent.
void AdsManager::SetSdk(std::shared_ptr<AdSdk> sdk, std::shared_ptr<ConsentService> consent)
{
    s_Sdk = std::move(sdk);
    s_Consent = std::move(consent);
}

// Returns the static state to that of a fresh process, but keeps the SDK and the consent service.
// Clearing the queue stops reactions posted earlier from reaching a later manager.
void AdsManager::ResetProcessState()
{
    s_IsInitialized = Init::Unknown;
    s_Clock = nullptr;
    MainThread::Clear();
}

// Timers, the interstitial interval and the app-open expiry all read this clock, so replacing
// s_Clock moves them together.
double AdsManager::Now() const { return s_Clock ? s_Clock() : static_cast<double>(Time::realtimeSinceStartup()); }

bool AdsManager::Kept() const
{
    // A copy on a second AdController object (a scene started directly) goes with that object.
    AdController* ac = AdController::instance();
    // Without any AdController the manager counts as kept, so it can run alone.
    return !ac || ac->gameObject() == gameObject();
}

// Makes an event handler that does nothing but post the reaction. The Ref is resolved when the
// queue runs, not when the event fires, so a reaction whose manager has gone by then is dropped.
// Each firing posts its own copy, which lets the handler fire more than once.
std::function<void()> AdsManager::OnMain(std::function<void(AdsManager&)> reaction)
{
    Ref<AdsManager> self = this;
    return [self, reaction = std::move(reaction)] {
        MainThread::Post([self, reaction] {
            if (AdsManager* m = self.get())
                reaction(*m);
        });
    };
}

// Entry point for requests made by name. An unknown format or action, or the lack of a manager,
// makes the call do nothing.
void AdsManager::Handle(const std::string& format, const std::string& action)
{
    AdsManager* m = instance();
    const std::optional<AdFormat> f = AdFormatFromName(format);
    if (!m || !f)
        return;
    switch (*f) {
    case AdFormat::Interstitial:
        if (action == "load")
            m->LoadInterstitialAd();
        else if (action == "show")
            m->ShowInterstitialAd();
        return;
    case AdFormat::Rewarded:
        if (action == "load")
            m->LoadRewardedAd();
        else if (action == "show")
            m->ShowRewardedAd();
        return;
    case AdFormat::AppOpen:
        if (action == "load")
            m->RequestAppOpen();
        else if (action == "show")
            m->ShowAppOpenAd();
        return;
    case AdFormat::RewardedInterstitial:
        if (action == "load")
            m->LoadRewardedInterstitialAd();
        else if (action == "show")
            m->ShowRewardedInterstitialAd();
        return;
    // All remaining formats take the banner path, Native included; "hide" and "destroy" are
    // understood only here.
    default:
        if (action == "load")
            m->LoadBanner(*f);
        else if (action == "show")
            m->ShowBanner(*f);
        else if (action == "hide")
            m->HideBanner(*f);
        else if (action == "destroy")
            m->DestroyBanner(*f);
        return;
    }
}

// Start-up ------------------------------------------------------------------------------------

void AdsManager::Awake()
{
    // A manager that is not kept never becomes s_Instance, and that is what makes Start and Update
    // return early for it.
    if (!Kept())
        return;
    s_Instance = this;
}

void AdsManager::Start()
{
    if (!Kept() || s_Instance.get() != this)
        return;
    // Done before any request, because GatherConsent reads useTestAds and Load reads the unit ids
    // from the AdController.
    if (AdController* ac = AdController::instance())
        ShellConfig::ApplyAdSettings(*ac);
    BuildPanels();
    // What the services did, for --report (replays check it).
    RunReport::SetGameField("services", [self = Ref<AdsManager>(this)] {
        nlohmann::json j = {{"consent", SettingsStore::GetString("consent", "")}, {"noads", NoAds()}};
        // The report may be written after this manager is gone; its two counters are then left out
        // while the other entries remain.
        if (AdsManager* m = self.get()) {
            j["interstitials_shown"] = m->interstitialsShown;
            j["rewarded_shown"] = m->rewardedShown;
        }
        if (RateScript* r = RateScript::instance())
            j["rate_prompts"] = r->promptsShown;
        j["rate_submitted"] = SettingsStore::GetString("RateSubmitted", "") == "true";
        if (ShareManager* sh = ShareManager::instance())
            j["shares"] = sh->sharesDone;
        j["notifications_scheduled"] = LocalNotifications::Pending().size();
        return j;
    });
    if (!s_Sdk || !s_Consent) {
        Log::Warning("No advertising SDK is installed; advertisements are off");
        return;
    }
    // The handlers still post through MainThread, so their work runs inside Update's pump and not
    // in the middle of an SDK call.
    s_Sdk->SetRaiseEventsOnMainThread(true);
    GatherConsent();
}

// Two asynchronous steps: the information update, then the form if one is required. Either way the
// SDK starts only if the consent service allows requests at the end. A failed update skips the
// form and relies on what the service already knows.
void AdsManager::GatherConsent()
{
    ConsentRequest request;
    request.tagForUnderAgeOfConsent = false;
    AdController* ac = AdController::instance();
    // The debug geography places the test devices; it exists only with test advertisements.
    if (ac && ac->useTestAds) {
        request.debugGeography = ShellConfig::Get().consentDebugGeography;
        request.testDeviceHashedIds = ShellConfig::Get().testDeviceIds;
    }
    m_ConsentAsked = true;
    s_Consent->RequestInfoUpdate(request, [self = Ref<AdsManager>(this)](std::optional<std::string> error) {
        MainThread::Post([self, error] {
            AdsManager* m = self.get();
            if (!m)
                return;
            if (error) {
                Log::Errorf("Consent information update failed: {}", *error);
                // A stored answer still holds: the game goes on with it.
                if (s_Consent->CanRequestAds())
                    m->InitializeSdk();
                return;
            }
            s_Consent->LoadAndShowFormIfRequired([self](std::optional<std::string> formError) {
                MainThread::Post([self, formError] {
                    AdsManager* m2 = self.get();
                    if (!m2)
                        return;
                    if (formError)
                        Log::Errorf("Consent form error: {}", *formError);
                    // Checked after a form error too, since an earlier answer may still allow
                    // requests.
                    if (s_Consent->CanRequestAds())
                        m2->InitializeSdk();
                });
            });
        });
    });
}

// Unknown means not started or failed, False means a start is in progress, True means started.
// Both the consent flow and the privacy form end here, so only a call that finds Unknown goes on.
void AdsManager::InitializeSdk()
{
    if (s_IsInitialized != Init::Unknown)
        return;
    // Set before the SDK is called, so a second call made while the first is under way returns at
    // the check above.
    s_IsInitialized = Init::False;
    Log::Message("Initializing the advertising SDK.");
    s_Sdk->Initialize([self = Ref<AdsManager>(this)](AdapterStatus status) {
        MainThread::Post([self, status] {
            if (AdsManager* m = self.get())
                m->OnInitialized(status);
            else if (s_IsInitialized == Init::False)
                s_IsInitialized = Init::Unknown; // nobody heard it: the next manager starts again
        });
    });
}

void AdsManager::OnInitialized(const AdapterStatus& status)
{
    // No status at all is a failure, while an empty map of adapters still counts as a start. Going
    // back to Unknown lets a later InitializeSdk, for example after the privacy form, try again.
    if (!status) {
        Log::Error("Advertising SDK initialization failed: no status reported");
        s_IsInitialized = Init::Unknown;
        return;
    }
    for (const auto& [name, state] : *status)
        Log::Messagef("Adapter {} is {}", name, state);
    s_IsInitialized = Init::True;
    // Set ahead of the loads below, so they go out with the test devices already known.
    s_Sdk->SetTestDeviceIds(ShellConfig::Get().testDeviceIds);
    LoadInterstitialAd();
    RequestAppOpen();
    // Banners asked for before consent was given left a flag in ShowBanner. A format that is
    // already loading is skipped, because Load would send a second request for it.
    for (auto& [format, pending] : m_PendingBannerShow)
        if (pending && !m_Loading[format])
            LoadBanner(format);
}

bool AdsManager::ConsentGathered()
{
    // With no consent service there is nothing to ask, so this answers true, although
    // CanRequestAds answers false in the same case.
    if (!s_Consent)
        return true;
    const ConsentStatus st = s_Consent->Status();
    return st == ConsentStatus::Obtained || st == ConsentStatus::NotRequired;
}

bool AdsManager::CanRequestAds() const { return s_Sdk && s_Consent && s_Consent->CanRequestAds(); }

// Frame ---------------------------------------------------------------------------------------

void AdsManager::Update()
{
    if (s_Instance.get() != this)
        return;
    // The SDK goes first: loads it completes in its Update are posted before the pump below, and
    // so need not wait for the next frame.
    if (s_Sdk)
        s_Sdk->Update(Time::unscaledDeltaTime());
    MainThread::Pump();
    const double now = Now();
    // Due timers in order; an action may add timers, which wait for a later frame.
    auto timers = std::move(m_Timers);
    // A moved-from container has unspecified contents; clearing it guarantees that the actions
    // below append to an empty list.
    m_Timers.clear();
    for (auto& [due, action] : timers) {
        if (due <= now)
            action();
        else
            m_Timers.emplace_back(due, std::move(action));
    }
}

// The action runs only from Update, never inside this call. Asked for at 10.0 with a delay of 1.0,
// it runs in the first frame where Now() is 11.0 or more.
void AdsManager::After(double seconds, std::function<void()> action) { m_Timers.emplace_back(Now() + seconds, std::move(action)); }

void AdsManager::OnDestroy()
{
    // A copy that was never the active manager must not unhook the one that is.
    if (s_Instance.get() == this)
        s_Instance = nullptr;
    // Loads still in flight are not in this map; the callback in Load destroys an advertisement
    // that arrives after the manager has gone.
    for (auto& [f, ad] : m_Ads)
        if (ad)
            ad->Destroy();
    m_Ads.clear();
    // The canvas is kept across scenes, so it would stay behind if it were not destroyed by hand.
    if (GameObject* c = m_Canvas.get())
        Destroy(c);
}

// Loading -------------------------------------------------------------------------------------

bool AdsManager::IsLoaded(AdFormat f) const
{
    // An entry holding a null pointer counts as not loaded.
    auto it = m_Ads.find(f);
    return it != m_Ads.end() && it->second;
}

// Releases a stored advertisement and forgets it; without one it does nothing. A load in flight is
// not cancelled, and its result is still handled by OnLoaded.
void AdsManager::DestroyAd(AdFormat f)
{
    auto it = m_Ads.find(f);
    if (it == m_Ads.end() || !it->second)
        return;
    if (f == AdFormat::Interstitial)
        Log::Message("Destroying interstitial ad.");
    it->second->Destroy();
    m_Ads.erase(it);
}

// The shared path of all loads. It uses s_Sdk and s_Consent unchecked, so callers must have passed
// CanRequestAds first, as each of them does.
void AdsManager::Load(AdFormat format, AdRequest request)
{
    AdController* ac = AdController::instance();
    const std::string unit = ac ? ac->UnitId(AdFormatName(format)) : std::string();
    request.nonPersonalized = !s_Consent->PersonalisationAllowed();
    // The old advertisement is released before the new request goes out, so at most one per format
    // is held, and none while the request is running.
    DestroyAd(format);
    // Stays set until OnLoaded runs on the main thread, whether the load succeeds or fails.
    m_Loading[format] = true;
    s_Sdk->Load(format, unit, request, [self = Ref<AdsManager>(this), format](std::shared_ptr<LoadedAd> ad, std::optional<std::string> error) {
        // If the manager is gone when the result is handled, the advertisement has no owner, so it
        // is destroyed at once.
        MainThread::Post([self, format, ad, error] {
            if (AdsManager* m = self.get())
                m->OnLoaded(format, ad, error);
            else if (ad)
                ad->Destroy();
        });
    });
}

// Takes the result of every load. Failures are logged, and successes are dropped, shown at once or
// stored, depending on the format.
void AdsManager::OnLoaded(AdFormat format, std::shared_ptr<LoadedAd> ad, std::optional<std::string> error)
{
    m_Loading[format] = false;
    const char* name = AdFormatName(format);
    // Neither an advertisement nor an error is also possible, and is treated as a failure.
    if (error || !ad) {
        if (format == AdFormat::Interstitial) {
            if (error)
                Log::Messagef("Interstitial ad failed to load an ad with error : {}", *error);
            else
                Log::Message("Unexpected error: Interstitial load event fired with null ad and null error.");
        } else {
            Log::Messagef("{} ad failed to load: {}", name, error ? *error : std::string("no ad and no error"));
        }
        // Only for this format is the player waiting behind the loading panel, so the failure has
        // to be made visible.
        if (format == AdFormat::Rewarded) {
            // A failed load leaves nothing showing and nothing loading.
            isRewardAdIsShowing = false;
            SetLoadingPanel(false);
            ShowNotAvailable();
        }
        return;
    }
    // A purchase that landed while the request was in flight wins.
    const bool noAdsFormat = format == AdFormat::Interstitial || format == AdFormat::Banner || format == AdFormat::AdaptiveBanner
        || format == AdFormat::MediumBanner || format == AdFormat::AppOpen;
    if (noAdsFormat && NoAds()) {
        ad->Destroy();
        return;
    }
    Log::Messagef("{} ad loaded", name);
    if (format == AdFormat::CollapsibleBanner) {
        ad->Show(); // shown by the SDK at once and not kept
        return;
    }
    // Stored first because ShowRewardedAd looks it up in m_Ads; the events are wired before
    // anything is shown so that none is missed.
    m_Ads[format] = ad;
    RegisterEvents(format, ad);
    // A rewarded video was asked for by the player and opens as soon as it arrives. The app-open
    // expiry counts from arrival, not from the request. Interstitials reach the default case too,
    // but their flag is never set, so they simply wait to be shown.
    switch (format) {
    case AdFormat::Rewarded: ShowRewardedAd(); break;
    case AdFormat::AppOpen: m_AppOpenExpireTime = Now() + kTimeoutSeconds; break;
    case AdFormat::AdaptiveBanner: ad->Show(); break;
    default:
        if (m_PendingBannerShow[format]) {
            m_PendingBannerShow[format] = false;
            ad->Show();
        }
        break;
    }
}

// Must run before Show. The handlers capture the name or a Ref to the manager but never the
// advertisement: a shared pointer to it inside its own handlers would keep it alive for good.
void AdsManager::RegisterEvents(AdFormat format, const std::shared_ptr<LoadedAd>& ad)
{
    const std::string name = AdFormatName(format);
    ad->onPaid = [name](long long micros, const std::string& currency) {
        MainThread::Post([=] { Log::Messagef("{} ad paid {} {}", name, micros, currency); });
    };
    ad->onImpression = [name] { MainThread::Post([=] { Log::Messagef("{} ad recorded an impression.", name); }); };
    ad->onClicked = [name] { MainThread::Post([=] { Log::Messagef("{} ad was clicked.", name); }); };
    switch (format) {
    case AdFormat::Interstitial:
        ad->onOpened = OnMain([](AdsManager&) { PauseAudio(); });
        ad->onClosed = OnMain([](AdsManager& m) {
            // Load destroys the advertisement that has just closed; the delay keeps that out of
            // its own close handling.
            m.After(1.0, [r = Ref<AdsManager>(&m)] { if (r) r->LoadInterstitialAd(); });
            // The flag outlasts the advertisement by two seconds, in which ShowAppOpenAd declines,
            // so the return to the game does not bring up another one.
            m.After(2.0, [r = Ref<AdsManager>(&m)] { if (r) r->isInterstitialIsShowing = false; });
            ResumeAudio();
        });
        ad->onFailedToOpen = [self = Ref<AdsManager>(this)](const std::string& e) {
            MainThread::Post([self, e] {
                AdsManager* m = self.get();
                if (!m)
                    return;
                Log::Messagef("Interstitial ad failed to open full screen content with error : {}", e);
                m->isInterstitialIsShowing = false;
                // The wait spaces out the attempts when opening keeps failing. Audio needs no
                // resuming here, since it is paused only in onOpened.
                m->After(5.0, [self] { if (self) self->LoadInterstitialAd(); });
            });
        };
        break;
    case AdFormat::Rewarded:
        // The loading panel covers the time from the request until the video has really opened.
        ad->onOpened = OnMain([](AdsManager& m) {
            PauseAudio();
            m.SetLoadingPanel(false);
        });
        ad->onClosed = OnMain([](AdsManager& m) {
            // For one more second LoadRewardedAd ignores taps and ShowAppOpenAd declines.
            m.After(1.0, [r = Ref<AdsManager>(&m)] { if (r) r->isRewardAdIsShowing = false; });
            ResumeAudio();
            m.SetLoadingPanel(false);
        });
        ad->onFailedToOpen = [self = Ref<AdsManager>(this)](const std::string& e) {
            MainThread::Post([self, e] {
                AdsManager* m = self.get();
                if (!m)
                    return;
                Log::Messagef("Rewarded ad failed to open full screen content with error : {}", e);
                // Cleared without delay, unlike after a close, so the player can ask again at
                // once.
                m->isRewardAdIsShowing = false;
                m->SetLoadingPanel(false);
                m->ShowNotAvailable();
            });
        };
        break;
    case AdFormat::AppOpen:
        ad->onOpened = OnMain([](AdsManager&) { PauseAudio(); });
        // The replacement is requested straight away; Load releases the closed advertisement on
        // the way.
        ad->onClosed = OnMain([](AdsManager& m) {
            ResumeAudio();
            m.RequestAppOpen();
        });
        ad->onFailedToOpen = [self = Ref<AdsManager>(this)](const std::string& e) {
            MainThread::Post([self, e] {
                if (AdsManager* m = self.get()) {
                    Log::Messagef("App open ad failed to open full screen content with error : {}", e);
                    m->RequestAppOpen();
                }
            });
        };
        break;
    // Banners and the rewarded interstitial only log these events; audio and the showing flags are
    // left alone.
    default:
        ad->onOpened = [name] { MainThread::Post([=] { Log::Messagef("{} ad opened.", name); }); };
        ad->onClosed = [name] { MainThread::Post([=] { Log::Messagef("{} ad closed.", name); }); };
        ad->onFailedToOpen = [name](const std::string& e) {
            MainThread::Post([=] { Log::Messagef("{} ad failed to open: {}", name, e); });
        };
        break;
    }
}

// Formats -------------------------------------------------------------------------------------

void AdsManager::LoadInterstitialAd()
{
    if (NoAds() || !CanRequestAds())
        return;
    Load(AdFormat::Interstitial, {});
}

// Shows a stored interstitial if the interval allows it. It never waits for a load: a request that
// finds nothing ready is lost, and at best starts a load for the next one.
void AdsManager::ShowInterstitialAd()
{
    if (NoAds() || !CanRequestAds())
        return;
    const double now = Now();
    // Measured from show to show; the first interstitial has no limit. With the default of 90
    // seconds and one shown at 100, a request at 150 is skipped (50 < 90) and one at 190 goes
    // through.
    if (m_LastInterstitial && now - *m_LastInterstitial < InterstitialInterval()) {
        Log::Messagef("Interstitial skipped: the last one was shown {:.0f} s ago", now - *m_LastInterstitial);
        return;
    }
    auto it = m_Ads.find(AdFormat::Interstitial);
    if (it != m_Ads.end() && it->second && it->second->CanShow()) {
        // Recorded before the advertisement opens, so one that fails to open uses up the interval
        // as well.
        m_LastInterstitial = now;
        isInterstitialIsShowing = true;
        ++interstitialsShown;
        it->second->Show();
        return;
    }
    Log::Message("Interstitial ad is not ready yet.");
    // A second request during a load would only replace the first.
    if (!m_Loading[AdFormat::Interstitial])
        LoadInterstitialAd();
}

// Loading is also the request to show: OnLoaded calls ShowRewardedAd when the video arrives. The
// "noads" purchase is not consulted, so rewarded videos stay available after it.
void AdsManager::LoadRewardedAd()
{
    if (!CanRequestAds()) {
        Log::Message("Rewarded ad: waiting for the consent answer");
        ShowNotAvailable();
        return;
    }
    if (isRewardAdIsShowing || m_Loading[AdFormat::Rewarded])
        return; // one video at a time: a second tap while it loads does nothing
    // Taken down again when the video opens, closes or fails, or when ShowRewardedAd finds it
    // cannot be shown.
    SetLoadingPanel(true);
    Load(AdFormat::Rewarded, {});
}

void AdsManager::ShowRewardedAd()
{
    auto it = m_Ads.find(AdFormat::Rewarded);
    if (it == m_Ads.end() || !it->second || !it->second->CanShow()) {
        Log::Message("Rewarded ad is not ready yet.");
        SetLoadingPanel(false);
        return;
    }
    // Set before Show, because LoadRewardedAd and ShowAppOpenAd use it to keep a second
    // advertisement away.
    isRewardAdIsShowing = true;
    ++rewardedShown;
    // The reward reaches the game through CallBacksController on the main thread, and only if this
    // manager still exists when the queue runs.
    it->second->Show([self = Ref<AdsManager>(this)](const AdReward& reward) {
        MainThread::Post([self, reward] {
            if (!self)
                return;
            Log::Messagef("Rewarded ad granted a reward: {} {}", reward.amount, reward.type);
            Log::Message("***rewarded successfully...");
            CallBacksController::CallBackVideoWatched();
        });
    });
}

namespace {
// Gives each banner format its place and size. Formats without a case, such as Native, keep
// AdRequest's defaults.
AdRequest BannerRequest(AdFormat f)
{
    AdRequest r;
    switch (f) {
    case AdFormat::Banner: r.position = AdPosition::Top; r.size = AdSize::StandardBanner(); break;
    case AdFormat::MediumBanner: r.position = AdPosition::BottomLeft; r.size = AdSize::MediumRectangle(); break;
    case AdFormat::AdaptiveBanner: r.position = AdPosition::Bottom; r.size = AdSize::FullWidthAdaptive(); break;
    case AdFormat::TopRightBanner: r.position = AdPosition::TopRight; r.size = AdSize::StandardBanner(); break;
    case AdFormat::CollapsibleBanner:
        r.position = AdPosition::Bottom;
        r.size = AdSize::StandardBanner();
        // Names the same screen edge as the position above.
        r.extras["collapsible"] = "bottom";
        break;
    default: break;
    }
    return r;
}

// The banner and the adaptive banner honour "noads" for load and show, the medium banner for
// its load (so it never shows either); the top-right and collapsible banners do not.
bool BannerHonoursNoAds(AdFormat f, bool forShow)
{
    return f == AdFormat::Banner || f == AdFormat::AdaptiveBanner || (f == AdFormat::MediumBanner && !forShow);
}
} // namespace

// Loading alone leaves a banner unshown until ShowBanner, except for the adaptive and collapsible
// ones, which OnLoaded shows on arrival.
void AdsManager::LoadBanner(AdFormat f)
{
    if ((BannerHonoursNoAds(f, false) && NoAds()) || !CanRequestAds())
        return;
    Load(f, BannerRequest(f));
}

// Shows a stored banner at once, or leaves a flag that OnInitialized and OnLoaded act on later. A
// bought "noads" ends the call before any flag is set.
void AdsManager::ShowBanner(AdFormat f)
{
    if (BannerHonoursNoAds(f, true) && NoAds())
        return;
    if (!CanRequestAds()) {
        // Asked for before the consent answer: shown once the SDK has started, unless hidden
        // by then (the menu hides its banner when it closes).
        m_PendingBannerShow[f] = true;
        return;
    }
    if (f == AdFormat::AdaptiveBanner || f == AdFormat::CollapsibleBanner) {
        LoadBanner(f); // requesting replaces the old one; shown when loaded
        return;
    }
    auto it = m_Ads.find(f);
    if (it != m_Ads.end() && it->second) {
        it->second->Show();
        return;
    }
    // Loading first: the banner shows once it arrives.
    m_PendingBannerShow[f] = true;
    // A load already running finds the flag when it arrives, so no second request is needed.
    if (!m_Loading[f])
        LoadBanner(f);
}

void AdsManager::HideBanner(AdFormat f)
{
    // A banner still loading has nothing to hide yet; clearing the flag keeps a standard, medium
    // or top-right one from appearing when it arrives.
    m_PendingBannerShow[f] = false;
    auto it = m_Ads.find(f);
    if (it != m_Ads.end() && it->second)
        it->second->Hide();
}

void AdsManager::DestroyBanner(AdFormat f)
{
    // Cleared as well because DestroyAd does not stop a load in flight, which would otherwise act
    // on the flag.
    m_PendingBannerShow[f] = false;
    DestroyAd(f);
}

void AdsManager::RequestAppOpen()
{
    if (NoAds() || !CanRequestAds())
        return;
    Load(AdFormat::AppOpen, {});
}

void AdsManager::ShowAppOpenAd()
{
    if (NoAds() || !CanRequestAds())
        return;
    auto it = m_Ads.find(AdFormat::AppOpen);
    const bool ready = it != m_Ads.end() && it->second && it->second->CanShow();
    // Another full-screen advertisement, or one just closed, blocks this one. At the exact expiry
    // time it already counts as expired: loaded at 100, it is usable while Now() is below 100 +
    // kTimeoutSeconds.
    if (isInterstitialIsShowing || isRewardAdIsShowing || !ready || Now() >= m_AppOpenExpireTime) {
        Log::Message("App open ad is not ready yet.");
        // An advertisement held back only by another one is kept for later, and a missing one is
        // not requested from here.
        if (ready && Now() >= m_AppOpenExpireTime)
            RequestAppOpen(); // expired: replace it for the next return
        return;
    }
    it->second->Show();
}

void AdsManager::LoadRewardedInterstitialAd()
{
    if (!CanRequestAds())
        return;
    Load(AdFormat::RewardedInterstitial, {});
}

// Shows only what LoadRewardedInterstitialAd stored earlier; finding nothing ready does not start
// a load.
void AdsManager::ShowRewardedInterstitialAd()
{
    auto it = m_Ads.find(AdFormat::RewardedInterstitial);
    if (it == m_Ads.end() || !it->second || !it->second->CanShow()) {
        Log::Message("Rewarded interstitial ad is not ready yet.");
        return;
    }
    // This reward is only logged; unlike in ShowRewardedAd, CallBacksController is not called.
    it->second->Show([](const AdReward& reward) {
        MainThread::Post([reward] { Log::Messagef("Rewarded interstitial ad rewarded : {} {}", reward.amount, reward.type); });
    });
}

// Removes what is already stored, while OnLoaded drops what is still in flight once "noads" is
// saved. The two lists of formats must stay the same, or a format would slip through one of the
// ways.
void AdsManager::OnNoAdsBought()
{
    for (AdFormat f : {AdFormat::Banner, AdFormat::MediumBanner, AdFormat::AdaptiveBanner, AdFormat::Interstitial, AdFormat::AppOpen})
        DestroyAd(f);
}

void AdsManager::ShowPrivacyOptionsForm()
{
    Log::Message("Showing privacy options form.");
    if (!s_Consent)
        return;
    // The stored answer stays until the user gives a new one: the form asks again, it does
    // not reset.
    s_Consent->ShowPrivacyOptionsForm([self = Ref<AdsManager>(this)](std::optional<std::string> error) {
        MainThread::Post([self, error] {
            AdsManager* m = self.get();
            if (!m)
                return;
            if (error)
                Log::Errorf("Error showing privacy options form with error: {}", *error);
            // Lets a player who first declined start the SDK in the same session. If it is already
            // started or starting, the call changes nothing.
            if (s_Consent->CanRequestAds())
                m->InitializeSdk();
        });
    });
}

// Panels --------------------------------------------------------------------------------------

void AdsManager::BuildPanels()
{
    // Both panels share one canvas and start hidden; the rest of the class reaches them only
    // through references that may have become null.
    GameObject* canvas = PanelKit::Canvas("AdsManagerCanvas", 9500);
    m_Canvas = canvas;
    GameObject* loading = PanelKit::Box("AdLoadingPanel", canvas->transform(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f, 0.f, 0.75f});
    PanelKit::Label("Text", loading->transform(), {0.f, 0.4f}, {1.f, 0.6f}, "LOADING VIDEO...", 56);
    loading->SetActive(false);
    adLoadingPanel = loading;
    GameObject* popup = PanelKit::Box("RewardVideoNotAvailable", canvas->transform(), {0.3f, 0.35f}, {0.7f, 0.65f}, {0.08f, 0.08f, 0.1f, 0.97f});
    PanelKit::Label("Text", popup->transform(), {0.f, 0.45f}, {1.f, 0.95f}, "NO VIDEO AVAILABLE RIGHT NOW.\nPLEASE TRY AGAIN LATER.", 36);
    Ref<AdsManager> self = this;
    // The canvas is kept across scenes, so the button holds a Ref: a press after the manager has
    // gone does nothing.
    Button* ok = PanelKit::Button("RewardVideoNotAvailableOkButton", popup->transform(), {0.35f, 0.08f}, {0.65f, 0.35f}, "OK", [self] {
        if (self)
            self->CloseNotAvailablePopUp();
    });
    auto* focus = canvas->AddComponent<Ordvane::MenuFocus>();
    focus->SetModal(true);
    // OK is registered as the back button too, so going back closes the popup the same way.
    focus->AddBackButton(ok);
    popup->SetActive(false);
    rewardVideoNotAvailablePopUp = popup;
    PanelKit::KeepAcrossScenes(canvas);
}

// Does nothing before BuildPanels has run or after the canvas is destroyed, so event reactions may
// call it at any time on the main thread.
void AdsManager::SetLoadingPanel(bool shown)
{
    if (GameObject* p = adLoadingPanel.get())
        p->SetActive(shown);
}

void AdsManager::ShowNotAvailable()
{
    if (GameObject* p = rewardVideoNotAvailablePopUp.get())
        p->SetActive(true);
}

void AdsManager::CloseNotAvailablePopUp()
{
    if (GameObject* p = rewardVideoNotAvailablePopUp.get())
        p->SetActive(false);
}

// A panel that does not exist reads as not shown.
bool AdsManager::loadingPanelShown() const
{
    GameObject* p = adLoadingPanel.get();
    return p && p->activeSelf();
}

bool AdsManager::notAvailableShown() const
{
    GameObject* p = rewardVideoNotAvailablePopUp.get();
    return p && p->activeSelf();
}

} // namespace Shell
