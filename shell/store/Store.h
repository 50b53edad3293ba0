#pragma once
// The no-ads purchase: the menu's REMOVE ADS and RESTORE PURCHASES controls call this
// component (on the kept AdController object); a bought or restored "noads" product lands in
// IAPScript::OnNoadsPurchase. Call-backs from the kit are posted to the main thread.
#include "platform/scene/GameObject.h"
#include "shell/store/StoreService.h"

#include <memory>

namespace Shell {

class Store : public Platform::Behaviour {
    HH_COMPONENT(Store)
public:
    static Store* instance() { return s_Instance.get(); }
    static void SetService(std::shared_ptr<StoreService> s) { s_Service = std::move(s); }
    static StoreService* Service() { return s_Service.get(); }

    void Awake() override;
    void OnDestroy() override;
    void BuyNoAds();
    void RestorePurchases();

private:
    bool m_Buying = false; // a confirmation panel is open
    static inline Platform::Ref<Store> s_Instance;
    static inline std::shared_ptr<StoreService> s_Service;
};

// The purchase kit's success call-back for the no-ads product.
class IAPScript {
public:
    static void OnNoadsPurchase();
};

} // namespace Shell
