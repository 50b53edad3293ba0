#pragma once
// The executable's options. Parsed once in main() before anything starts; every value is
// checked here, so the rest of the program can trust LaunchOptions. The engine layer parses only
// what it runs on (mode, clock, files, window); the game hands its own options in as
// CommandLineOption entries and keeps their values itself.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

namespace ExitCodes {
inline constexpr int Success = 0;
inline constexpr int Failure = 1;
inline constexpr int BadUsage = 2; // the command line was refused
} // namespace ExitCodes

// windowed: SDL2 window; offscreen: real GL rendering without a display; headless: no renderer
// and no audio device, pure simulation.
enum class RunMode { Windowed, Offscreen, Headless };
const char* RunModeName(RunMode mode);

struct LaunchOptions {
    RunMode mode = RunMode::Windowed;
    std::string scene;        // scene name to start in; empty = build index 0
    int frames = -1;          // frames to run before quitting, >= 0; -1 = until the player quits
    float fixedDt = 0.0f;     // seconds added to the clock per frame, in (0, 1]; 0 = real time
    std::uint64_t seed = 1;   // random seed; never derived from the time, so runs repeat
    std::string configDir;    // settings folder; empty = SettingsStore::DefaultDirectory()
    std::string dataDir;      // content folder; empty = Resources' default root
    std::string reportFile;   // run report written on exit; empty = none
    std::string traceFile;    // the report's state as JSON lines during the run; empty = none
    int traceEvery = 30;      // frames between two trace lines, 1..1000000
    std::string logLevel = "message"; // lowest console level: message, warning, error or off
    bool version = false;
    bool help = false;

    std::string screenshot;   // PNG of the last frame; empty = none
    std::string record;       // input recorded to this replay file; empty = none
    std::string replay;       // input read from this replay file; empty = live input
    std::string autopilot;    // route file the developer's route driver plays; empty = none
    int width = 1280;         // window or render size in pixels, 1..16384
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // --resolution, --fullscreen or --vsync was given: it wins over the stored display settings.
    bool windowGiven = false;
    bool debug = false;
};

// An option the engine layer does not know, parsed for its owner (the game). `apply` receives
// the value ("" for a flag) and returns an error text without the option's name, or "" when
// the value was taken. Listed in the usage text before --version and --help.
struct CommandLineOption {
    std::string name;      // without the leading --
    const char* valueName; // nullptr for a flag
    std::string description;
    std::function<std::string(std::string_view value)> apply;
};
// A flag option that sets `*target` (which must outlive the parse).
CommandLineOption FlagOption(std::string name, std::string description, bool* target);

struct CommandLineResult {
    bool ok = false;
    LaunchOptions options;
    std::string error; // names the option at fault; empty when ok
};

// Accepts "--opt value" and "--opt=value"; a later repeat of an option wins.
// `extra` options are tried after the engine's own (an engine name cannot be taken over).
CommandLineResult ParseCommandLine(int argc, const char* const* argv, const std::vector<CommandLineOption>& extra = {});
// Every option with a one-line description, for --help and after a usage error.
std::string UsageText(const std::vector<CommandLineOption>& extra = {});

} // namespace Platform
