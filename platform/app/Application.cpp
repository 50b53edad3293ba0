#include "platform/app/Application.h"

#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/settings/SettingsStore.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace Platform {

namespace {
std::vector<Application::Service>& Services()
{
    static std::vector<Application::Service> s;
    return s;
}

// Resident memory of the process in KiB (Linux and Android keep it in /proc), or -1.
long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = -1;
    if (!(statm >> pages >> resident))
        return -1;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool HasDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
} // namespace

void Application::AddService(Service service) { Services().push_back(std::move(service)); }

int Application::Run(const LaunchOptions& options)
{
    s_Options = options;
    Log::SetConsoleLevel(options.logLevel);
    if (options.mode == RunMode::Windowed && !HasDisplay()) {
        Log::Error("No display to open a window on (DISPLAY is not set): use --offscreen or --headless");
        return ExitCodes::Failure;
    }
    if (!options.dataDir.empty() && !Resources::SetRoot(options.dataDir))
        return ExitCodes::BadUsage; // a refused command-line value, like any other

    if (!options.configDir.empty())
        SettingsStore::Open(options.configDir);
    // --trace: the report's state as one JSON line every traceEvery frames (and after the last
    // frame), flushed at once so a run that dies still leaves what it saw.
    std::ofstream trace;
    if (!options.traceFile.empty()) {
        trace.open(options.traceFile, std::ios::trunc);
        if (!trace) {
            Log::Errorf("Cannot write the trace to '{}'", options.traceFile);
            return ExitCodes::BadUsage;
        }
    }
    auto traceLine = [&] {
        nlohmann::json line = RunReport::Build();
        if (const long kb = ResidentKilobytes(); kb >= 0)
            line["memory_kb"] = kb;
        trace << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        trace.flush();
    };
    Random::Seed(options.seed);
    RunReport::SetValue("mode", RunModeName(options.mode));
    RunReport::SetValue("seed", options.seed);

    if (!SceneManager::LoadBuildList())
        return ExitCodes::Failure;

    std::vector<Service*> started;
    for (Service& s : Services()) {
        if (s.start && !s.start(options)) {
            Log::Errorf("Could not start {}", s.name);
            for (auto it = started.rbegin(); it != started.rend(); ++it)
                if ((*it)->stop) (*it)->stop();
            return ExitCodes::Failure;
        }
        started.push_back(&s);
    }

    bool ok = options.scene.empty() ? SceneManager::LoadScene(0) : SceneManager::LoadScene(options.scene);
    if (!ok) {
        for (auto it = started.rbegin(); it != started.rend(); ++it)
            if ((*it)->stop) (*it)->stop();
        return ExitCodes::BadUsage;
    }
    // The first scene is in place before the first frame.
    SceneManager::EndOfFrame();

    // Headless runs without --fixed-dt step at 60 frames per second of game time, as fast as
    // the machine allows; windowed and offscreen runs follow the wall clock.
    const bool realTime = options.fixedDt <= 0.f && options.mode != RunMode::Headless;
    const float fixedDt = options.fixedDt > 0.f ? options.fixedDt : 1.f / 60.f;
    uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    int64_t frames = 0;
    while (!Engine::IsQuitRequested() && (options.frames < 0 || frames < options.frames)) {
        bool keepGoing = true;
        for (Service* s : started)
            if (s->beforeFrame && !s->beforeFrame())
                keepGoing = false;
        if (!keepGoing)
            break;
        float dt = fixedDt;
        if (realTime) {
            uint64_t now = SDL_GetPerformanceCounter();
            dt = static_cast<float>(static_cast<double>(now - last) / freq);
            last = now;
        }
        Engine::Frame(dt);
        for (Service* s : started)
            if (s->afterFrame)
                s->afterFrame();
        ++frames;
        if (trace.is_open() && frames % options.traceEvery == 0)
            traceLine();
    }
    if (trace.is_open() && frames % options.traceEvery != 0)
        traceLine();

    int code = ExitCodes::Success;
    if (!options.reportFile.empty() && !RunReport::Write(options.reportFile))
        code = ExitCodes::Failure;
    // Objects go first, while the services their components talk to still exist.
    SceneManager::UnloadAll();
    for (auto it = started.rbegin(); it != started.rend(); ++it)
        if ((*it)->stop) (*it)->stop();
    Engine::Shutdown();
    return code;
}

} // namespace Platform
