/*
 * Advertises other games in two ways: a tile that turns through the configured list, and a single
 * card for the first game of that list. The panel's coroutine sets the tile's colour, title and
 * link together, and a click opens the link set last. ShowCrossPromotionCard builds the card
 * hidden, and its view then shows or hides it by asking the menu whether the home panel is clear.
 * The card and the menu's start-up panel share startPromotionShown, so whichever appears first
 * keeps the other away.
 */
#include "shell/menu/MoreGamesPanel.h"

#include "framework/core/AdController.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "platform/scene/Lifecycle.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "shell/ads/AdsManager.h"
#include "shell/ads/ConsentDialog.h"
#include "shell/menu/MainPanelManager.h"
#include "framework/ui/menu/MenuFocus.h"
#include "shell/services/PanelKit.h"
#include "shell/services/ShellConfig.h"

namespace Shell {

using namespace Platform;
using Ordvane::AdController;

HH_REGISTER_COMPONENT(MoreGamesPanel, Platform::Behaviour)
void MoreGamesPanel::RegisterType(Platform::TypeBuilder<MoreGamesPanel>& t)
{
    t.Field("waitTime", &MoreGamesPanel::waitTime).Range(0, 3600).Unit("s");
    t.Method("OnMoreGamesClick", &MoreGamesPanel::OnMoreGamesClick);
}

HH_REGISTER_COMPONENT(CrossPromotionCardView, Platform::Behaviour)
void CrossPromotionCardView::RegisterType(Platform::TypeBuilder<CrossPromotionCardView>&) {}

HH_REGISTER_COMPONENT(CrossPromotionCall, Platform::Behaviour)
void CrossPromotionCall::RegisterType(Platform::TypeBuilder<CrossPromotionCall>& t)
{
    t.Method("ShowCrossPromotionAd", &CrossPromotionCall::ShowCrossPromotionAd);
}

void MoreGamesPanel::Start()
{
    // The configured wait replaces the value the scene gave the field.
    waitTime = ShellConfig::Get().moreGamesWaitSeconds;
    // The click callback holds a Ref it can test, not a bare this, so a click after the panel is
    // gone does nothing.
    Ref<MoreGamesPanel> self = this;
    Button* tile = PanelKit::Button("MoreGamesImage", transform(), {0.f, 0.f}, {1.f, 0.62f}, "", [self] {
        if (self)
            self->OnMoreGamesClick();
    });
    moreGamesImage = tile->GetComponent<UIImage>();
    if (Transform* l = tile->transform()->Find("Label")) {
        m_Title = l->gameObject()->GetComponent<Text>();
        if (Text* t = m_Title.get())
            t->setColor({0.92f, 0.88f, 0.8f, 1.f});
    }
    PanelKit::MenuButton("DeveloperPageButton", transform(), {0.f, 0.66f}, {1.f, 1.f}, "ALL OUR GAMES", [] {
        if (AdController* ads = AdController::instance())
            ads->MoreGames();
    });
    // Hiding the whole object also hides the developer page button built above, and the coroutine
    // is not started.
    if (ShellConfig::Get().moreGames.empty()) {
        gameObject()->SetActive(false);
        return;
    }
    StartCoroutine("StartMoreGamesDisplay", StartMoreGamesDisplay());
}

Routine MoreGamesPanel::StartMoreGamesDisplay()
{
    for (;;) {
        co_await WaitForSeconds(0.f);
        // The list is fetched and the index checked on every turn, so neither is relied on across
        // the wait below.
        const auto& games = ShellConfig::Get().moreGames;
        if (games.empty())
            co_return;
        if (imageCount < 0 || imageCount >= static_cast<int>(games.size()))
            imageCount = 0;
        const PromotedGameTile& g = games[static_cast<size_t>(imageCount)];
        if (UIImage* img = moreGamesImage.get())
            img->setColor({g.color[0], g.color[1], g.color[2], 1.f});
        if (Text* t = m_Title.get())
            t->setText(g.title);
        moreGamesUrl = g.url;
        // Wraps round: with three games the index goes 0, 1, 2, 0.
        imageCount = (imageCount + 1) % static_cast<int>(games.size());
        // At least one second. A waitTime of 0, which its range allows, would otherwise leave no
        // pause between tiles.
        co_await WaitForSeconds(static_cast<float>(std::max(waitTime, 1)));
    }
}

void MoreGamesPanel::OnMoreGamesClick()
{
    // Empty until the coroutine's first turn, and for a game configured without a link; nothing
    // opens then, but the click is still counted.
    if (!moreGamesUrl.empty())
        UrlOpener::OpenUrl(moreGamesUrl);
    AdController::LogAnalyticsEvent("MoreGameClicked_" + std::to_string(imageCount));
}

void ShowCrossPromotionCard()
{
    const auto& games = ShellConfig::Get().moreGames;
    if (games.empty() || GameObject::Find("CrossPromotionCard"))
        return;
    const PromotedGameTile game = games.front();
    AdController::crossPromotionShown = true;
    // Above the services column (2), under the menu's own promotion panel (5). Scaled like the
    // menu's canvas (1080 units high) and placed in its units: under the menu's buttons (which
    // end 354 units above the bottom), left of its channel button (740 units from the right).
    GameObject* root = PanelKit::Canvas("CrossPromotionCard", 3);
    root->GetComponent<CanvasScaler>()->setMatchWidthOrHeight(1.f);
    GameObject* card = PanelKit::Box("Card", root->transform(), {0.f, 0.f}, {0.f, 0.f}, {game.color[0], game.color[1], game.color[2], 0.95f});
    // Anchors and pivot are both at the lower left, so the position is that of the card's own
    // corner: it spans 120 to 880 across and 40 to 160 up, clear of the buttons that end at 354.
    if (auto* rect = card->GetComponent<RectTransform>()) {
        rect->setPivot({0.f, 0.f});
        rect->setSizeDelta({760.f, 120.f});
        rect->setAnchoredPosition({120.f, 40.f});
    }
    root->AddComponent<CrossPromotionCardView>()->card = card;
    // Only the card is switched off. The root stays active, because the view on it must keep
    // updating to switch the card on.
    card->SetActive(false); // until the view finds the home panel clear
    PanelKit::Label("Title", card->transform(), {0.03f, 0.f}, {0.55f, 1.f}, "TRY " + game.title, 30);
    Ref<GameObject> rootRef = root;
    // The link is copied into the callback, since the local game is gone by the time of a click.
    // The root is held by a Ref, so the callback can tell when it no longer exists.
    PanelKit::Button("CrossPromotionOpenButton", card->transform(), {0.57f, 0.2f}, {0.77f, 0.8f}, "OPEN", [rootRef, url = game.url] {
        UrlOpener::OpenUrl(url);
        if (GameObject* r = rootRef.get())
            Destroy(r);
    });
    Button* close = PanelKit::Button("CrossPromotionCloseButton", card->transform(), {0.79f, 0.2f}, {0.98f, 0.8f}, "CLOSE", [rootRef] {
        if (GameObject* r = rootRef.get())
            Destroy(r);
    });
    // Walked with the home page; Escape or B closes it.
    root->AddComponent<Ordvane::MenuFocus>()->AddBackButton(close);
    Log::Messagef("Cross promotion shown: {}", game.title);
}

void CrossPromotionCardView::Update()
{
    GameObject* c = card.get();
    if (!c)
        return;
    const HollowHouse::MainPanelManager* menu = HollowHouse::MainPanelManager::instance();
    // Without a menu there is no home panel to ask, so the consent question alone decides.
    const bool show = menu ? menu->HomeIsClear() : AdsManager::ConsentGathered() && !ConsentDialog::Current();
    // Entered only when the card goes from hidden to shown. The first time it claims the run's
    // promotion and sets m_Seen; when it returns after another page covered it, m_Seen tells it
    // that the claim is its own, so it is not destroyed.
    if (show && !c->activeSelf()) {
        // The run's one promotion that shows by itself: the start-up panel was it already.
        if (HollowHouse::MainPanelManager::startPromotionShown && !m_Seen) {
            Destroy(gameObject());
            return;
        }
        m_Seen = true;
        HollowHouse::MainPanelManager::startPromotionShown = true;
    }
    if (c->activeSelf() != show)
        c->SetActive(show);
}

void CrossPromotionCall::ShowCrossPromotionAd()
{
    Log::Messagef("crossPromotionShown {}", crossPromotionShown);
    if (crossPromotionShown)
        return;
    // Set whether or not an ad controller exists, so later calls end at the test above in either
    // case.
    crossPromotionShown = true;
    if (AdController* ads = AdController::instance())
        ads->ShowCrossPromotionAd();
}

} // namespace Shell
