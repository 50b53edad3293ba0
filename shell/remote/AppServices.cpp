/*
 * Serves remote configuration, analytics and push messages from local files. Configuration moves
 * in two steps: Fetch reads a file into a pending map, and Activate copies that map over the
 * active one, which is what GetValue and Keys read. Defaults fill gaps in the active map. Push
 * works by polling: SubscribePush stores the message callback, and Update then scans a folder at
 * intervals. Callbacks are handed to MainThread::RunOnWorker instead of being called directly.
 */
#include "shell/remote/AppServices.h"

#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/settings/SettingsStore.h"
#include "shell/services/MainThread.h"
#include "shell/services/ServiceFolders.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

namespace Shell {

namespace fs = std::filesystem;
using nlohmann::json;
using Platform::Log;

const char* DependencyStatusName(DependencyStatus s)
{
    switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    default: return "UnavailableOther";
    }
}

namespace {

std::string UtcNow()
{
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// Reads a bounded JSON object of scalar values; an error text when it is not one.
std::optional<std::string> ReadRemote(std::map<std::string, json>& out)
{
    json doc;
    const fs::path local = Platform::SettingsStore::Directory() / LocalAppServices::kRemoteFile;
    std::error_code ec;
    // A file in the settings folder replaces the bundled one entirely. The two are not merged, and
    // a broken local file is an error, not a reason to fall back.
    if (fs::is_regular_file(local, ec)) {
        // The size is checked before parsing. If it cannot be read, file_size returns the largest
        // value, so that case is refused here too.
        if (fs::file_size(local, ec) > LocalAppServices::kMaxRemoteBytes)
            return local.string() + ": larger than 64 KiB";
        std::ifstream in(local, std::ios::binary);
        doc = Platform::ReadJsonOrDiscarded(in);
        if (doc.is_discarded())
            return local.string() + ": not valid JSON";
    } else {
        Platform::JsonResult r = Platform::Resources::LoadJson(LocalAppServices::kRemoteFile);
        if (!r.ok)
            return r.error;
        doc = std::move(r.json);
    }
    if (!doc.is_object())
        return std::string("the remote configuration is not an object");
    for (auto& [k, v] : doc.items()) {
        // Null counts as primitive in this library, so it needs its own test. One bad value fails
        // the whole read, and Fetch then drops the keys collected so far.
        if (!v.is_primitive() || v.is_null())
            return "remote key '" + k + "' is not a string, number or boolean";
        out[k] = v;
    }
    return std::nullopt;
}

bool ValidEventName(const std::string& name)
{
    if (name.empty() || name.size() > LocalAppServices::kMaxEventName)
        return false;
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as signed chars they would be
    // negative and fall below 0x20. The length limit likewise counts bytes, not letters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

} // namespace

fs::path LocalAppServices::AnalyticsFile()
{
    fs::path dir = ServiceFolders::State();
    return dir.empty() ? fs::path{} : dir / "analytics.jsonl";
}

fs::path LocalAppServices::PushFolder() { return ServiceFolders::StateSub("push"); }

void LocalAppServices::CheckAndFixDependencies(std::function<void(DependencyStatus)> done)
{
    // Copied now, so the callback reports the status at the time of the call even if the field
    // changes later.
    const DependencyStatus s = dependencies;
    MainThread::RunOnWorker([done, s] { done(s); });
}

void LocalAppServices::SetDefaults(const std::map<std::string, json>& defaults, std::function<void()> done)
{
    m_Defaults = defaults;
    // Only missing keys are filled, so a default set late does not overwrite an activated value.
    for (auto& [k, v] : defaults)
        if (!m_Active.count(k))
            m_Active[k] = v;
    MainThread::RunOnWorker([done] {
        if (done)
            done();
    });
}

json LocalAppServices::GetValue(const std::string& key) const
{
    auto it = m_Active.find(key);
    // Looks up without inserting, so asking for an unknown key does not make it appear in Keys.
    return it == m_Active.end() ? json() : it->second;
}

std::vector<std::string> LocalAppServices::Keys() const
{
    std::vector<std::string> keys;
    for (auto& [k, v] : m_Active)
        keys.push_back(k);
    return keys;
}

// The cache age is ignored: each call reads the file again, before returning. New values stay out
// of GetValue until Activate runs.
void LocalAppServices::Fetch(double, std::function<void(FetchOutcome)> done)
{
    std::map<std::string, json> fetched;
    const std::optional<std::string> error = ReadRemote(fetched);
    if (error) {
        Log::Warningf("Remote configuration: {}", *error);
        // A failure leaves the previously fetched values and fetch time as they were.
        m_Info.status = LastFetchStatus::Failure;
        m_Info.failure = FetchFailureReason::Error;
    } else {
        m_Fetched = std::move(fetched);
        m_Info.status = LastFetchStatus::Success;
        m_Info.failure = FetchFailureReason::None;
        m_Info.fetchTime = UtcNow();
    }
    const FetchOutcome outcome = error ? FetchOutcome::Faulted : FetchOutcome::Completed;
    MainThread::RunOnWorker([done, outcome] { done(outcome); });
}

void LocalAppServices::Activate(std::function<void()> done)
{
    // Merges instead of replacing: with a=1 and b=2 active, fetching only a=5 gives a=5 and b=2. A
    // key removed from the file therefore keeps its last value until the process ends.
    for (auto& [k, v] : m_Fetched)
        m_Active[k] = v;
    MainThread::RunOnWorker([done] {
        if (done)
            done();
    });
}

void LocalAppServices::LogEvent(const std::string& name)
{
    if (!ValidEventName(name)) {
        Log::Warningf("Analytics event refused: the name must be 1 to {} printable characters", kMaxEventName);
        return;
    }
    // dump without an indent escapes line breaks and keeps each event on one line, as the file
    // format needs.
    const json line = {{"time", UtcNow()}, {"event", name}};
    ServiceFolders::AppendLine(AnalyticsFile(), line.dump());
}

void LocalAppServices::SubscribePush(std::function<void(const std::string&)> onToken,
    std::function<void(const std::string&, const std::string&)> onMessage)
{
    // Storing the callback is what turns polling on, since Update returns early without one.
    m_OnMessage = std::move(onMessage);
    std::random_device rd;
    std::ostringstream token;
    token << std::hex << rd() << rd();
    const std::string t = token.str();
    if (onToken)
        MainThread::RunOnWorker([onToken, t] { onToken(t); });
}

void LocalAppServices::Update(float realSeconds)
{
    if (!m_OnMessage)
        return;
    // Adds up frame time: with the default 2 seconds and frames of 0.5, every fourth call scans
    // the folder. The clock restarts from zero, so any excess is dropped.
    m_PushClock += realSeconds;
    if (m_PushClock < pushPollSeconds)
        return;
    m_PushClock = 0.f;
    DeliverPush();
}

void LocalAppServices::DeliverPush()
{
    const fs::path dir = PushFolder();
    if (dir.empty())
        return;
    std::error_code ec;
    std::vector<fs::path> files;
    // Paths are collected before anything is renamed, so the renames below cannot disturb the
    // directory walk.
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json")
            files.push_back(it->path());
    // Directory order is unspecified; sorting makes delivery follow the names. The order is
    // textual, so 10.json comes before 2.json.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::string from = "(unknown)", body;
        // A file that is too large or not a JSON object is still delivered, with the placeholder
        // sender and an empty body.
        if (fs::file_size(f, ec) <= kMaxRemoteBytes) {
            std::ifstream in(f, std::ios::binary);
            json msg = Platform::ReadJsonOrDiscarded(in);
            if (msg.is_object()) {
                if (msg.contains("from") && msg["from"].is_string())
                    from = msg["from"].get<std::string>();
                if (msg.contains("body") && msg["body"].is_string())
                    body = msg["body"].get<std::string>();
            }
        }
        fs::path read = f;
        // Appending turns a.json into a.json.read, whose extension is .read, so the next scan
        // passes over it.
        read += ".read";
        fs::rename(f, read, ec); // delivered once, whatever its content
        // The job gets its own copy of the callback and so does not reach back into this object.
        auto cb = m_OnMessage;
        MainThread::RunOnWorker([cb, from, body] { cb(from, body); });
    }
}

} // namespace Shell
