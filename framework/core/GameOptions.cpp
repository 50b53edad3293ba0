/*
 * Builds flags that point into the caller's object, so parsing leaves Current() unchanged until
 * Set copies that object in.
 */
#include "framework/core/GameOptions.h"

namespace Ordvane {

GameOptions GameOptions::s_Current;

std::vector<Platform::CommandLineOption> GameOptions::CommandLine(GameOptions& into)
{
    return {
        Platform::FlagOption("skip-intro", "skip the opening scenes and start at the main menu or --scene", &into.skipIntro),
        Platform::FlagOption("no-ghosts", "play without ghosts", &into.noGhosts),
    };
}

} // namespace Ordvane
