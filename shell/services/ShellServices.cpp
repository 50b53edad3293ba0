/*
 * Connects the framework's AdController to the shell's components by giving each component its
 * local service object and then filling one table of callbacks. A request made on AdController
 * comes back through that table, and the callbacks written here look up their target by instance()
 * at call time. They can therefore be installed before any component has woken, and do nothing
 * while none has.
 */
#include "shell/services/ShellServices.h"

#include "framework/core/AdController.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "shell/ads/AdsManager.h"
#include "shell/ads/LocalAdSdk.h"
#include "shell/menu/MoreGamesPanel.h"
#include "shell/notifications/Notifynow.h"
#include "shell/rate/RateScript.h"
#include "shell/remote/RemoteServicesManager.h"
#include "shell/share/ShareManager.h"
#include "shell/store/Store.h"

namespace Shell {

using Ordvane::AdController;

namespace {

// An unlisted kind is dropped without a message. Arguments a kind has no use for are ignored:
// "url" drops the text, and "screenshot" drops both.
void Share(const std::string& kind, const std::string& text, const std::string& url)
{
    ShareManager* s = ShareManager::instance();
    if (!s)
        return;
    if (kind == "text")
        s->ShareText(text);
    else if (kind == "screenshot")
        s->ShareScreenshot();
    else if (kind == "text_url")
        s->ShareTextAndURL(text, url);
    else if (kind == "text_url_whatsapp")
        s->ShareTextAndURLToWhatsApp(text, url);
    else if (kind == "url")
        s->ShareURL(url);
}

} // namespace

void InstallLocalServices()
{
    auto sdk = std::make_shared<LocalAdSdk>();
    sdk->fromShellConfig = true;
    AdsManager::SetSdk(sdk, std::make_shared<LocalConsentService>());
    RemoteServicesManager::SetServices(std::make_shared<LocalAppServices>());
    Store::SetService(std::make_shared<LocalStore>());
    ShareManager::SetSheet(std::make_shared<LocalShareSheet>());
    Notifynow::SetService(std::make_shared<LocalNotifications>());

    // This is a copy, so entries not assigned below keep their present values, and nothing changes
    // until SetServices hands the table back.
    Ordvane::AdServices services = AdController::Services();
    services.ads = &AdsManager::Handle;
    services.analytics = &RemoteServicesManager::LogAnalytics;
    services.checkRate = [] {
        if (RateScript* r = RateScript::instance())
            r->CheckRateToShow();
    };
    services.crossPromotion = &ShowCrossPromotionCard;
    services.moreGames = [] {
        // The address is read at each press, so a later change to moreGamesUrl is picked up.
        if (AdController* ac = AdController::instance(); ac && !ac->moreGamesUrl.empty())
            Platform::UrlOpener::OpenUrl(ac->moreGamesUrl);
    };
    services.share = &Share;
    AdController::SetServices(std::move(services));
}

void OnAppReturnedToForeground()
{
    if (AdController* ac = AdController::instance())
        ac->ShowAppOpenAd();
}

} // namespace Shell
