/*
 * Keeps scheduled notifications as a JSON array on disk, with no copy in memory between calls.
 * Schedule reads the whole array, appends one entry and writes everything back; CancelAll writes
 * an empty array; Pending reads the entries into pairs.
 */
#include "shell/notifications/LocalNotifications.h"

#include "platform/core/Log.h"
#include "platform/resources/JsonReader.h"
#include "shell/services/ServiceFolders.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <fstream>

namespace Shell {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// A file that cannot be opened, does not parse or holds no array counts as an empty list, so
// callers append or loop without checks.
json Read()
{
    std::ifstream in(LocalNotifications::File(), std::ios::binary);
    if (!in)
        return json::array();
    json doc = Platform::ReadJsonOrDiscarded(in);
    return doc.is_array() ? doc : json::array();
}

std::string UtcIn(double seconds)
{
    // The cast drops fractions: a delay of 90.7 becomes 90 seconds from now.
    const auto when = std::chrono::system_clock::now() + std::chrono::seconds(static_cast<long long>(seconds));
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}
} // namespace

fs::path LocalNotifications::File()
{
    // An empty path means there is no state folder.
    const fs::path dir = ServiceFolders::State();
    return dir.empty() ? fs::path{} : dir / "notifications.json";
}

void LocalNotifications::Schedule(const ScheduledNotification& n)
{
    json all = Read();
    all.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"delaySeconds", n.delaySeconds}, {"due", UtcIn(n.delaySeconds)},
        {"smallIcon", n.smallIcon},
        {"smallIconColor", {n.smallIconColor[0], n.smallIconColor[1], n.smallIconColor[2], n.smallIconColor[3]}},
        {"largeIcon", n.largeIcon}, {"ticker", n.ticker}, {"sound", n.sound}, {"vibrate", n.vibrate}, {"lights", n.lights}});
    ServiceFolders::WriteFile(File(), all.dump(1) + "\n");
}

void LocalNotifications::CancelAll()
{
    const fs::path f = File();
    if (!f.empty())
        ServiceFolders::WriteFile(f, "[]\n");
}

std::vector<std::pair<std::string, double>> LocalNotifications::Pending()
{
    std::vector<std::pair<std::string, double>> out;
    // Entries without a text string and a numeric delay are skipped, so a hand-edited file cannot
    // make the conversions below throw.
    for (const json& e : Read())
        if (e.is_object() && e.contains("text") && e["text"].is_string() && e.contains("delaySeconds") && e["delaySeconds"].is_number())
            out.emplace_back(e["text"].get<std::string>(), e["delaySeconds"].get<double>());
    return out;
}

} // namespace Shell
