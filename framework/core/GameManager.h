#pragma once
// The game flow's scene-wide service. For now it only announces the win; the days, the story,
// the spawn points and the endings hang off it later.
#include "framework/core/Singleton.h"

namespace Ordvane {

class GameManager : public Singleton<GameManager> {
    HH_COMPONENT(GameManager)
public:
    // The player reached the exit (the motor's "gameWinTrigger"). Logs "Game won" (message level).
    void ShowGameWin();
};

} // namespace Ordvane
