/*
 * Builds the canvas of service buttons and the more-games tile beside the main menu, then keeps
 * both in step with the rest of the shell. Start makes everything once and keeps weak references
 * to the canvas and to the two labels whose text can change. From then on Update polls: it shows
 * the canvas only on panel 0 and rereads the stored state for the labels. The button handlers
 * therefore only pass the request on to the store, the rating prompt or the notification switch,
 * and never touch a label themselves.
 */
#include "shell/menu/ServicesMenu.h"

#include "framework/core/AdController.h"
#include "platform/scene/Lifecycle.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/ads/ShowConsentForm.h"
#include "shell/menu/MainPanelManager.h"
#include "shell/menu/MoreGamesPanel.h"
#include "shell/notifications/Notifynow.h"
#include "shell/rate/RateScript.h"
#include "framework/ui/menu/MenuFocus.h"
#include "shell/services/PanelKit.h"
#include "shell/share/ShareManager.h"
#include "shell/store/ProductIdPrice.h"
#include "shell/store/Store.h"

namespace Shell {

using namespace Platform;

namespace {
// The column's place in the canvas's reference units (1080 high): right-aligned with the menu's
// own bottom-right buttons, under the top banner.
constexpr float kRight = 120.f;
constexpr float kWidth = 460.f;
constexpr float kColumnTop = 100.f;
constexpr float kColumnHeight = 528.f; // eight rows of 66
// The column ends at 100 + 528 = 628, so the tile starts 18 units below it. A taller column needs
// this value moved as well.
constexpr float kTileTop = 646.f;
constexpr float kTileHeight = 150.f; // ends 284 units above the bottom

// Expects an element whose anchors both sit at the parent's top right corner, as the two callers
// create it. With the anchors at one point, the size delta is the real size; with the pivot in the
// same corner, the negated offsets move the element left and down from there.
void PlaceFromTopRight(Transform* t, float top, float height)
{
    auto* rect = t->gameObject()->GetComponent<RectTransform>();
    rect->setPivot({1.f, 1.f});
    rect->setSizeDelta({kWidth, height});
    rect->setAnchoredPosition({-kRight, -top});
}
} // namespace

HH_REGISTER_COMPONENT(ServicesMenu, Platform::Behaviour)
void ServicesMenu::RegisterType(Platform::TypeBuilder<ServicesMenu>& t)
{
    t.Method("BuyNoAds", &ServicesMenu::BuyNoAds);
    t.Method("RestorePurchases", &ServicesMenu::RestorePurchases);
    t.Method("ToggleNotifications", &ServicesMenu::ToggleNotifications);
    t.Method("RateGame", &ServicesMenu::RateGame);
}

void ServicesMenu::Start()
{
    // Above the menu canvas (0), below its promotion (5), splash (10) and loading (20) canvases.
    GameObject* canvas = PanelKit::Canvas("ServicesMenuCanvas", 2);
    // Kept so that Update can switch the canvas and OnDestroy can remove it.
    m_Canvas = canvas;
    // Its column and tile are walked with the menu's page, as one screen.
    canvas->AddComponent<Ordvane::MenuFocus>();
    // Scaled like the menu's canvas (its height is always 1080 units), so the column and the
    // tile keep their place beside the menu's own controls at any aspect ratio.
    canvas->GetComponent<CanvasScaler>()->setMatchWidthOrHeight(1.f);
    Transform* column = PanelKit::Element("Column", canvas->transform(), {1.f, 1.f}, {1.f, 1.f})->transform();
    PlaceFromTopRight(column, kColumnTop, kColumnHeight);
    Ref<ServicesMenu> self = this;
    // Wraps a method for a button's click. The lambda holds a reference that is tested on each
    // click, not a bare this, so a click that outlives the component does nothing.
    auto call = [self](void (ServicesMenu::*fn)()) {
        return [self, fn] {
            if (ServicesMenu* m = self.get())
                (m->*fn)();
        };
    };
    struct Row {
        const char* name;
        const char* label;
        std::function<void()> click;
    };
    // The share component goes on this object, not on the canvas, and its three rows reach it
    // through the same kind of tested reference.
    auto* share = gameObject()->AddComponent<ShareButton>();
    Ref<ShareButton> shareRef = share;
    auto shareCall = [shareRef](void (ShareButton::*fn)()) {
        return [shareRef, fn] {
            if (ShareButton* b = shareRef.get())
                (b->*fn)();
        };
    };
    // Order here is order on screen, top to bottom. The names matter too: the loop below compares
    // three of them to give those rows their extras.
    const Row rows[] = {
        {"RemoveAdsButton", "REMOVE ADS", call(&ServicesMenu::BuyNoAds)},
        {"RestorePurchasesButton", "RESTORE PURCHASES", call(&ServicesMenu::RestorePurchases)},
        {"ShareButton", "SHARE", shareCall(&ShareButton::ShareTextAndURL)},
        {"ShareWhatsAppButton", "SHARE ON WHATSAPP", shareCall(&ShareButton::ShareWatsappOnly)},
        {"ScreenshotButton", "SHARE A SCREENSHOT", shareCall(&ShareButton::ShareScreenshot)},
        {"RateGameButton", "RATE THE GAME", call(&ServicesMenu::RateGame)},
        {"PrivacyButton", "PRIVACY OPTIONS", {}},
        {"NotificationsButton", "NOTIFICATIONS: ON", call(&ServicesMenu::ToggleNotifications)},
    };
    const int n = static_cast<int>(std::size(rows));
    for (int i = 0; i < n; ++i) {
        // Anchors are fractions of the column, counted down from 1. With eight rows each gets
        // 0.125, and 0.025 of that is left as a gap: row 0 spans 0.9 to 1, row 7 spans 0.025 to
        // 0.125, which is 52.8 units of button and 13.2 of space.
        const float top = 1.f - static_cast<float>(i) / static_cast<float>(n);
        const float bottom = top - 1.f / static_cast<float>(n) + 0.025f;
        // A row without a click gets an empty lambda, because calling an empty std::function
        // throws.
        Button* b = PanelKit::MenuButton(rows[i].name, column, {0.f, bottom}, {1.f, top}, rows[i].label, rows[i].click ? rows[i].click : [] {});
        // May be null when the button has no "Label" child; Refresh tests for that.
        Text* label = b->transform()->Find("Label") ? b->transform()->Find("Label")->gameObject()->GetComponent<Text>() : nullptr;
        if (std::string(rows[i].name) == "RemoveAdsButton") {
            m_NoAdsLabel = label;
            // The price on the right of the plate.
            Text* price = PanelKit::Label("Price", b->transform(), {0.6f, 0.f}, {0.96f, 1.f}, "", 30);
            price->setAlignment(TextAnchor::MiddleRight);
            price->setColor({0.95f, 0.75f, 0.3f, 1.f});
            price->gameObject()->AddComponent<ProductIdPrice>()->productId = "noads";
        } else if (std::string(rows[i].name) == "PrivacyButton") {
            // This row's click is empty; its behaviour comes from the component added here.
            b->gameObject()->AddComponent<ShowConsentForm>();
        } else if (std::string(rows[i].name) == "NotificationsButton") {
            m_NotificationsLabel = label;
        }
    }
    // The more-games tile under the column, clear of the channel and more-games buttons of the
    // menu (90..144 units above the bottom).
    GameObject* tile = PanelKit::Element("MoreGamesTile", canvas->transform(), {1.f, 1.f}, {1.f, 1.f});
    PlaceFromTopRight(tile->transform(), kTileTop, kTileHeight);
    tile->AddComponent<MoreGamesPanel>();
    // Sets the real label texts at once, so the table's starting texts don't show for a player who
    // has already bought or opted out.
    Refresh();
}

void ServicesMenu::OnDestroy()
{
    if (GameObject* c = m_Canvas.get())
        Destroy(c);
}

// Runs on the menu's object, not the canvas, so it goes on while the canvas is hidden and can show
// it again.
void ServicesMenu::Update()
{
    GameObject* c = m_Canvas.get();
    if (!c)
        return;
    HollowHouse::MainPanelManager* menu = HollowHouse::MainPanelManager::instance();
    // Without a panel manager the controls count as being on the home page and stay visible.
    const bool home = !menu || menu->currentPanelIndex == 0;
    if (c->activeSelf() != home)
        c->SetActive(home);
    Refresh();
}

// Called every frame, so a purchase, a restore or an opt-out made anywhere shows up without a
// callback. Only the exact stored text "true" counts as bought.
void ServicesMenu::Refresh()
{
    if (Text* t = m_NoAdsLabel.get())
        t->setText(SettingsStore::GetString("noads", "") == "true" ? "ADS REMOVED" : "REMOVE ADS");
    if (Text* t = m_NotificationsLabel.get())
        t->setText(Notifynow::OptedOut() ? "NOTIFICATIONS: OFF" : "NOTIFICATIONS: ON");
}

void ServicesMenu::BuyNoAds()
{
    if (Store* s = Store::instance())
        s->BuyNoAds();
}

void ServicesMenu::RestorePurchases()
{
    if (Store* s = Store::instance())
        s->RestorePurchases();
}

// Flips the stored choice only; the label follows at the next Refresh.
void ServicesMenu::ToggleNotifications() { Notifynow::SetOptOut(!Notifynow::OptedOut()); }

void ServicesMenu::RateGame()
{
    if (RateScript* r = RateScript::instance())
        r->ShowRate();
}

} // namespace Shell
