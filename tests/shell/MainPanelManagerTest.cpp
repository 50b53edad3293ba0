#include "MenuFixture.h"

#include "framework/core/AdController.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Time.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"

using namespace Platform;
using namespace HollowHouse;
using MenuTesting::MenuFixture;

namespace {

class MainMenu : public MenuFixture {};

TEST_F(MainMenu, SensitivitiesStartAtTheirDefaultsOrKeepTheStoredValues)
{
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
        SettingsStore::DeleteAll();
        if (c.stored) {
            SettingsStore::SetFloat("senX", c.senX);
            SettingsStore::SetFloat("aimS", c.aimS);
        }
        OpenMenu();
        EXPECT_EQ(SettingsStore::GetFloat("senX", -1.f), c.keptX) << c.what;
        EXPECT_EQ(SettingsStore::GetFloat("aimS", -1.f), c.keptS) << c.what;
        EXPECT_EQ(SliderOf("LookSensitivity")->value(), c.shownX) << c.what;
        EXPECT_EQ(SliderOf("AimSensitivity")->value(), c.shownS) << c.what;
    }
    // Moving a slider stores its value.
    SliderOf("LookSensitivity")->setValue(4.5f);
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
    SceneManager::DontDestroyOnLoad(controller);
    Time::setTimeScale(0.f); // a game left paused
    OpenMenu();
    EXPECT_EQ(Time::timeScale(), 1.f);
    RunFor(0.9f);
    EXPECT_TRUE(ads.empty());
    RunFor(0.2f);
    EXPECT_EQ(ads, (std::vector<std::string>{"banner:show"}));
    Ordvane::AdController::SetServices({});
}

TEST_F(MainMenu, PanelSwitchesFadeAndIgnoreTheSamePanelAndIndicesOutOfRange)
{
    OpenMenu();
    MainPanelManager* m = Menu();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->panelCount(), 5);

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
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].level, LogLevel::Message);
    EXPECT_EQ(log[0].text, "Panel in Settings");
    EXPECT_EQ(log[1].text, "Ad At Settings");
    RunFor(0.6f);
    EXPECT_TRUE(ContentOf("Settings")->activeSelf());
    EXPECT_FLOAT_EQ(ContentOf("Settings")->GetComponent<CanvasGroup>()->alpha(), 1.f);
    EXPECT_FALSE(ContentOf("Home")->activeSelf()) << "the old panel faded out";
    EXPECT_GT(Part("Settings")->transform()->Find("Brush")->gameObject()->GetComponent<UIImage>()->fillAmount(), 0.9f);

    // The last panel has no brush stroke: switching to it and past the end still works.
    m->PanelAnim(4);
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

    Part("PlayButton")->GetComponent<Button>()->Press();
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
        SplashScreenManager::splashScreenHasShown = c.afterPlay;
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
    // The played splash ends by itself and brings the panels, then the cross-promotion.
    SplashScreenManager::splashScreenHasShown = false;
    OpenMenu();
    RunFor(3.5f);
    EXPECT_FALSE(Part("SplashScreen")->transform()->Find("Content")->gameObject()->activeSelf());
    EXPECT_GT(Part("MainPanels")->GetComponent<CanvasGroup>()->alpha(), 0.f) << "fading in";
    EXPECT_FALSE(Part("CrossPromotion")->activeSelf());
    RunFor(2.1f);
    EXPECT_TRUE(Part("CrossPromotion")->activeSelf());
    Part("PromoCloseButton")->GetComponent<Button>()->Press();
    EXPECT_FALSE(Part("CrossPromotion")->activeSelf());
}

TEST_F(MainMenu, LinksLogTheirEventAndOpenTheBuildsAddresses)
{
    std::vector<std::string> events, opened;
    Ordvane::AdServices services;
    services.analytics = [&](const std::string& e) { events.push_back(e); };
    Ordvane::AdController::SetServices(services);
    UrlOpener::SetBackend([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    OpenMenu();
    Menu()->DownloadNowGame();
    Menu()->DownloadSecondGame();
    Menu()->SubscribeBtnClick();
    Log::BeginCapture();
    Menu()->PurchaseItem(2);
    EXPECT_TRUE(Log::Contains("Purchase item 2", LogLevel::Message));
    Log::EndCapture();
    EXPECT_TRUE(Menu()->CallBackWatchVideo());
    UrlOpener::SetBackend(nullptr);
    Ordvane::AdController::SetServices({});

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
    RunFor(0.5f);
    EXPECT_FALSE(Engine::IsQuitRequested()) << "quit asks first";
    Part("ConfirmQuitButton")->GetComponent<Button>()->Press();
    EXPECT_TRUE(Engine::IsQuitRequested());
}

} // namespace
