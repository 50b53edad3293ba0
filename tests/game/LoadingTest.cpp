// The loading scene's screen and the faded loading overlay, on a small build list whose targets
// are light scenes of the content folder.
#include "game/loading/Loading.h"
#include "game/loading/LoadingNew.h"
#include "support/Headless.h"

#include "platform/resources/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

using namespace Platform;
using HollowHouse::Loading;
using HollowHouse::LoadingNew;

namespace {

// Checks two ways of showing load progress: the loading scene driven by Loading, and the
// LoadingNew overlay that fades over a scene switch. The first fixture gives each test its own
// settings folder, a cleared target and a four-entry build list; the overlay fixture builds on it
// with a scene made from inline JSON. Tests request a load, step frames, then read the active
// scene, the widgets and the stored settings. The target travels through the static
// Loading::nextlevel, so when it is written relative to the frames matters.
class LoadingScreens : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        // Whatever an earlier process with the same id left there is deleted before the store
        // opens, so each test starts as a first run.
        m_Dir = std::filesystem::temp_directory_path() / ("hh-loading-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Dir);
        SettingsStore::Open(m_Dir);
        // The target is static and outlives a test, so a leftover name would otherwise decide
        // where the next test's loading scene goes.
        Loading::nextlevel.clear();
        // "Loading" is the real loading scene; the targets are light stand-ins.
        SceneManager::SetBuildList({{"First", "scenes/RenderTest.json"},
                                    {"Loading", "scenes/Loading.json"},
                                    {"MainMenu", "scenes/RenderTest.json"},
                                    {"InGame", "scenes/MotorTest.json"}});
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        std::filesystem::remove_all(m_Dir);
    }
    // Runs frames until the active scene is `name` (at most `frames`); true when it got there.
    static bool StepUntilScene(const std::string& name, int frames = 60)
    {
        // The name is checked before each step, so a scene that is already active costs no frames.
        // The comparison after the loop counts an arrival on the very last step.
        for (int i = 0; i < frames && SceneManager::GetActiveScene()->name() != name; ++i)
            Step();
        return SceneManager::GetActiveScene()->name() == name;
    }
    std::filesystem::path m_Dir;
};

TEST_F(LoadingScreens, BarAndPercentFollowTheLoaderProgress)
{
    // The bar and the text scale differently: fill is progress × 1.15, clamped to 1, while the
    // percentage is progress × 111.5, rounded. At 0.45 that gives 0.5175 and 50.175, so the text
    // is not simply the fill times 100.
    const struct {
        float progress;
        float fill;
        const char* text;
    } cases[] = {
        {0.f, 0.f, "0%"},
        {0.45f, 0.5175f, "50%"},  // 50.175
        {0.87f, 1.f, "97%"},      // fill clamped; 97.005
        {0.9f, 1.f, "100%"},      // the loader's ceiling before activation: 100.35
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Loading::FillFor(c.progress), c.fill, 1e-5f) << c.progress;
        EXPECT_EQ(Loading::PercentTextFor(c.progress), c.text) << c.progress;
    }
}

// Progress values whose percentage lands exactly on a half in the display's own float
// arithmetic (progress × 100 × 1.115): halves go to the even neighbour.
TEST_F(LoadingScreens, PercentRoundsHalvesToEven)
{
    // Dividing by 111.5 only lands near the wanted float, since the display multiplies in two
    // rounded steps. The search then moves p one representable value at a time towards the target,
    // for at most 64 moves.
    auto progressFor = [](float percent) {
        float p = percent / 111.5f;
        for (int i = 0; i < 64 && p * 100.f * 1.115f != percent; ++i)
            p = std::nextafter(p, p * 100.f * 1.115f < percent ? 1.f : 0.f);
        return p;
    };
    const struct {
        float percent;
        const char* text;
    } cases[] = {{0.5f, "0%"}, {1.5f, "2%"}, {2.5f, "2%"}, {3.5f, "4%"}, {50.5f, "50%"}, {97.5f, "98%"}};
    for (const auto& c : cases) {
        const float p = progressFor(c.percent);
        // The search may run out of moves without an exact hit; stopping here keeps a near miss
        // from passing as a test of halves.
        ASSERT_EQ(p * 100.f * 1.115f, c.percent) << "no progress value gives exactly " << c.percent;
        EXPECT_EQ(Loading::PercentTextFor(p), c.text) << c.percent;
    }
    // The overlay's percentage is plainly value × 100, and eighths are exact in binary, so no
    // search is needed: 12.5 goes down to 12 and 37.5 up to 38.
    EXPECT_EQ(LoadingNew::PercentTextFor(0.125f), "12%") << "12.5 exactly";
    EXPECT_EQ(LoadingNew::PercentTextFor(0.375f), "38%") << "37.5 exactly";
}

TEST_F(LoadingScreens, NoticeShowsOnceAnInstallationAndEmptyTargetMeansMenu)
{
    ASSERT_TRUE(SceneManager::LoadScene("Loading"));
    Step();
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Loading");
    Step();
    EXPECT_EQ(GameObject::Find("Notice")->GetComponent<Text>()->text(), "This Is One Time Loading, Please Wait...");
    // This stored flag is what the second start below reads back to choose the other notice.
    EXPECT_EQ(SettingsStore::GetString("doneFirstLoading"), "true");
    EXPECT_EQ(Loading::nextlevel, "MainMenu") << "an empty target means the menu";

    // The bar and text are driven while the load runs, and the menu replaces the screen.
    Step(2);
    auto* fill = GameObject::Find("BarFill")->GetComponent<UIImage>();
    EXPECT_GT(fill->fillAmount(), 0.f);
    EXPECT_EQ(fill->fillAmount(), Loading::Instance()->progressScaleValue);
    EXPECT_TRUE(StepUntilScene("MainMenu"));

    // Second start: the store remembers.
    SettingsStore::Open(m_Dir);
    // The first pass left "MainMenu" in the target; clearing it makes the second start begin with
    // the same empty target, so only the stored flag differs.
    Loading::nextlevel.clear();
    SceneManager::LoadScene("Loading");
    Step(2);
    EXPECT_EQ(GameObject::Find("Notice")->GetComponent<Text>()->text(), "Loading Resources, Please Wait...");
}

TEST_F(LoadingScreens, TargetSetAfterAskingForTheLoadingSceneIsReached)
{
    ASSERT_TRUE(SceneManager::LoadScene("Loading"));
    Loading::nextlevel = "InGame"; // same frame, after the request: still in time
    // The request takes effect while stepping, not inside LoadScene, which is why the target could
    // still be set after it. Two frames are the most the switch may take.
    EXPECT_TRUE(StepUntilScene("Loading", 2));
    EXPECT_TRUE(StepUntilScene("InGame"));

    // The home path: back to the menu through the loading screen.
    ASSERT_TRUE(Loading::LoadThrough("MainMenu"));
    EXPECT_TRUE(StepUntilScene("Loading", 2));
    EXPECT_TRUE(StepUntilScene("MainMenu"));
}

TEST_F(LoadingScreens, UnknownTargetFallsBackToTheMenu)
{
    // Capture starts before the request so that the warning is caught whichever frame logs it.
    Log::BeginCapture();
    Loading::nextlevel = "NoSuchScene";
    SceneManager::LoadScene("Loading");
    EXPECT_TRUE(StepUntilScene("MainMenu"));
    const auto log = Log::EndCapture();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const LogEntry& e) {
        return e.level == LogLevel::Warning && e.text == "Loading: no scene 'NoSuchScene' to load, going to MainMenu instead";
    }));
}

// The overlay, from a scene document, loading "MainMenu".
class LoadingOverlay : public LoadingScreens {
protected:
    // Builds the overlay in a scene named "Start", its parts wired by id. The group begins at
    // alpha 0 and the screen inactive, so a later visible state can only come from the overlay's
    // own work.
    LoadingNew* MakeOverlay()
    {
        const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
          {"name": "Overlay", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
             {"type": "CanvasGroup", "id": "group", "m_Alpha": 0},
             {"type": "LoadingNew", "loadingScreen": {"ref": "screen"}, "sceneToLoad": "MainMenu",
              "canvasGroup": {"ref": "group"}, "progressBar": {"ref": "bar"}, "percentLoaded": {"ref": "pct"}}],
           "children": [{"name": "Screen", "id": "screen", "active": false},
                        {"name": "Bar", "id": "bar", "components": [{"type": "RectTransform"}, {"type": "Slider"}]},
                        {"name": "Percent", "id": "pct", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})");
        SceneManager::LoadSceneFromJson(doc, "Start", "overlay.json");
        m_Group = GameObject::Find("Overlay")->GetComponent<CanvasGroup>();
        // The screen is inactive at this point, so it is looked up as a child of the overlay's
        // transform instead of by a scene-wide name search.
        m_Screen = GameObject::Find("Overlay")->transform()->Find("Screen")->gameObject();
        return FindObjectOfType<LoadingNew>();
    }
    Ref<CanvasGroup> m_Group;
    Ref<GameObject> m_Screen;
};

TEST_F(LoadingOverlay, DisplayValueTable)
{
    // The value is progress over the loader's 0.9 ceiling, clamped: 0.45 / 0.9 = 0.5, and 1 / 0.9
    // is cut to 1.
    const struct {
        float progress, value;
        const char* text;
    } cases[] = {{0.f, 0.f, "0%"}, {0.45f, 0.5f, "50%"}, {0.9f, 1.f, "100%"}, {1.f, 1.f, "100%"}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(LoadingNew::ValueFor(c.progress), c.value) << c.progress;
        EXPECT_EQ(LoadingNew::PercentTextFor(LoadingNew::ValueFor(c.progress)), c.text) << c.progress;
    }
}

TEST_F(LoadingOverlay, LoadsOnceAfterTheFadeInAndFadesOutOverTheNewScene)
{
    int loads = 0;
    GameObject* counter = GameObject::Create("Counter");
    // The listener belongs to this object, which must outlive the scene switch for the load to be
    // counted.
    SceneManager::DontDestroyOnLoad(counter);
    SceneManager::AddSceneLoadedListener(counter, [&](Scene&) { ++loads; });

    // Held as a Ref because the overlay is destroyed during the test: the Ref then tests false,
    // where a raw pointer would dangle.
    Ref<LoadingNew> overlay = MakeOverlay();
    ASSERT_TRUE(overlay);
    // Building the overlay loads a scene too, so counting restarts here and covers only the
    // overlay's own load.
    loads = 0;
    Step();
    EXPECT_TRUE(m_Screen->activeSelf());
    EXPECT_TRUE(overlay->IsLoading());

    // The display follows the load while the fade-in runs; the scene waits for the fade.
    RunFor(0.5f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Start");
    EXPECT_NEAR(m_Group->alpha(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(overlay->progressValue, 1.f) << "loader at its 0.9 ceiling";
    EXPECT_EQ(GameObject::Find("Percent")->GetComponent<Text>()->text(), "100%");
    overlay->StartGame(); // a second start while loading is ignored

    // About 1.1 seconds in, the one-second fade-in is over and the scene has switched, while the
    // fade-out has barely begun, so alpha is still above 0.9.
    RunFor(0.6f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "MainMenu");
    ASSERT_TRUE(overlay) << "the overlay survives the switch";
    EXPECT_GT(m_Group->alpha(), 0.9f);

    RunFor(0.5f);
    ASSERT_TRUE(m_Group);
    EXPECT_NEAR(m_Group->alpha(), 0.5f, 0.1f) << "fading out over the new scene";
    RunFor(0.7f);
    EXPECT_FALSE(overlay) << "gone once faded out";
    // The extra second gives a stray second load, such as one from the repeated StartGame, time to
    // show up in the count.
    RunFor(1.f);
    EXPECT_EQ(loads, 1) << "one load serves the display and the overlay";
    EXPECT_FALSE(SceneManager::HasPendingLoad());
}

} // namespace
