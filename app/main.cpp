// hollowhouse: the game's executable. Parses the command line and hands over to the application.
// The entry point goes through SDL_main: on a phone SDL's activity calls it from its own thread
// (the game is the shared library "main" there); on the desktop it is the process's main.
#include "app/Autopilot.h"
#include "app/Services.h"
#include "framework/core/GameOptions.h"
#include "platform/app/Application.h"
#include "platform/app/CommandLine.h"
#include "platform/input/InputReplay.h"
#include "shell/Registration.h"

#include <SDL.h>
#include <SDL_main.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    // The engine parses its own options; the game's (--skip-intro, --no-ghosts) land in `game`.
    Ordvane::GameOptions game;
    const std::vector<Platform::CommandLineOption> gameOptions = Ordvane::GameOptions::CommandLine(game);
    Platform::CommandLineResult parsed = Platform::ParseCommandLine(argc, argv, gameOptions);
    if (!parsed.ok) {
        std::fprintf(stderr, "hollowhouse: %s\n\n%s", parsed.error.c_str(), Platform::UsageText(gameOptions).c_str());
        return Platform::ExitCodes::BadUsage;
    }
    if (parsed.options.help) {
        std::printf("%s", Platform::UsageText(gameOptions).c_str());
        return Platform::ExitCodes::Success;
    }
    Ordvane::GameOptions::Set(game);
    if (parsed.options.version) {
        std::printf("hollowhouse %s\n", HH_VERSION);
        return Platform::ExitCodes::Success;
    }
    Platform::LaunchOptions options = parsed.options;
    // A file or folder named on the command line that cannot be used is a bad value: every one
    // of them is refused the same way, before anything starts.
    auto refuse = [](const std::string& what) {
        std::fprintf(stderr, "hollowhouse: %s\n", what.c_str());
        return Platform::ExitCodes::BadUsage;
    };
    if (std::error_code ec; !options.dataDir.empty() && !std::filesystem::is_directory(options.dataDir, ec))
        return refuse("--data-dir " + options.dataDir + ": not a folder");
    if (!options.autopilot.empty()) {
        std::string error;
        if (!HollowHouse::Autopilot::Load(options.autopilot, error))
            return refuse("--autopilot " + error);
    }
    if (!options.replay.empty()) {
        // A replay carries the step and the seed it was recorded with; --fixed-dt overrides.
        Platform::ReplayResult r = Platform::InputReplay::Load(options.replay);
        if (!r.ok) {
            return refuse("--replay " + r.error);
        }
        if (options.fixedDt <= 0.f)
            options.fixedDt = Platform::InputReplay::File().fixedDt;
        options.seed = Platform::InputReplay::File().seed;
    }
    Shell::RegisterShellTypes();
    HollowHouse::RegisterServices();
    return Platform::Application::Run(options);
}
