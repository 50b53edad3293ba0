#pragma once
// The services' settings from content/shell.json ("ads", "store", "share", "moreGames",
// "notifications", "rate" sections), each value overridable through the settings store under
// the key named beside it. Read once per process; Reload reads again (tests). A missing or
// malformed field logs an error naming the file and field and keeps its default (an empty
// address opens nothing; an empty unit identifier loads nothing).
#include <map>
#include <string>
#include <vector>

namespace Ordvane {
class AdController;
}

namespace Shell {

struct PromotedGameTile {
    std::string title;
    std::string url;
    float color[3] = {0.3f, 0.1f, 0.1f};
};

struct ShellSettings {
    // ads: unit identifiers by set and format (settings key "adUnit.<set>.<format>")
    std::map<std::string, std::map<std::string, std::string>> adUnits;
    bool useTestAds = true;            // settings key "useTestAds" (int 0/1)
    std::vector<std::string> testDeviceIds;
    std::string consentDebugGeography; // test mode only: "EEA", "NotEEA" or empty
    int rewardType = 1;                // the reward kind the extra day asks for
    float standInLoadSeconds = 0.5f;
    float standInRewardedSeconds = 5.f;
    std::vector<std::string> standInFailLoads; // format names
    std::vector<std::string> standInFailShows;
    // store
    std::string noAdsProductId = "noads";
    std::map<std::string, std::string> prices; // product id -> localized price text
    // sharing and store pages
    std::string gameTitle = "Hollow House";
    std::string storePageUrl;   // this game's store page
    std::string developerPageUrl;
    std::string videoChannelUrl;
    std::string promoText;      // ShareWatsAppOnly / ShareTxtWithUrl
    // more games
    std::vector<PromotedGameTile> moreGames;
    int moreGamesWaitSeconds = 2;
    // notifications
    std::string notificationContent = "Open now and play game!";
    std::vector<std::string> notificationTexts;
    std::vector<int> notificationHours{1, 24, 48, 72, 96, 120, 144, 168, 192, 360};
};

class ShellConfig {
public:
    static constexpr const char* kFile = "shell.json";
    static const ShellSettings& Get();
    static void Reload();
    // Writes the advertising settings into the controller (unit tables, test mode, title).
    static void ApplyAdSettings(Ordvane::AdController& controller);
};

} // namespace Shell
