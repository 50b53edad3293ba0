/*
 * Gathers the run's figures into one JSON object and puts it on disk. Two stores feed it: provider
 * call-backs that live as long as the process, and plain values kept in RunState. Build merges
 * both with live readings from the scene, clock and log. Write calls Build itself, so the
 * providers run at the moment of writing.
 */
#include "platform/app/RunReport.h"

#include "platform/core/Log.h"
#include "platform/core/RunState.h"
#include "platform/core/Time.h"
#include "platform/scene/Scene.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace Platform {

namespace {
// The game's fields: call-backs the executable installs once, before its world is made, so
// they stay the process's.
std::map<std::string, std::function<nlohmann::json()>>& Providers()
{
    static std::map<std::string, std::function<nlohmann::json()>> p;
    return p;
}
// What this run set (mode, seed, content root...): a new world's report starts empty.
struct ReportState {
    static constexpr RunArea kArea = RunArea::Report;
    nlohmann::json values = nlohmann::json::object();
};
nlohmann::json& Values() { return RunState::Of<ReportState>().values; }
} // namespace

void RunReport::SetGameField(const std::string& key, std::function<nlohmann::json()> provider)
{
    Providers()[key] = std::move(provider);
}

void RunReport::RemoveGameField(const std::string& key) { Providers().erase(key); }

void RunReport::Clear()
{
    Providers().clear();
    Values() = nlohmann::json::object();
}

void RunReport::SetValue(const std::string& key, nlohmann::json value) { Values()[key] = std::move(value); }

nlohmann::json RunReport::Build()
{
    nlohmann::json r = Values();
    // Set after the copy of Values(), so a stored value under one of these names, or under "game",
    // is overwritten. An active scene must exist here.
    r["scene"] = SceneManager::GetActiveScene()->name();
    r["frames"] = Time::frameCount();
    r["game_time"] = Time::time();
    r["unscaled_time"] = Time::unscaledTime();
    r["errors"] = Log::ErrorCount();
    r["warnings"] = Log::WarningCount();
    // Starts as an object, so a report without providers still holds an empty "game" rather than
    // null.
    nlohmann::json game = nlohmann::json::object();
    for (auto& [key, provider] : Providers()) {
        nlohmann::json v = provider();
        if (!v.is_null())
            game[key] = std::move(v);
    }
    r["game"] = std::move(game);
    return r;
}

bool RunReport::Write(const std::string& path)
{
    std::string tmp = path + ".tmp";
    {
        // The stream has its own block so that it is closed before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) {
            Log::Errorf("Cannot write the report to '{}'", path);
            return false;
        }
        out << Build().dump(2) << '\n';
        // Flushing brings out errors still hidden in the buffer, before an earlier report at
        // `path` is replaced.
        if (!out.flush()) {
            Log::Errorf("Cannot write the report to '{}'", path);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // Logged before the clean-up, because remove() overwrites `ec`.
        Log::Errorf("Cannot write the report to '{}': {}", path, ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace Platform
