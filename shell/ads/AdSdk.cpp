/*
 * Translates advertisement formats to and from their settings names through one table.
 */
#include "shell/ads/AdSdk.h"

#include <array>

namespace Shell {

namespace {
// Must keep the order of AdFormat, whose value is the index: Rewarded is 8, and kNames[8] is
// "rewarded".
constexpr std::array<const char*, 10> kNames = {"app_open", "interstitial", "rewarded_interstitial", "banner",
    "medium_banner", "adaptive_banner", "top_right_banner", "collapsible_banner", "rewarded", "native"};
}

const char* AdFormatName(AdFormat format) { return kNames[static_cast<size_t>(format)]; }

std::optional<AdFormat> AdFormatFromName(const std::string& name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i])
            return static_cast<AdFormat>(i);
    // An unknown name gives no format, which AdsManager::Handle ignores.
    return std::nullopt;
}

bool IsFullScreen(AdFormat f)
{
    return f == AdFormat::AppOpen || f == AdFormat::Interstitial || f == AdFormat::RewardedInterstitial
        || f == AdFormat::Rewarded;
}

} // namespace Shell
