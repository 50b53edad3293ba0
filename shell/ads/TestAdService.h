#pragma once
// Local stand-ins for the advertising SDK behind Ordvane::AdController: interstitials and
// rewarded videos show a TestAdPanel; the other formats (banners, app-open, rewarded
// interstitial) only log. A rewarded video watched to the end grants its reward through the
// interface manager when the controller asked for the extra day (rewardType 1).
#include <string>

namespace Shell {

class TestAdService {
public:
    // Seconds of real time a rewarded video runs before its reward is earned.
    static inline float s_RewardedSeconds = 5.f;

    // The AdServices "ads" hook: format and action as AdController names them.
    static void HandleAd(const std::string& format, const std::string& action);
    // Called when a rewarded video was watched to the end.
    static void GrantReward();
};

// Installs the stand-ins as the "ads" service, keeping every other installed service.
void InstallTestAdServices();

} // namespace Shell
