/*
 * Connects the app-services SDK to the game: once consent has been gathered it checks the SDK's
 * dependencies, hands over the default values, then logs the current values and starts a fetch,
 * whose data is activated on success. SDK call-backs hold a Ref to the component and post their
 * work to MainThread, and Update drains that queue, so their reactions run in the frame loop. The
 * services pointer, the registered instance and the push flag are static and shared, while the
 * progress flags and the log text belong to the component. Without installed services the SDK
 * calls are skipped and Number answers from the local table.
 */
#include "shell/remote/RemoteServicesManager.h"

#include "framework/core/AdController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "shell/ads/AdsManager.h"
#include "shell/services/MainThread.h"

namespace Shell {

using namespace Platform;
using nlohmann::json;

HH_REGISTER_COMPONENT(RemoteServicesManager, Platform::Behaviour)
void RemoteServicesManager::RegisterType(Platform::TypeBuilder<RemoteServicesManager>& t)
{
    t.Method("FetchData", &RemoteServicesManager::FetchData);
    t.Method("DisplayData", &RemoteServicesManager::DisplayData);
    t.Method("DisplayAllKeys", &RemoteServicesManager::DisplayAllKeys);
    t.Method("CallLfEvent", &RemoteServicesManager::CallLfEvent);
    t.Method("CallSnakeKilledEvent", &RemoteServicesManager::CallSnakeKilledEvent);
    t.Method("CallRemoteConfigEvent", &RemoteServicesManager::CallRemoteConfigEvent);
}

// Built on the first call and shared by two readers: the SDK receives the table through
// SetDefaults, and Number looks in it when the SDK has no number to give.
const std::map<std::string, json>& RemoteServicesManager::Defaults()
{
    static const std::map<std::string, json> d = {
        {"config_test_string", "default local string"},
        {"config_test_int", 1},
        {"config_test_float", 1.0},
        {"config_test_bool", false},
        {"enableInterstitial", false},
        {"enableBanner", false},
        {"interstitialsStartsAt", 3},
        {"enableInterstitialOnLaunch", false},
        {"interstitialFrequency", 2},
        {"gameversion", 0.01},
        {"interstitialIntervalSeconds", 90},
    };
    return d;
}

// Asks the SDK first, then the table, then the caller. Until the defaults call-back has run,
// Number("interstitialIntervalSeconds", 30) gives 90 from the table, and an unknown key gives 30.
// "enableBanner" also gives the fallback, because a JSON boolean does not count as a number.
double RemoteServicesManager::Number(const std::string& key, double fallback)
{
    if (s_Services && instance() && instance()->m_DefaultsReady) {
        const json v = s_Services->GetValue(key);
        // The type is tested first because get<double>() throws on a string; a value of another
        // type falls through to the table.
        if (v.is_number())
            return v.get<double>();
    }
    auto it = Defaults().find(key);
    return it != Defaults().end() && it->second.is_number() ? it->second.get<double>() : fallback;
}

// With no registered instance the event is dropped, not queued.
void RemoteServicesManager::LogAnalytics(const std::string& name)
{
    if (RemoteServicesManager* m = instance())
        m->LogEvent(name);
}

void RemoteServicesManager::ResetProcessState() { s_PushSubscribed = false; }

// True when there is no AdController yet or when it sits on this same object. A component on a
// different object than the current controller is refused.
bool RemoteServicesManager::Kept() const
{
    Ordvane::AdController* ac = Ordvane::AdController::instance();
    return !ac || ac->gameObject() == gameObject();
}

void RemoteServicesManager::Awake()
{
    // The first accepted component wins. A duplicate stays alive but unregistered, and Start and
    // Update turn it away by comparing it with s_Instance.
    if (!Kept() || s_Instance)
        return;
    s_Instance = this;
}

void RemoteServicesManager::OnDestroy()
{
    // Only the registered component clears the pointer, so destroying a duplicate leaves the
    // working instance in place.
    if (s_Instance.get() == this)
        s_Instance = nullptr;
}

void RemoteServicesManager::Start()
{
    if (s_Instance.get() != this)
        return;
    if (!s_Services) {
        Log::Warning("No app-services SDK is installed; remote configuration and analytics are off");
        return;
    }
    if (AdsManager::ConsentGathered())
        CheckDependencies(); // else Update starts once the consent form was answered
}

void RemoteServicesManager::CheckDependencies()
{
    // Set before the asynchronous request, otherwise Update would send another one each frame
    // while the answer is pending. It stays set whatever the status turns out to be.
    m_Started = true;
    Ref<RemoteServicesManager> self = this;
    s_Services->CheckAndFixDependencies([self](DependencyStatus status) {
        MainThread::Post([self, status] {
            // The component may have been destroyed between the request and this reaction, so the
            // Ref is resolved here and not earlier.
            RemoteServicesManager* m = self.get();
            if (!m)
                return;
            // LogEvent reads this field, so analytics events are dropped until Available has been
            // stored.
            m->dependencyStatus = status;
            if (status == DependencyStatus::Available)
                m->InitializeServices();
            else
                Log::Errorf("Could not resolve all app-services dependencies: {}", DependencyStatusName(status));
        });
    });
}

void RemoteServicesManager::InitializeServices()
{
    Ref<RemoteServicesManager> self = this;
    // The first fetch is chained to this call-back so that it starts after the defaults are in
    // place.
    s_Services->SetDefaults(Defaults(), [self] {
        MainThread::Post([self] {
            if (RemoteServicesManager* m = self.get()) {
                m->DebugLog("RemoteConfig configured and ready!");
                // From here on Number asks the SDK instead of going straight to the table.
                m->m_DefaultsReady = true;
                m->DisplayData();
                m->FetchDataAsync();
            }
        });
    });
    // Once per process: a second subscription would deliver every message twice.
    if (!s_PushSubscribed) {
        s_PushSubscribed = true;
        s_Services->SubscribePush(
            [](const std::string&) { MainThread::Post([] { Log::Message("Received a push registration token."); }); },
            [](const std::string& from, const std::string& body) {
                // Both strings are captured by value, since the call-back's references may be gone
                // by the time the queue is pumped.
                MainThread::Post([from, body] {
                    Log::Messagef("Received a new message from: {}", from);
                    // The instance is looked up on arrival, not captured, because the subscription
                    // is made once and can outlive the component that made it.
                    if (RemoteServicesManager* m = instance(); m && !body.empty())
                        m->DebugLog("Push: " + body);
                });
            });
    }
    // Logged as soon as the requests are made. This method runs inside Pump, so the posted
    // defaults reaction follows in a later one.
    Log::Message("App services initialized");
}

void RemoteServicesManager::Update()
{
    if (s_Instance.get() != this || !s_Services)
        return;
    // Polls for the consent answer each frame until the first check has been started.
    if (!m_Started && AdsManager::ConsentGathered())
        CheckDependencies();
    // The SDK is updated before the queue is pumped, so reactions it posts during this call still
    // run in the same frame.
    s_Services->Update(Time::unscaledDeltaTime());
    MainThread::Pump();
}

void RemoteServicesManager::LogEvent(const std::string& message)
{
    if (!s_Services || dependencyStatus != DependencyStatus::Available)
        return;
    // Consent is asked for at every event, so a changed answer applies from the next event on.
    // Refused events are not kept for later.
    ConsentService* consent = AdsManager::Consent();
    if (!consent || !consent->PersonalisationAllowed()) {
        Log::Messagef("Analytics event {} dropped: no consent", message);
        return;
    }
    s_Services->LogEvent(message);
    Log::Messagef("LogEvent {}", message);
}

void RemoteServicesManager::FetchDataAsync()
{
    if (!s_Services)
        return;
    DebugLog("Fetching data...");
    Ref<RemoteServicesManager> self = this;
    s_Services->Fetch(0.0, [self](FetchOutcome outcome) {
        MainThread::Post([self, outcome] {
            RemoteServicesManager* m = self.get();
            if (!m)
                return;
            // The outcome is only logged; whether the data gets activated depends on the status
            // read from Info() below.
            switch (outcome) {
            case FetchOutcome::Canceled: m->DebugLog("Fetch canceled."); break;
            case FetchOutcome::Faulted: m->DebugLog("Fetch encountered an error."); break;
            case FetchOutcome::Completed: m->DebugLog("Fetch completed successfully!"); break;
            }
            const FetchInfo info = s_Services->Info();
            switch (info.status) {
            case LastFetchStatus::Success:
                // Fetched values are activated in a separate asynchronous step. The fetch time is
                // copied into the call-back because info is a local that ends with this reaction.
                s_Services->Activate([self, time = info.fetchTime] {
                    MainThread::Post([self, time] {
                        if (self)
                            self->DebugLog(fmt::format("Remote data loaded and ready (last fetch time {}).", time));
                    });
                });
                break;
            case LastFetchStatus::Failure:
                if (info.failure == FetchFailureReason::Throttled)
                    m->DebugLog("Fetch throttled until " + info.throttledEnd);
                else
                    m->DebugLog("Fetch failed for unknown reason");
                break;
            case LastFetchStatus::Pending: m->DebugLog("Latest Fetch call still pending."); break;
            }
        });
    });
}

void RemoteServicesManager::DisplayData()
{
    if (!s_Services)
        return;
    // Three of these keys, the two enableInterstitialOn ones and "ads_Enabled", have no entry in
    // Defaults(). dump() writes JSON text, so string values appear in quotes.
    for (const char* key : {"config_test_string", "config_test_int", "config_test_float", "config_test_bool",
             "enableInterstitialOnChooseSnake", "enableInterstitialOnSettings", "ads_Enabled", "interstitialIntervalSeconds"})
        DebugLog(fmt::format("{}: {}", key, s_Services->GetValue(key).dump()));
}

void RemoteServicesManager::DisplayAllKeys()
{
    if (!s_Services)
        return;
    DebugLog("Current Keys:");
    for (const std::string& k : s_Services->Keys())
        DebugLog("    " + k);
    DebugLog("GetKeysByPrefix \"config_test_s\":");
    // rfind with position 0 can match only at the start, which makes it a prefix test:
    // "config_test_string" passes, "config_test_int" does not.
    for (const std::string& k : s_Services->Keys())
        if (k.rfind("config_test_s", 0) == 0)
            DebugLog("    " + k);
}

void RemoteServicesManager::CallRemoteConfigEvent()
{
    if (!s_Services)
        return;
    std::map<std::string, json> tests;
    // at() throws for a missing key, so these four names must stay in the Defaults() table.
    for (const char* k : {"config_test_string", "config_test_int", "config_test_float", "config_test_bool"})
        tests[k] = Defaults().at(k);
    // No call-back is passed, so this neither sets m_DefaultsReady nor starts a fetch.
    s_Services->SetDefaults(tests, nullptr);
}

void RemoteServicesManager::DebugLog(const std::string& s)
{
    Log::Message(s);
    m_LogText += s;
    m_LogText += '\n';
    // Whole lines are dropped from the front until the text fits. With 16390 characters and a
    // first line of 20 including its newline, one pass leaves 16370. A single line longer than the
    // limit removes itself as well, leaving the text empty.
    while (m_LogText.size() > kMaxLogSize) {
        const size_t nl = m_LogText.find('\n');
        if (nl == std::string::npos) {
            m_LogText.clear();
            break;
        }
        m_LogText.erase(0, nl + 1);
    }
    if (Text* t = displayText.get())
        t->setText(s);
}

} // namespace Shell
