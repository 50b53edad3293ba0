/*
 * Checks the ad facade: calls forwarded to replaceable service callbacks, one controller in
 * charge, and the timed move from the first scene to the next. AdFacade tests advance a headless
 * scene frame by frame, while SkipIntro runs the whole application and reads the resulting scene
 * from its JSON report. The services and game options are process-wide, so each fixture's TearDown
 * resets its own before calling its base.
 */
#include "framework/core/AdController.h"
#include "framework/core/GameOptions.h"
#include "platform/app/Application.h"
#include "support/Headless.h"

#include <fstream>

using namespace Platform;
using namespace Ordvane;

namespace {

class AdFacade : public TestSupport::HeadlessTest {
protected:
    void TearDown() override
    {
        // The callbacks a test installs capture its local vector by reference, so they must be
        // gone before another test can call them.
        AdController::SetServices({});
        HeadlessTest::TearDown();
    }
};

TEST_F(AdFacade, ForwardsToTheServicesAndDoesNothingWithoutThem)
{
    auto* ads = GameObject::Create("Ads")->AddComponent<AdController>();
    ads->ShowInterstitialAd();          // no services: nothing happens, nothing breaks
    AdController::LogAnalyticsEvent("Day_1_Logged");

    std::vector<std::string> calls;
    AdServices s;
    s.ads = [&](const std::string& f, const std::string& a) { calls.push_back(f + ":" + a); };
    s.analytics = [&](const std::string& e) { calls.push_back("event:" + e); };
    AdController::SetServices(s);
    // The argument ends up in rewardType, while the service hears just "rewarded:load".
    ads->LoadAndShowRewardAd(1);
    ads->ShowInterstitialAd();
    AdController::LogAnalyticsEvent("GameWin_Logged");
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded:load", "interstitial:show", "event:GameWin_Logged"}));
    EXPECT_EQ(ads->rewardType, 1);
}

TEST_F(AdFacade, StaysAcrossLoadsAndOpensBuildIndexOneAfterFiveSeconds)
{
    SceneManager::SetBuildList({{"First", "scenes/MotorTest.json"}, {"Loading", "scenes/RenderTest.json"}});
    SceneManager::LoadScene(0);
    Step(1);
    auto* ads = GameObject::Create("Ads")->AddComponent<AdController>();
    EXPECT_EQ(AdController::instance(), ads);
    // 4.9 s and then 0.2 s more bracket the five-second delay: still waiting at 4.9, switched by
    // 5.1.
    RunFor(4.9f);
    EXPECT_NE(SceneManager::GetActiveScene()->name(), "Loading");
    RunFor(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Loading");
    EXPECT_EQ(AdController::instance(), ads) << "kept across the load";

    // A Ref turns false once its object is destroyed, which is how the removal of the duplicate
    // shows up below.
    Ref<AdController> second = GameObject::Create("Ads again")->AddComponent<AdController>();
    Step(1);
    EXPECT_EQ(AdController::instance(), ads) << "a second controller leaves the first in charge";
    EXPECT_FALSE(second);
}

// --skip-intro: the whole application from its first scene, in this process.
class SkipIntro : public AdFacade {
protected:
    static nlohmann::json RunApp(bool skipIntro, int frames)
    {
        const std::string report = ::testing::TempDir() + "hh-skip-intro-report.json";
        LaunchOptions o;
        o.mode = RunMode::Headless;
        o.frames = frames;
        GameOptions game;
        game.skipIntro = skipIntro;
        GameOptions::Set(game);
        o.reportFile = report;
        o.configDir = ::testing::TempDir() + "hh-skip-intro-cfg";
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // yields a value.
        EXPECT_EQ(Application::Run(o), ExitCodes::Success);
        std::ifstream in(report);
        // With exceptions off, a missing or broken report gives a discarded value, and the scene
        // comparison fails instead of the parser throwing.
        return nlohmann::json::parse(in, nullptr, false);
    }
    void TearDown() override
    {
        RunApp(false, 0); // leaves the process-wide launch options at their defaults
        AdFacade::TearDown();
    }
};

TEST_F(SkipIntro, OpensTheMenuAtOnceInsteadOfWaitingOnTheFirstScene)
{
    EXPECT_EQ(RunApp(false, 10)["scene"], "Startup");
    EXPECT_EQ(RunApp(true, 10)["scene"], "MainMenu");
}

TEST_F(AdFacade, AControllerOutsideTheFirstSceneOnlyProvidesTheServices)
{
    SceneManager::SetBuildList({{"First", "scenes/MotorTest.json"}, {"Loading", "scenes/RenderTest.json"}});
    GameObject::Create("Ads")->AddComponent<AdController>(); // in a test scene, not build index 0
    // Six seconds outlasts the five-second delay, so staying in "Test" is not a matter of stopping
    // early.
    RunFor(6.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Test");
    EXPECT_NE(AdController::instance(), nullptr);
}

} // namespace
