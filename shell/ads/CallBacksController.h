#pragma once
// Routes a granted rewarded-video reward to the game: kind 1 (the extra day) reaches the
// interface manager's CallBackVideo; any other kind grants nothing.
namespace Shell {

class CallBacksController {
public:
    static void CallBackVideoWatched();
};

} // namespace Shell
