#include "shell/ads/TestAdService.h"

#include "framework/core/AdController.h"
#include "framework/ui/core/UIManager.h"
#include "platform/core/Log.h"
#include "shell/ads/TestAdPanel.h"

namespace Shell {

void TestAdService::GrantReward()
{
    Ordvane::AdController* ads = Ordvane::AdController::instance();
    if (!ads || ads->rewardType != 1)
        return; // only the extra day is a reward in this game
    if (Ordvane::UIManager* ui = Ordvane::UIManager::instance())
        ui->CallBackVideo();
}

void TestAdService::HandleAd(const std::string& format, const std::string& action)
{
    if (format == "interstitial" && action == "show") {
        if (!TestAdPanel::Current(TestAdPanel::Kind::Interstitial))
            TestAdPanel::Open(TestAdPanel::Kind::Interstitial, 0.f);
        return;
    }
    // A rewarded "load" shows the video as soon as it has loaded, as the SDK flow does.
    if (format == "rewarded" && (action == "load" || action == "show")) {
        if (!TestAdPanel::Current(TestAdPanel::Kind::Rewarded))
            TestAdPanel::Open(TestAdPanel::Kind::Rewarded, s_RewardedSeconds, &TestAdService::GrantReward);
        return;
    }
    Platform::Log::Messagef("Test ads: {} {} (nothing to show)", format, action);
}

void InstallTestAdServices()
{
    Ordvane::AdServices services = Ordvane::AdController::Services();
    services.ads = &TestAdService::HandleAd;
    Ordvane::AdController::SetServices(std::move(services));
}

} // namespace Shell
