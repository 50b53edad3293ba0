/*
 * Passes two bound control actions on to the ad controller and the URL opener, with the coin flag
 * set by a delayed call made by name.
 */
#include "shell/ads/RewardsHandler.h"

#include "framework/core/AdController.h"
#include "platform/app/UrlOpener.h"
#include "shell/services/ShellConfig.h"

namespace Shell {

HH_REGISTER_COMPONENT(RewardsHandler, Platform::Behaviour)
void RewardsHandler::RegisterType(Platform::TypeBuilder<RewardsHandler>& t)
{
    t.Method("OnWatchVideoForCoins", &RewardsHandler::OnWatchVideoForCoins);
    t.Method("OnYoutubeSubscribe", &RewardsHandler::OnYoutubeSubscribe);
    t.Method("AssignYoutubeCoins", &RewardsHandler::AssignYoutubeCoins);
}

void RewardsHandler::OnWatchVideoForCoins()
{
    if (Ordvane::AdController* ads = Ordvane::AdController::instance())
        ads->ShowRewardAd(1);
}

void RewardsHandler::OnYoutubeSubscribe()
{
    const std::string& url = ShellConfig::Get().videoChannelUrl;
    if (!url.empty())
        Platform::UrlOpener::OpenUrl(url);
    // The string has to match the name registered in RegisterType. This runs even when the url is
    // empty, so the flag is then set with no page opened.
    Invoke("AssignYoutubeCoins", 2.f);
}

void RewardsHandler::AssignYoutubeCoins()
{
    if (!youtubeCoinsAssigned)
        youtubeCoinsAssigned = true;
}

} // namespace Shell
