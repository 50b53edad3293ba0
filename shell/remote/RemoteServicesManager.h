#pragma once
// Remote configuration, analytics and push messages through the app-services SDK (AppServices).
// It sits on the kept AdController object, so it lives across scene changes and subscribes to
// push messages once per process. Analytics events go out only once the user accepted consent
// (before an answer, or after declining, they are dropped). The remote values are logged and
// only "interstitialIntervalSeconds" is read by the game (the gap between two interstitials).
#include "platform/scene/GameObject.h"
#include "shell/remote/AppServices.h"

#include <memory>

namespace Platform {
class Text;
}

namespace Shell {

class RemoteServicesManager : public Platform::Behaviour {
    HH_COMPONENT(RemoteServicesManager)
public:
    static constexpr size_t kMaxLogSize = 16382; // characters of logText

    static RemoteServicesManager* instance() { return s_Instance.get(); }
    static void SetServices(std::shared_ptr<AppServices> services) { s_Services = std::move(services); }
    static AppServices* Services() { return s_Services.get(); }
    static const std::map<std::string, nlohmann::json>& Defaults();
    // A numeric remote value (active, else its default, else `fallback`).
    static double Number(const std::string& key, double fallback);
    // The analytics hook behind AdController::LogAnalyticsEvent.
    static void LogAnalytics(const std::string& name);
    static void ResetProcessState(); // tests: push not yet subscribed

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LogEvent(const std::string& message);
    void FetchData() { FetchDataAsync(); }
    void FetchDataAsync();
    void DisplayData();
    void DisplayAllKeys();
    void DebugLog(const std::string& s);
    void CallLfEvent() { LogEvent("LF_Event"); }
    void CallSnakeKilledEvent() { LogEvent("SnakeKilled"); }
    void LogSnakeEvent(int snakeNumber) { LogEvent("Snake_" + std::to_string(snakeNumber) + "_Killed"); }
    void CallRemoteConfigEvent();

    bool defaultsReady() const { return m_DefaultsReady; }
    const std::string& logText() const { return m_LogText; }
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    Platform::Ref<Platform::Text> displayText; // optional: shows the last diagnostic line

private:
    void InitializeServices();
    void CheckDependencies();
    bool Kept() const;
    bool m_Started = false; // dependencies checked (after the consent answer)
    bool m_DefaultsReady = false;
    std::string m_LogText;
    static inline Platform::Ref<RemoteServicesManager> s_Instance;
    static inline std::shared_ptr<AppServices> s_Services;
    static inline bool s_PushSubscribed = false;
};

} // namespace Shell
