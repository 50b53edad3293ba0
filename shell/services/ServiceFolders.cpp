/*
 * Picks the state folder, creates it on demand and writes text files. Failures are logged and come
 * back as an empty path or false, and both writers answer an empty path with false.
 */
#include "shell/services/ServiceFolders.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"

#include <cstdlib>
#include <fstream>

namespace Shell {

namespace fs = std::filesystem;

namespace {
fs::path& Override()
{
    static fs::path p;
    return p;
}

fs::path Choose()
{
    // Evaluated on every call, so a new override applies at once. A configDir of "/tmp/run" gives
    // "/tmp/run/state".
    if (!Override().empty())
        return Override();
    const std::string& configDir = Platform::Application::Options().configDir;
    if (!configDir.empty())
        return fs::path(configDir) / "state";
    return Platform::SettingsStore::DefaultStateDirectory(); // XDG on Linux, the pref path on a phone
}

bool Ensure(const fs::path& dir)
{
    if (dir.empty())
        return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder already exists.
    if (ec) {
        Platform::Log::Errorf("Cannot create the folder {}: {}", dir.string(), ec.message());
        return false;
    }
    return true;
}
} // namespace

fs::path ServiceFolders::State()
{
    fs::path dir = Choose();
    return Ensure(dir) ? dir : fs::path{};
}

fs::path ServiceFolders::StateSub(const std::string& name)
{
    fs::path root = State();
    // Joining a name to an empty root would give a relative path and create the folder in the
    // working directory.
    if (root.empty())
        return {};
    fs::path dir = root / name;
    return Ensure(dir) ? dir : fs::path{};
}

void ServiceFolders::SetStateOverride(const fs::path& dir) { Override() = dir; }

bool ServiceFolders::AppendLine(const fs::path& file, const std::string& line)
{
    if (file.empty())
        return false;
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line << '\n';
    // Flushed before the test so that buffered write errors show in the stream state.
    out.flush();
    if (!out) {
        Platform::Log::Errorf("Cannot write {}", file.string());
        return false;
    }
    return true;
}

bool ServiceFolders::WriteFile(const fs::path& file, const std::string& text)
{
    if (file.empty())
        return false;
    fs::path tmp = file;
    tmp += ".tmp";
    {
        // The temporary file lies beside the target, keeping the rename within one folder. This
        // scope closes it before the rename, and a failed write leaves the old file untouched.
        std::ofstream out(tmp, std::ios::trunc | std::ios::binary);
        out << text;
        out.flush();
        if (!out) {
            Platform::Log::Errorf("Cannot write {}", tmp.string());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) {
        Platform::Log::Errorf("Cannot replace {}: {}", file.string(), ec.message());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace Shell
