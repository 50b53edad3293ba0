/*
 * Runs the no-ads purchase from the menu press to the saved setting. BuyNoAds and RestorePurchases
 * each start a request on the installed service, whose answer is posted to the main thread. Both
 * successful paths end in OnNoadsPurchase, which saves the setting, hides the banners and tells
 * AdsManager.
 */
#include "shell/store/Store.h"

#include "framework/core/AdController.h"
#include "platform/core/Log.h"
#include "platform/settings/SettingsStore.h"
#include "shell/ads/AdsManager.h"
#include "shell/services/MainThread.h"
#include "shell/services/ShellConfig.h"

#include <algorithm>

namespace Shell {

using namespace Platform;

HH_REGISTER_COMPONENT(Store, Platform::Behaviour)
void Store::RegisterType(Platform::TypeBuilder<Store>& t)
{
    t.Method("BuyNoAds", &Store::BuyNoAds);
    t.Method("RestorePurchases", &Store::RestorePurchases);
}

void IAPScript::OnNoadsPurchase()
{
    // A purchase is written at once, not at the next save moment: a kill must not lose it.
    if (!SettingsStore::SetString("noads", "true") || !SettingsStore::Save())
        Log::Warning("\"noads\" could not be saved; advertisements stay off for this session");
    // Banners may already be on screen, so they are taken down here. Either object may be absent
    // without stopping the other's step.
    if (Ordvane::AdController* ads = Ordvane::AdController::instance()) {
        ads->HideBannerAd();
        ads->HideAdaptiveBanner();
    }
    if (AdsManager* m = AdsManager::instance())
        m->OnNoAdsBought();
    Log::Message("No-ads purchase stored");
}

void Store::Awake()
{
    // Only the copy on the AdController's object, or the first to wake when there is none, becomes
    // the instance.
    Ordvane::AdController* ac = Ordvane::AdController::instance();
    if ((ac && ac->gameObject() != gameObject()) || s_Instance)
        return;
    s_Instance = this;
}

void Store::OnDestroy()
{
    if (s_Instance.get() == this)
        s_Instance = nullptr;
}

void Store::BuyNoAds()
{
    if (!s_Service || m_Buying)
        return;
    if (SettingsStore::GetString("noads", "") == "true") {
        Log::Message("Advertisements are already removed");
        return;
    }
    // Set before the request and cleared in the posted answer, so a second press cannot open
    // another purchase and the worker never touches the flag.
    m_Buying = true;
    Ref<Store> self = this;
    s_Service->Purchase(ShellConfig::Get().noAdsProductId, [self](PurchaseResult r) {
        MainThread::Post([self, r] {
            // Cleared on failure and cancel as well, or the button would stay dead after one
            // cancelled purchase.
            if (Store* s = self.get())
                s->m_Buying = false;
            // Success alone is not enough: the answer must also name the no-ads product.
            if (r.ok && r.productId == ShellConfig::Get().noAdsProductId)
                IAPScript::OnNoadsPurchase();
            else
                Log::Messagef("Purchase of {} not completed: {}", r.productId, r.error);
        });
    });
}

void Store::RestorePurchases()
{
    if (!s_Service)
        return;
    // Captures no component, since the answer uses only static functions; it still takes effect if
    // this Store is gone by then.
    s_Service->Restore([](std::vector<std::string> products) {
        MainThread::Post([products] {
            const std::string& id = ShellConfig::Get().noAdsProductId;
            if (std::find(products.begin(), products.end(), id) != products.end()) {
                IAPScript::OnNoadsPurchase();
                Log::Message("Purchases restored");
            } else {
                Log::Message("Nothing to restore");
            }
        });
    });
}

} // namespace Shell
