#include "platform/app/Application.h"

#include "platform/app/AppLifecycle.h"
#include "platform/app/RunReport.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"
#include "platform/settings/SettingsStore.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace Platform {

namespace {
constexpr Uint32 kHiddenPollMs = 50;     // event poll interval while hidden
constexpr Uint32 kInactiveFrameMs = 100; // extra wait per frame while shown without the focus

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

} // namespace

void Application::AddService(Service service) { Services().push_back(std::move(service)); }

int Application::Run(const LaunchOptions& options)
{
    // The run's world: the services install physics, navigation and input into it, and it
    // tears them down (after the scenes) when the run ends, whichever way it ends.
    World world;
    s_Options = options;
    Log::SetConsoleLevel(options.logLevel);
    if (!options.dataDir.empty() && !Resources::SetRoot(options.dataDir))
        return ExitCodes::BadUsage; // a refused command-line value, like any other

    if (!options.configDir.empty())
        SettingsStore::Open(options.configDir);
    // The log file sits in the state folder: the session's own (<config-dir>/state) when a
    // folder was given, as the service stand-ins' files do.
    {
        const std::filesystem::path stateDir =
            options.configDir.empty() ? SettingsStore::DefaultStateDirectory() : std::filesystem::path(options.configDir) / "state";
        std::error_code ec;
        std::filesystem::create_directories(stateDir, ec);
        Log::SetFile((stateDir / "hollowhouse.log").string());
    }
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
    RunReport::SetValue("content_root", Resources::Root().string());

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
        // Fixed-step runs (replays, tests) keep stepping: only a real clock waits for the player.
        if (realTime && AppLifecycle::IsHidden()) {
            // Out of sight: no simulation, no drawing; the event pump keeps running to hear the
            // return, and the clock restarts then (no leap of game time).
            SDL_Delay(kHiddenPollMs);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        if (realTime && !AppLifecycle::IsActive())
            SDL_Delay(kInactiveFrameMs); // shown behind another window: a few frames a second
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
    SettingsStore::Save(); // exit: the last moment settings kept in memory are written
    for (auto it = started.rbegin(); it != started.rend(); ++it)
        if ((*it)->stop) (*it)->stop();
    world.Shutdown();
    return code;
}

} // namespace Platform
