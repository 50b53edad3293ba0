#pragma once
// The game's own run options: concepts the engine layer has no word for. The executable fills
// them from its command line (the engine parses the rest) before the run starts; the ghosts,
// the game flow, the services front and the menu read them. Main thread; unchanged during a run.
#include "platform/app/CommandLine.h"

#include <vector>

namespace Ordvane {

struct GameOptions {
    bool skipIntro = false; // --skip-intro: no opening scenes; straight to the menu or --scene
    bool noGhosts = false;  // --no-ghosts: every ghost deactivates itself before its first frame

    // The options of this run (defaults until Set).
    static const GameOptions& Current() { return s_Current; }
    static void Set(const GameOptions& options) { s_Current = options; }

    // The command-line options that fill `into` (which must outlive the parse).
    static std::vector<Platform::CommandLineOption> CommandLine(GameOptions& into);

private:
    static GameOptions s_Current;
};

} // namespace Ordvane
