/*
 * Plays the part of a purchase kit with a confirmation panel and a receipt file. Purchase shows
 * the panel, and its buttons end in one shared closure that removes the panel, records a bought
 * product and raises the result. Restore raises whatever the receipt file lists. File work happens
 * on the calling thread, and only the callbacks move to the worker.
 */
#include "shell/store/StoreService.h"

#include "platform/core/Log.h"
#include "platform/resources/JsonReader.h"
#include "platform/scene/Lifecycle.h"
#include "shell/services/MainThread.h"
#include "framework/ui/menu/MenuFocus.h"
#include "shell/services/PanelKit.h"
#include "shell/services/ServiceFolders.h"
#include "shell/services/ShellConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace Shell {

using namespace Platform;
namespace fs = std::filesystem;

// An empty string means the product has no configured price, which Purchase treats as an unknown
// product.
std::string LocalStore::LocalizedPrice(const std::string& productId) const
{
    const auto& prices = ShellConfig::Get().prices;
    auto it = prices.find(productId);
    return it == prices.end() ? std::string() : it->second;
}

// Gives an empty list when there is no state folder, no file or no usable content, so callers
// cannot tell these apart from having bought nothing. Entries that are not strings are skipped.
std::vector<std::string> LocalStore::ReadReceipts()
{
    std::vector<std::string> out;
    const fs::path dir = ServiceFolders::State();
    if (dir.empty())
        return out;
    std::ifstream in(dir / kReceipts, std::ios::binary);
    if (!in)
        return out;
    nlohmann::json doc = Platform::ReadJsonOrDiscarded(in);
    if (!doc.is_object() || !doc.contains("products") || !doc["products"].is_array()) {
        Log::Warningf("{}: unreadable receipts; nothing to restore", (dir / kReceipts).string());
        return out;
    }
    for (const auto& p : doc["products"])
        if (p.is_string())
            out.push_back(p.get<std::string>());
    return out;
}

// Rewrites the whole list with the product added, keeping earlier receipts. Buying the same
// product twice leaves one entry.
bool LocalStore::WriteReceipt(const std::string& productId)
{
    std::vector<std::string> products = ReadReceipts();
    if (std::find(products.begin(), products.end(), productId) == products.end())
        products.push_back(productId);
    const fs::path dir = ServiceFolders::State();
    if (dir.empty())
        return false;
    return ServiceFolders::WriteFile(dir / kReceipts, nlohmann::json{{"products", products}}.dump(1) + "\n");
}

// The done callback must be callable, as it is invoked without a check. It is raised once a button
// is pressed, or straight away for an unknown product.
void LocalStore::Purchase(const std::string& productId, std::function<void(PurchaseResult)> done)
{
    const std::string price = LocalizedPrice(productId);
    if (price.empty()) {
        MainThread::RunOnWorker([done, productId] { done({false, productId, "unknown product"}); });
        return;
    }
    // A second request while the panel is open waits for the open one.
    GameObject* root = PanelKit::Canvas("StorePanel", 9200);
    PanelKit::Box("Backdrop", root->transform(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f, 0.f, 0.6f});
    Transform* card = PanelKit::Box("Card", root->transform(), {0.3f, 0.3f}, {0.7f, 0.7f}, {0.08f, 0.08f, 0.1f, 0.98f})->transform();
    PanelKit::Label("Title", card, {0.f, 0.7f}, {1.f, 0.95f}, "TEST STORE", 48);
    PanelKit::Label("Body", card, {0.f, 0.4f}, {1.f, 0.7f}, "Remove advertisements for " + price + "?\n(local stand-in: nothing is charged)", 30);
    // The closure outlives this call, so it holds a Ref and looks the panel up again when pressed.
    Ref<GameObject> rootRef = root;
    auto finish = [rootRef, done, productId](bool bought) {
        if (GameObject* r = rootRef.get())
            Destroy(r);
        PurchaseResult result{bought, productId, bought ? "" : "cancelled"};
        // The receipt is written before the result is raised, so a Restore made in answer to it
        // can find the product. A failed write only logs: the purchase still counts as bought.
        if (bought && !WriteReceipt(productId))
            Log::Warning("The purchase receipt could not be written; restore will not find it");
        MainThread::RunOnWorker([done, result] { done(result); });
    };
    PanelKit::Button("StoreBuyButton", card, {0.55f, 0.08f}, {0.92f, 0.3f}, "BUY", [finish] { finish(true); });
    Button* cancel = PanelKit::Button("StoreCancelButton", card, {0.08f, 0.08f}, {0.45f, 0.3f}, "CANCEL", [finish] { finish(false); });
    auto* focus = root->AddComponent<Ordvane::MenuFocus>();
    focus->SetModal(true);
    focus->AddBackButton(cancel);
    // The result comes only from the buttons. If a scene change took the panel away, done would
    // not run and Store would go on refusing new purchases.
    PanelKit::KeepAcrossScenes(root);
}

void LocalStore::Restore(std::function<void(std::vector<std::string>)> done)
{
    std::vector<std::string> products = ReadReceipts();
    MainThread::RunOnWorker([done, products] { done(products); });
}

} // namespace Shell
