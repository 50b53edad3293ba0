#pragma once
// What the remote-configuration, analytics and push logic asks of a hosted app-services SDK,
// and the local stand-in. Call-backs may arrive on any thread; callers post to the main thread.
//
// The stand-in: remote values come from content/remote-config.json, replaced by
// remote-config.json in the settings folder when that file exists (the "remote" a developer
// edits); analytics events are appended as JSON lines to <state>/analytics.jsonl; push messages
// are the *.json files dropped into <state>/push/ ({"from": ..., "title": ..., "body": ...}),
// each delivered once and then renamed to *.json.read.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Shell {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
const char* DependencyStatusName(DependencyStatus s);

enum class FetchOutcome { Canceled, Faulted, Completed };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason failure = FetchFailureReason::None;
    std::string fetchTime;    // UTC, ISO 8601
    std::string throttledEnd; // UTC, ISO 8601
};

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(const std::map<std::string, nlohmann::json>& defaults, std::function<void()> done) = 0;
    // The active value of a key (default, or fetched and activated); null when unknown.
    virtual nlohmann::json GetValue(const std::string& key) const = 0;
    virtual std::vector<std::string> Keys() const = 0;
    virtual void Fetch(double cacheAgeSeconds, std::function<void(FetchOutcome)> done) = 0;
    virtual FetchInfo Info() const = 0;
    virtual void Activate(std::function<void()> done) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void SubscribePush(std::function<void(const std::string& token)> onToken,
        std::function<void(const std::string& from, const std::string& body)> onMessage) = 0;
    // Main thread, every frame, real seconds (the stand-in polls its push folder).
    virtual void Update(float realSeconds) { (void)realSeconds; }
};

class LocalAppServices : public AppServices {
public:
    static constexpr const char* kRemoteFile = "remote-config.json";
    static constexpr size_t kMaxRemoteBytes = 64 * 1024;
    static constexpr size_t kMaxEventName = 100;

    DependencyStatus dependencies = DependencyStatus::Available; // tests: a missing SDK part
    float pushPollSeconds = 2.f;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const std::map<std::string, nlohmann::json>& defaults, std::function<void()> done) override;
    nlohmann::json GetValue(const std::string& key) const override;
    std::vector<std::string> Keys() const override;
    void Fetch(double cacheAgeSeconds, std::function<void(FetchOutcome)> done) override;
    FetchInfo Info() const override { return m_Info; }
    void Activate(std::function<void()> done) override;
    void LogEvent(const std::string& name) override;
    void SubscribePush(std::function<void(const std::string&)> onToken,
        std::function<void(const std::string&, const std::string&)> onMessage) override;
    void Update(float realSeconds) override;

    static std::filesystem::path AnalyticsFile();
    static std::filesystem::path PushFolder();

private:
    void DeliverPush();
    std::map<std::string, nlohmann::json> m_Defaults;
    std::map<std::string, nlohmann::json> m_Fetched;
    std::map<std::string, nlohmann::json> m_Active;
    FetchInfo m_Info;
    std::function<void(const std::string&, const std::string&)> m_OnMessage;
    float m_PushClock = 0.f;
};

} // namespace Shell
