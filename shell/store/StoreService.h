#pragma once
// What the no-ads purchase asks of an in-app purchase kit, and the local stand-in. The
// stand-in asks on a confirmation panel ("StorePanel": BUY / CANCEL); a bought product is kept
// as a receipt in <state>/purchases.json, which Restore reads back (a wiped settings folder
// gets "noads" again). Results are raised on a worker thread; callers post to the main thread.
#include <functional>
#include <string>
#include <vector>

namespace Shell {

struct PurchaseResult {
    bool ok = false;
    std::string productId;
    std::string error; // "cancelled" or what failed
};

class StoreService {
public:
    virtual ~StoreService() = default;
    // The product's localized price text; empty when the product is unknown.
    virtual std::string LocalizedPrice(const std::string& productId) const = 0;
    virtual void Purchase(const std::string& productId, std::function<void(PurchaseResult)> done) = 0;
    virtual void Restore(std::function<void(std::vector<std::string> products)> done) = 0;
};

class LocalStore : public StoreService {
public:
    static constexpr const char* kReceipts = "purchases.json";
    std::string LocalizedPrice(const std::string& productId) const override;
    void Purchase(const std::string& productId, std::function<void(PurchaseResult)> done) override;
    void Restore(std::function<void(std::vector<std::string>)> done) override;

    static std::vector<std::string> ReadReceipts();
    static bool WriteReceipt(const std::string& productId);
};

} // namespace Shell
