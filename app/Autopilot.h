#pragma once
// A developer's route driver: plays the game from a route file (docs/autopilot.md) by sending
// the same input events a player's keyboard, mouse and on-screen stick would: view turns,
// the movement stick, named buttons, weapon keys and on-screen taps. It reads the scene only
// to decide what to press (where the player stands, where things are, which ghosts are up);
// it never moves, opens or collects anything itself. With --record the run becomes a replay
// file, which is how the longer replays in tests/replays are made.
//
// Runs once per frame before the engine's frame (events injected now are latched in that
// frame), main thread only.
#include <string>

namespace HollowHouse::Autopilot {

// Reads and checks the route; false with `error` naming the file and the step at fault.
bool Load(const std::string& path, std::string& error);
// One frame of driving; does nothing when no route is loaded.
void Step();
// The route finished every step (a failed step stops it and logs an error).
bool Finished();

} // namespace HollowHouse::Autopilot
