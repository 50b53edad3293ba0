#pragma once
// Two small reward hooks for controls: a rewarded video of kind 1 shown without loading one
// first, and the maker's video channel opened with its one-time flag set 2 s later. The game
// has no coins, so no control of ours grants anything through them; the component sits on the
// kept AdController object for a control to bind to.
#include "platform/scene/GameObject.h"

namespace Shell {

class RewardsHandler : public Platform::Behaviour {
    HH_COMPONENT(RewardsHandler)
public:
    static inline bool youtubeCoinsAssigned = false;
    void OnWatchVideoForCoins();
    void OnYoutubeSubscribe();

private:
    void AssignYoutubeCoins();
};

} // namespace Shell
