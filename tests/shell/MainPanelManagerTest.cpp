/*
 * Opens the main menu through the fixture, presses its buttons or calls its panel manager, lets
 * game time pass, then checks the objects, stored settings, log lines and recorded callbacks.
 * Stored settings and the flag for a splash already shown are set before the menu opens, because
 * they decide what it starts with. Static flags, ad services and the link backend are not tied to
 * one menu, so tests that depend on them set them explicitly, and callbacks that write into local
 * vectors are withdrawn before the test ends. Fades and delayed promotions need RunFor or Step
 * between the action and the check.
 */
#include "MenuFixture.h"

#include "framework/core/AdController.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"
#include "shell/ads/ConsentDialog.h"
#include "shell/menu/BrightnessCalibration.h"
#include "shell/menu/MoreGamesPanel.h"

using namespace Platform;
using namespace HollowHouse;
using MenuTesting::MenuFixture;

namespace {

// Adds nothing to the fixture; gtest takes the suite name from the class given to TEST_F, so this
// is what groups the tests under MainMenu.
class MainMenu : public MenuFixture {};

TEST_F(MainMenu, SensitivitiesStartAtTheirDefaultsOrKeepTheStoredValues)
{
    // The kept and shown columns differ in the last row alone: 25 and 0.5 stay in the store while
    // the sliders show 10 and 1, the ends of their ranges. Opening the menu must not write the
    // clamped value back over the player's own.
    const struct {
        const char* what;
        bool stored;
        float senX, aimS;         // stored before the menu opens
        float keptX, keptS;       // in the store afterwards
        float shownX, shownS;     // on the sliders
    } cases[] = {
        {"fresh install", false, 0, 0, 3.f, 1.f, 3.f, 1.f},
        {"existing values", true, 7.25f, 2.5f, 7.25f, 2.5f, 7.25f, 2.5f},
        {"beyond the slider", true, 25.f, 0.5f, 25.f, 0.5f, 10.f, 1.f},
    };
    for (const auto& c : cases) {
        // Each row starts from an empty store; otherwise a value kept by the row before could pass
        // for a default.
        SettingsStore::DeleteAll();
        if (c.stored) {
            SettingsStore::SetFloat("senX", c.senX);
            SettingsStore::SetFloat("aimS", c.aimS);
        }
        OpenMenu();
        // The fallback of -1 matches no expected value, so a key that was never written fails
        // here. A fresh install must therefore store its defaults of 3 and 1, not merely show
        // them.
        EXPECT_EQ(SettingsStore::GetFloat("senX", -1.f), c.keptX) << c.what;
        EXPECT_EQ(SettingsStore::GetFloat("aimS", -1.f), c.keptS) << c.what;
        EXPECT_EQ(SliderOf("LookSensitivity")->value(), c.shownX) << c.what;
        EXPECT_EQ(SliderOf("AimSensitivity")->value(), c.shownS) << c.what;
    }
    // Moving a slider stores its value.
    SliderOf("LookSensitivity")->setValue(4.5f);
    // The menu of the last row is still open with 25 and 0.5 in the store, so reading back 4.5 and
    // 6 can only come from the sliders having written them.
    SliderOf("AimSensitivity")->setValue(6.f);
    EXPECT_EQ(SettingsStore::GetFloat("senX"), 4.5f);
    EXPECT_EQ(SettingsStore::GetFloat("aimS"), 6.f);
}

TEST_F(MainMenu, StartResumesTimeAndAsksForTheBannerAfterOneSecond)
{
    std::vector<std::string> ads;
    Ordvane::AdServices services;
    services.ads = [&](const std::string& f, const std::string& a) { ads.push_back(f + ":" + a); };
    Ordvane::AdController::SetServices(services);
    GameObject* controller = GameObject::Create("Ads");
    controller->AddComponent<Ordvane::AdController>();
    // The controller is made before the menu opens, so it is kept across scene loads to be there
    // when the menu asks for the banner.
    SceneManager::DontDestroyOnLoad(controller);
    Time::setTimeScale(0.f); // a game left paused
    OpenMenu();
    EXPECT_EQ(Time::timeScale(), 1.f);
    // The two runs stand on either side of the one second mark: nothing at 0.9 s, exactly one
    // request at 1.1 s.
    RunFor(0.9f);
    EXPECT_TRUE(ads.empty());
    RunFor(0.2f);
    EXPECT_EQ(ads, (std::vector<std::string>{"banner:show"}));
    // The callback holds a reference to the local vector, so it is withdrawn before that vector
    // goes out of scope.
    Ordvane::AdController::SetServices({});
}

TEST_F(MainMenu, PanelSwitchesFadeAndIgnoreTheSamePanelAndIndicesOutOfRange)
{
    OpenMenu();
    MainPanelManager* m = Menu();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->panelCount(), 5);

    // An accepted switch logs two lines, as checked further down, so an empty capture shows that
    // each call was dropped. With five panels the valid indices are 0 to 4, which makes -1 and 5
    // the nearest ones outside.
    Log::BeginCapture();
    m->PanelAnim(0); // the panel on screen
    m->PrevPage();   // before the first
    m->PanelAnim(-1);
    m->PanelAnim(5);
    EXPECT_TRUE(Log::EndCapture().empty()) << "nothing changes, nothing is logged";
    EXPECT_EQ(m->currentPanelIndex, 0);

    Log::BeginCapture();
    m->PanelAnim(2);
    auto log = Log::EndCapture();
    // Asserted rather than expected, because the lines below index both entries.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].level, LogLevel::Message);
    EXPECT_EQ(log[0].text, "Panel in Settings");
    EXPECT_EQ(log[1].text, "Ad At Settings");
    // Long enough for the fade to finish; the new panel's alpha is compared with its end value and
    // the old panel's content must already be switched off.
    RunFor(0.6f);
    EXPECT_TRUE(ContentOf("Settings")->activeSelf());
    EXPECT_FLOAT_EQ(ContentOf("Settings")->GetComponent<CanvasGroup>()->alpha(), 1.f);
    EXPECT_FALSE(ContentOf("Home")->activeSelf()) << "the old panel faded out";
    EXPECT_GT(Part("Settings")->transform()->Find("Brush")->gameObject()->GetComponent<UIImage>()->fillAmount(), 0.9f);

    // The last panel has no brush stroke: switching to it and past the end still works.
    m->PanelAnim(4);
    // No frame runs between the two calls, so the index has to move to 4 at once and not when the
    // fade ends. NextPage then finds itself on the last panel and leaves it there.
    m->NextPage();
    EXPECT_EQ(m->currentPanelIndex, 4);
    RunFor(0.6f);
    EXPECT_TRUE(ContentOf("Exit Game")->activeSelf());
    EXPECT_FALSE(ContentOf("Settings")->activeSelf());
    EXPECT_LT(Part("Settings")->transform()->Find("Brush")->gameObject()->GetComponent<UIImage>()->fillAmount(), 0.01f);
    m->PrevPage();
    EXPECT_EQ(m->currentPanelIndex, 3);
}

TEST_F(MainMenu, PlayGoesThroughTheLoadingSceneToTheGameAndHomeComesBackWithoutTheSplash)
{
    SceneManager::LoadScene("MainMenu");
    Step(2);
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "MainMenu");
    EXPECT_TRUE(FindObjectOfType<SplashScreenManager>()->splashPlaying()) << "first visit of the run";

    // Press goes straight to the button component, so the splash still playing in front of the
    // panels does not get in the way.
    Part("PlayButton")->GetComponent<Button>()->Press();
    // No frame has run since the press, so the flag must be set by the press itself. It is what
    // keeps the splash away when the menu comes back later in this test.
    EXPECT_TRUE(SplashScreenManager::splashScreenHasShown);
    EXPECT_TRUE(StepUntilScene("Loading", 2));
    EXPECT_EQ(Loading::nextlevel, "InGame");
    EXPECT_TRUE(StepUntilScene("InGame"));

    // The interface's home button: the menu through the loading screen, splash skipped.
    ASSERT_TRUE(Loading::LoadThrough("MainMenu"));
    EXPECT_TRUE(StepUntilScene("Loading", 2));
    EXPECT_TRUE(StepUntilScene("MainMenu"));
    Step();
    EXPECT_FALSE(FindObjectOfType<SplashScreenManager>()->splashPlaying());
    EXPECT_FALSE(Part("SplashScreen")->transform()->Find("Content")->gameObject()->activeSelf());
}

TEST_F(MainMenu, SplashPlaysOnlyOnTheFirstVisitOfARun)
{
    // The splash plays only when neither condition holds: it has not been shown yet and the scene
    // does not disable it. Each of the other rows turns on one condition alone, so each is shown
    // to be enough.
    const struct {
        const char* what;
        bool afterPlay;
        bool disabledInScene;
        bool plays;
    } cases[] = {
        {"first visit", false, false, true},
        {"back from the game", true, false, false},
        {"disabled in the scene", false, true, false},
    };
    for (const auto& c : cases) {
        // The flag is static and outlives the menu of the row before, so every row sets it, and
        // does so before the menu opens.
        SplashScreenManager::splashScreenHasShown = c.afterPlay;
        // Edits the scene document before it is loaded, setting the field on the splash component,
        // so the disabled case needs no scene file of its own.
        OpenMenu([&](nlohmann::json& doc) {
            for (auto& o : doc["objects"])
                if (o["name"] == "SplashScreen")
                    for (auto& comp : o["components"])
                        if (comp["type"] == "SplashScreenManager")
                            comp["disableSplashScreen"] = c.disabledInScene;
        });
        auto* splash = FindObjectOfType<SplashScreenManager>();
        ASSERT_NE(splash, nullptr) << c.what;
        EXPECT_EQ(splash->splashPlaying(), c.plays) << c.what;
        Step();
        GameObject* content = Part("SplashScreen")->transform()->Find("Content")->gameObject();
        EXPECT_EQ(content->activeSelf(), c.plays) << c.what << ": the splash covers the menu only while it plays";
        RunFor(1.f);
        const float panelsAlpha = Part("MainPanels")->GetComponent<CanvasGroup>()->alpha();
        if (c.plays)
            EXPECT_EQ(panelsAlpha, 0.f) << c.what;
        else
            EXPECT_GT(panelsAlpha, 0.9f) << c.what << ": usable at once";
    }
    // The played splash ends by itself and brings the panels, then the cross-promotion: on a
    // first start only once the picture screen in front of the home panel is closed.
    SplashScreenManager::splashScreenHasShown = false;
    OpenMenu();
    // At 3.5 s the splash is over and the panels have begun to fade in, hence a check for an alpha
    // above 0 and not for 1.
    RunFor(3.5f);
    EXPECT_FALSE(Part("SplashScreen")->transform()->Find("Content")->gameObject()->activeSelf());
    EXPECT_GT(Part("MainPanels")->GetComponent<CanvasGroup>()->alpha(), 0.f) << "fading in";
    EXPECT_FALSE(Part("CrossPromotion")->activeSelf());
    // At 5.6 s in all the promotion is still held back; closing the picture screen releases it
    // within the next 0.6 s.
    RunFor(2.1f);
    EXPECT_FALSE(Part("CrossPromotion")->activeSelf()) << "not over the picture screen";
    Part("CalibrationDoneButton")->GetComponent<Button>()->Press();
    RunFor(0.6f);
    EXPECT_TRUE(Part("CrossPromotion")->activeSelf());
    Part("PromoCloseButton")->GetComponent<Button>()->Press();
    EXPECT_FALSE(Part("CrossPromotion")->activeSelf());
}

namespace {
// The on-screen rectangle of a canvas element after the last layout, in pixels.
Rect ScreenRect(GameObject* go)
{
    // Corners 0 and 2 are diagonal opposites, so their difference gives width and height. This
    // holds for elements that are not rotated.
    Vector3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}
// The comparisons are strict, so rectangles that share just an edge do not overlap: spans 0 to 100
// and 100 to 200 fail on 100 < 100.
bool Overlap(const Rect& a, const Rect& b)
{
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}
// The root object must exist, since the result of Find is used directly. The root can be there
// while its Card child is inactive, so callers ask the child whether the card shows.
GameObject* CardOfTheCrossPromotion() { return GameObject::Find("CrossPromotionCard")->transform()->Find("Card")->gameObject(); }
} // namespace

TEST_F(MainMenu, HomeControlsTheServicesAndTheCrossPromotionCardNeverOverlap)
{
    SettingsStore::SetFloat("brightness", 1.f); // past the first start's picture screen
    SplashScreenManager::splashScreenHasShown = true; // straight to the panels
    OpenMenu();
    Shell::ShowCrossPromotionCard();
    RunFor(2.f); // the home panel's entry slide
    ASSERT_TRUE(CardOfTheCrossPromotion()->activeSelf()) << "the home panel is clear";
    // The menu's promotion panel too, although it never shows together with the card.
    Part("CrossPromotion")->SetActive(true);
    GameObject* promotionPanel = Part("CrossPromotion")->transform()->Find("Card")->gameObject();
    const char* names[] = {"PlayButton", "StoryButton", "SettingsButton", "HelpButton", "QuitButton", "MoreGamesButton",
        "ChannelButton", "RemoveAdsButton", "RestorePurchasesButton", "ShareButton", "ShareWhatsAppButton", "ScreenshotButton",
        "RateGameButton", "PrivacyButton", "NotificationsButton", "DeveloperPageButton", "MoreGamesImage"};
    // Desktop windows and two phones held sideways.
    for (const Vector2 screen : {Vector2{1280.f, 720.f}, Vector2{1920.f, 1080.f}, Vector2{2400.f, 1080.f}, Vector2{1600.f, 720.f}}) {
        // Corners come from the last layout, so the layout must be updated after the size changes
        // and before any rectangle is read.
        UI::SetScreenSize(screen);
        UI::UpdateLayout();
        std::vector<std::pair<std::string, Rect>> rects;
        for (const char* n : names) {
            GameObject* go = Part(n);
            ASSERT_NE(go, nullptr) << n;
            rects.emplace_back(n, ScreenRect(go));
        }
        rects.emplace_back("cross-promotion card", ScreenRect(CardOfTheCrossPromotion()));
        rects.emplace_back("the menu's promotion panel", ScreenRect(promotionPanel));
        const std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        // Starting j at i + 1 compares each pair once: 17 controls and 2 promotions give 19
        // rectangles, or 171 pairs for each screen size.
        for (size_t i = 0; i < rects.size(); ++i) {
            const Rect& r = rects[i].second;
            EXPECT_TRUE(r.xMin() >= 0.f && r.yMin() >= 0.f && r.xMax() <= screen.x && r.yMax() <= screen.y)
                << rects[i].first << " leaves the screen at " << at;
            for (size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(r, rects[j].second)) << rects[i].first << " and " << rects[j].first << " overlap at " << at;
        }
    }
}

TEST_F(MainMenu, PromotionsWaitForAClearHomePanelAndOneShowsByItselfARun)
{
    SettingsStore::SetFloat("brightness", 1.f);
    SplashScreenManager::splashScreenHasShown = true;
    OpenMenu();
    // Looks for the root first, because the loop below destroys it at the end of a row and the
    // helper needs it to exist.
    const auto cardShows = [] { return GameObject::Find("CrossPromotionCard") && CardOfTheCrossPromotion()->activeSelf(); };
    // Each row pairs an action that covers the home panel with the one that clears it again, so
    // the same waiting rule is tested for every kind of cover.
    const struct {
        const char* what;
        std::function<void()> cover, uncover;
    } cases[] = {
        {"a settings page", [] { Menu()->PanelAnim(2); }, [] { Menu()->PanelAnim(0); }},
        {"the consent question", [] { Shell::ConsentDialog::Open(false, {}); }, [] { Shell::ConsentDialog::Current()->Decline(); }},
        // The first start: the picture screen in front of the home panel.
        {"the picture screen", [] { Part("BrightnessCalibration")->GetComponent<BrightnessCalibration>()->Show(); },
         [] { Part("CalibrationDoneButton")->GetComponent<Button>()->Press(); }},
    };
    for (const auto& c : cases) {
        MainPanelManager::startPromotionShown = false; // a new run
        Shell::ShowCrossPromotionCard();
        c.cover();
        Step();
        EXPECT_FALSE(Menu()->HomeIsClear()) << c.what;
        EXPECT_FALSE(cardShows()) << "the card hides behind " << c.what;
        Menu()->ShowStartAds();
        // Time for the start promotion to come up if nothing held it back; the home panel stays
        // covered throughout.
        RunFor(2.6f);
        EXPECT_FALSE(Part("CrossPromotion")->activeSelf()) << "the panel waits for " << c.what;
        c.uncover();
        RunFor(0.6f);
        const bool panel = Part("CrossPromotion")->activeSelf();
        // Comparing the two flags for inequality demands exactly one promotion. Which of the two
        // wins is left open, so the code below closes whichever is up.
        EXPECT_NE(panel, cardShows()) << "one promotion shows once " << c.what << " is gone";
        if (panel)
            Part("PromoCloseButton")->GetComponent<Button>()->Press();
        else if (cardShows())
            GameObject::Find("CrossPromotionCloseButton")->GetComponent<Button>()->Press();
        // Closing one promotion must not let the other follow, so the wait is far longer than the
        // 0.6 s in which the first appeared.
        RunFor(5.f);
        EXPECT_FALSE(Part("CrossPromotion")->activeSelf() || cardShows()) << "no second promotion follows the first after " << c.what;
        // A closed card may leave its root object behind; removing it lets the next row start
        // without one.
        if (GameObject* left = GameObject::Find("CrossPromotionCard"))
            DestroyImmediate(left);
    }
    // Asked for, the panel still opens.
    Part("MoreGamesButton")->GetComponent<Button>()->Press();
    Step();
    EXPECT_TRUE(Part("CrossPromotion")->activeSelf()) << "MORE GAMES opens the panel";
    Part("PromoCloseButton")->GetComponent<Button>()->Press();

    // Over the menu the consent question holds the controls behind it; in a game it does not.
    Shell::ConsentDialog::Open(false, {});
    Step();
    EXPECT_TRUE(GameObject::Find("ConsentDialog")->transform()->Find("Dim")->gameObject()->activeSelf());
    // The same open dialog is switched over, not opened again, and its Dim object goes off by the
    // next frame.
    Shell::ConsentDialog::SetOverMenu(false);
    Step();
    EXPECT_FALSE(GameObject::Find("ConsentDialog")->transform()->Find("Dim")->gameObject()->activeSelf());
    Shell::ConsentDialog::Current()->Accept();
}

TEST_F(MainMenu, LinksLogTheirEventAndOpenTheBuildsAddresses)
{
    std::vector<std::string> events, opened;
    Ordvane::AdServices services;
    services.analytics = [&](const std::string& e) { events.push_back(e); };
    Ordvane::AdController::SetServices(services);
    // Records the address and reports success, so the test opens no browser.
    UrlOpener::SetBackend([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    OpenMenu();
    Menu()->DownloadNowGame();
    Menu()->DownloadSecondGame();
    Menu()->SubscribeBtnClick();
    Log::BeginCapture();
    // The purchase and video calls run while both recorders are still in place. The vectors
    // compared at the end hold three entries each, so neither call may log an analytics event or
    // open a link.
    Menu()->PurchaseItem(2);
    EXPECT_TRUE(Log::Contains("Purchase item 2", LogLevel::Message));
    Log::EndCapture();
    EXPECT_TRUE(Menu()->CallBackWatchVideo());
    UrlOpener::SetBackend(nullptr);
    Ordvane::AdController::SetServices({});

    // Vectors compare in order, so each event and address must match the order of the three calls
    // above.
    EXPECT_EQ(events, (std::vector<std::string>{"AshenLantern_Clicked", "WraithOrchard_Clicked", "Subscribe_Clicked"}));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://hollowhouse.example/games/ashen-lantern",
                                                "https://hollowhouse.example/games/wraith-orchard",
                                                "https://hollowhouse.example/channel"}));
}

TEST_F(MainMenu, QuitEndsTheApplication)
{
    OpenMenu();
    ASSERT_FALSE(Engine::IsQuitRequested());
    Part("QuitButton")->GetComponent<Button>()->Press();
    // Half a second passes so that a delayed quit would show up as well. The confirm button, in
    // contrast, is checked with no frame in between: its press must raise the request at once.
    RunFor(0.5f);
    EXPECT_FALSE(Engine::IsQuitRequested()) << "quit asks first";
    Part("ConfirmQuitButton")->GetComponent<Button>()->Press();
    EXPECT_TRUE(Engine::IsQuitRequested());
}

} // namespace
