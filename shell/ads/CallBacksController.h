#pragma once
// Routes a granted rewarded-video reward to the game: the extra day's kind (1, shell.json
// "ads.rewardType") reaches the interface manager's CallBackVideo; any other kind grants nothing.
namespace Shell {

class CallBacksController {
public:
    static void CallBackVideoWatched();
};

} // namespace Shell
