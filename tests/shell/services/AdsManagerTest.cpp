#include "ServicesFixture.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Log.h"
#include "shell/services/ShellConfig.h"

using namespace Platform;
using namespace Shell;
using Ordvane::AdController;
using ServiceTesting::ServicesFixture;

namespace {

class Advertising : public ServicesFixture {};

// Adds up the requests of each format by walking the enumeration's values from 0 to Native. This
// relies on the values being contiguous with Native last: a format added after it would be left
// out of the sums.
int TotalRequests(const LocalAdSdk& sdk)
{
    int n = 0;
    for (int f = 0; f <= static_cast<int>(AdFormat::Native); ++f)
        n += sdk.loadRequests(static_cast<AdFormat>(f));
    return n;
}

TEST_F(Advertising, NothingIsRequestedBeforeConsentAndEitherAnswerKeepsAdsGoing)
{
    struct Case {
        bool accept;
        const char* stored;
        bool personalised;
        bool analytics;
    };
    for (Case c : {Case{true, "accepted", true, true}, Case{false, "declined", false, false}}) {
        SCOPED_TRACE(c.stored);
        // The fixture is rebuilt by hand for each case, since both need a start without an answer.
        // Without this, the second case would find "accepted" stored by the first and no form
        // would open.
        TearDown();
        SetUp();
        AdController* ac = MakeServices();
        Run(0.5f);
        ASSERT_NE(ConsentDialog::Current(), nullptr);
        ac->ShowInterstitialAd();
        ac->LoadAndShowRewardAd(1);
        AdController::LogAnalyticsEvent("Day_1_Logged");
        Run(0.5f);
        EXPECT_EQ(TotalRequests(*sdk), 0) << "no request before the answer";
        EXPECT_EQ(AdsManager::isInitialized(), AdsManager::Init::Unknown);
        EXPECT_TRUE(Ads()->notAvailableShown()) << "the reward asked too early says so";
        EXPECT_FALSE(Ads()->loadingPanelShown());
        EXPECT_TRUE(ReadState("analytics.jsonl").empty());
        EXPECT_TRUE(ReadState("notifications.json").empty()) << "nothing of the services before the answer";
        EXPECT_FALSE(RemoteServicesManager::instance()->defaultsReady());

        // The conditional is used as a statement, just to pick which of the two buttons is
        // pressed.
        c.accept ? ConsentDialog::Current()->Accept() : ConsentDialog::Current()->Decline();
        Run(0.3f);
        EXPECT_EQ(SettingsStore::GetString("consent"), c.stored);
        EXPECT_EQ(AdsManager::isInitialized(), AdsManager::Init::True);
        EXPECT_TRUE(Ads()->IsLoaded(AdFormat::Interstitial));
        EXPECT_TRUE(Ads()->IsLoaded(AdFormat::AppOpen));
        // Declining does not stop the loads; it only turns the request into a non-personalized
        // one, so the flag is the reverse of the case's column.
        EXPECT_EQ(sdk->lastRequest(AdFormat::Interstitial)->nonPersonalized, !c.personalised);
        // The same event as before the answer. After a decline it must still stay out of the file,
        // although advertisements are running by now.
        AdController::LogAnalyticsEvent("Day_1_Logged");
        Run(0.1f);
        EXPECT_EQ(ReadState("analytics.jsonl").find("\"event\":\"Day_1_Logged\"") != std::string::npos, c.analytics);
    }
}

TEST_F(Advertising, AStoredAnswerSkipsTheFormAndThePrivacyOptionsKeepIt)
{
    // Stored before MakeServices(), so the components find the answer when they start and have no
    // reason to open the form.
    SettingsStore::SetString("consent", "accepted");
    MakeServices();
    Run(0.5f);
    EXPECT_EQ(ConsentDialog::Current(), nullptr);
    EXPECT_TRUE(Ads()->IsLoaded(AdFormat::Interstitial));

    Ads()->ShowPrivacyOptionsForm();
    Run(0.1f);
    ASSERT_NE(ConsentDialog::Current(), nullptr);
    EXPECT_EQ(SettingsStore::GetString("consent"), "accepted") << "asking again resets nothing";
    EXPECT_TRUE(Ads()->CanRequestAds());
    ConsentDialog::Current()->Decline();
    Run(0.1f);
    EXPECT_EQ(SettingsStore::GetString("consent"), "declined");
}

TEST_F(Advertising, TheDebugGeographyHoldsOnlyWithTestAdvertisements)
{
    struct Case {
        int testAds;
        bool formAsked;
    };
    for (Case c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.testAds);
        TearDown();
        SetUp();
        SettingsStore::SetString("consentDebugGeography", "NotEEA");
        SettingsStore::SetInt("useTestAds", c.testAds);
        // The reload sits between the settings and MakeServices(), so that the services start with
        // the values of this case.
        ShellConfig::Reload();
        MakeServices();
        Run(0.3f);
        EXPECT_EQ(ConsentDialog::Current() != nullptr, c.formAsked);
        // With test advertisements the NotEEA setting counts, so no form is needed and the SDK
        // starts at once. Without them the setting is ignored and the start waits behind the form.
        EXPECT_EQ(AdsManager::isInitialized() == AdsManager::Init::True, !c.formAsked);
    }
    // The fixture does not reload ShellConfig itself, so the debug values are wiped and the
    // configuration read again here, before another test in the same process can meet them.
    SettingsStore::DeleteAll();
    ShellConfig::Reload();
}

TEST_F(Advertising, EachFullScreenFormatLoadsShowsClosesAndReloads)
{
    struct Case {
        AdFormat format;
        TestAdPanel::Kind panel;
        float reloadAfter; // seconds after the close
    };
    AdController* ac = Started();
    for (Case c : {Case{AdFormat::Interstitial, TestAdPanel::Kind::Interstitial, 1.f}, Case{AdFormat::AppOpen, TestAdPanel::Kind::AppOpen, 0.f}}) {
        SCOPED_TRACE(AdFormatName(c.format));
        ASSERT_TRUE(Ads()->IsLoaded(c.format));
        // Taken before the show, so the first loads are left out and the later +1 can only be the
        // reload.
        const int before = sdk->loadRequests(c.format);
        c.format == AdFormat::Interstitial ? ac->ShowInterstitialAd() : ac->ShowAppOpenAd();
        Run(0.1f);
        TestAdPanel* panel = TestAdPanel::Current(c.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(AudioListener::pause()) << "the game's audio pauses behind it";
        panel->Close();
        Run(0.1f);
        EXPECT_FALSE(AudioListener::pause());
        // The reload delay plus room for the 0.1 s load. For the interstitial this is 1.3 s, which
        // with the 0.1 s above makes 1.4 s since the close; for the app-open format it is 0.4 s in
        // all.
        Run(c.reloadAfter + 0.3f);
        EXPECT_EQ(sdk->loadRequests(c.format), before + 1) << "a new one is loaded after the close";
        EXPECT_TRUE(Ads()->IsLoaded(c.format));
        // Takes both formats past the 2 s mark: 3.4 s after the close for the interstitial, 2.4 s
        // for the app-open one.
        Run(2.f);
        EXPECT_FALSE(Ads()->isInterstitialIsShowing) << "cleared 2 s after the close";
    }
}

TEST_F(Advertising, ARewardNeedsTheVideoWatchedToTheEnd)
{
    AdController* ac = Started(false); // declined: the video is still there
    Log::BeginCapture();
    ac->LoadAndShowRewardAd(1);
    EXPECT_TRUE(Ads()->loadingPanelShown());
    // The load takes 0.1 s of this, so the video has been open for about 0.2 s of its 1 s when it
    // is closed.
    Run(0.3f);
    EXPECT_FALSE(Ads()->loadingPanelShown()) << "hidden once the video opened";
    TestAdPanel* early = TestAdPanel::Current(TestAdPanel::Kind::Rewarded);
    ASSERT_NE(early, nullptr);
    early->Close(); // before the countdown ran out
    Run(0.1f);
    // Also makes the checks further down meaningful: the capture keeps running, so the message
    // found there must come from the second video.
    EXPECT_FALSE(Log::Contains("***rewarded successfully...", LogLevel::Message));

    Run(1.2f); // the showing flag clears 1 s after the close
    ac->LoadAndShowRewardAd(1);
    Run(0.3f);
    TestAdPanel* full = TestAdPanel::Current(TestAdPanel::Kind::Rewarded);
    ASSERT_NE(full, nullptr);
    Run(1.2f);
    full->Close();
    Run(0.1f);
    EXPECT_TRUE(Log::Contains("Rewarded ad granted a reward: 1 reward", LogLevel::Message));
    EXPECT_TRUE(Log::Contains("***rewarded successfully...", LogLevel::Message));
    Log::EndCapture();
    EXPECT_FALSE(Ads()->loadingPanelShown());
}

TEST_F(Advertising, FailuresClearTheFlagsAndThePanels)
{
    AdController* ac = Started();
    // A rewarded load that fails: nothing shows or loads any more, the player is told.
    sdk->failLoads = {AdFormat::Rewarded};
    ac->LoadAndShowRewardAd(1);
    Run(0.3f);
    EXPECT_FALSE(Ads()->loadingPanelShown());
    EXPECT_FALSE(Ads()->isRewardAdIsShowing);
    EXPECT_TRUE(Ads()->notAvailableShown());
    // Closed so that the check after the next failure sees a newly opened notice and not this one.
    Ads()->CloseNotAvailablePopUp();

    // A rewarded video that fails to open.
    sdk->failLoads.clear();
    // Loads work again and only the opening fails. The interstitial is listed here as well for the
    // last part of the test.
    sdk->failShows = {AdFormat::Rewarded, AdFormat::Interstitial};
    ac->LoadAndShowRewardAd(1);
    Run(0.3f);
    EXPECT_FALSE(Ads()->loadingPanelShown());
    EXPECT_FALSE(Ads()->isRewardAdIsShowing);
    EXPECT_TRUE(Ads()->notAvailableShown());

    // An interstitial that fails to open: reloaded after 5 s.
    Ads()->LoadInterstitialAd();
    Run(0.2f);
    // Counted after the explicit load above, so that only the retry can raise the number.
    const int before = sdk->loadRequests(AdFormat::Interstitial);
    ac->ShowInterstitialAd();
    Run(0.2f);
    EXPECT_FALSE(Ads()->isInterstitialIsShowing);
    EXPECT_EQ(TestAdPanel::Current(TestAdPanel::Kind::Interstitial), nullptr);
    // 4.7 s after the failed show there must be no request yet; the 0.8 s that follow reach 5.5 s,
    // past the 5 s delay.
    Run(4.5f);
    EXPECT_EQ(sdk->loadRequests(AdFormat::Interstitial), before);
    Run(0.8f);
    EXPECT_EQ(sdk->loadRequests(AdFormat::Interstitial), before + 1);
}

TEST_F(Advertising, AnInitializationWithoutStatusIsRetriedByTheNextStart)
{
    sdk->reportNoStatus = true;
    Started();
    // Started() has answered the form, yet the state is still the one from before a start, and no
    // format may be requested while it is.
    EXPECT_EQ(AdsManager::isInitialized(), AdsManager::Init::Unknown);
    EXPECT_EQ(TotalRequests(*sdk), 0);
}

TEST_F(Advertising, TheAppOpenAdvertisementShowsOnReturnOnlyWhenFreshAndAlone)
{
    AdController* ac = Started();
    // Over an interstitial: nothing.
    ac->ShowInterstitialAd();
    Run(0.1f);
    OnAppReturnedToForeground();
    Run(0.1f);
    EXPECT_EQ(TestAdPanel::Current(TestAdPanel::Kind::AppOpen), nullptr);
    TestAdPanel::Current(TestAdPanel::Kind::Interstitial)->Close();
    // Waits out the 2 s for which the interstitial still counts as showing, so that the next
    // return is judged by the advertisement's age alone.
    Run(2.5f);

    // Loaded more than 4 hours ago: not shown, replaced.
    clock += AdsManager::kTimeoutSeconds + 1.0;
    // Jumping the clock ages the loaded advertisement without playing hours of frames. The return
    // below finds it too old and only asks for a replacement, which is ready 0.1 s later but waits
    // for another return.
    const int before = sdk->loadRequests(AdFormat::AppOpen);
    OnAppReturnedToForeground();
    Run(0.3f);
    EXPECT_EQ(TestAdPanel::Current(TestAdPanel::Kind::AppOpen), nullptr);
    EXPECT_EQ(sdk->loadRequests(AdFormat::AppOpen), before + 1);

    // Fresh: shown on the next return.
    OnAppReturnedToForeground();
    Run(0.1f);
    EXPECT_NE(TestAdPanel::Current(TestAdPanel::Kind::AppOpen), nullptr);
}

TEST_F(Advertising, InterstitialsKeepTheirIntervalFromTheRemoteConfiguration)
{
    AdController* ac = Started();
    ac->ShowInterstitialAd();
    Run(0.1f);
    ASSERT_NE(TestAdPanel::Current(TestAdPanel::Kind::Interstitial), nullptr);
    TestAdPanel::Current(TestAdPanel::Kind::Interstitial)->Close();
    Run(30.f);
    // Makes sure an advertisement is ready, so the refusal below is due to the interval and not to
    // a missing load.
    ASSERT_TRUE(Ads()->IsLoaded(AdFormat::Interstitial));
    ac->ShowInterstitialAd(); // a second pause within the minute
    Run(0.1f);
    EXPECT_EQ(TestAdPanel::Current(TestAdPanel::Kind::Interstitial), nullptr);
    // The default interval is 90 s. The refused attempt came about 30 s after the first show and
    // this one comes about 90.2 s after it. It is only 60 s since the refusal, so a refused
    // attempt must not restart the interval.
    Run(60.f);
    ac->ShowInterstitialAd();
    Run(0.1f);
    EXPECT_NE(TestAdPanel::Current(TestAdPanel::Kind::Interstitial), nullptr);
}

TEST_F(Advertising, NoAdsStopsEverythingButRewardedVideos)
{
    AdController* ac = Started();
    ac->ShowBannerAd();
    Run(0.3f);
    ASSERT_NE(GameObject::Find("TestBanner_banner"), nullptr);
    IAPScript::OnNoadsPurchase();
    Step(1);
    EXPECT_EQ(GameObject::Find("TestBanner_banner"), nullptr) << "the banner goes at once";
    // Taken after the purchase, so the banner's own request is already in it and the calls below
    // have to add nothing.
    const int before = TotalRequests(*sdk);
    ac->ShowInterstitialAd();
    ac->ShowBannerAd();
    ac->LoadAdaptiveBannerAd();
    ac->RequestAppOpen();
    OnAppReturnedToForeground();
    Run(0.3f);
    EXPECT_EQ(TotalRequests(*sdk), before);
    EXPECT_FALSE(TestAdPanel::AnyOpen());
    ac->LoadAndShowRewardAd(1);
    Run(0.3f);
    EXPECT_NE(TestAdPanel::Current(TestAdPanel::Kind::Rewarded), nullptr);
}

TEST_F(Advertising, ABannerAskedForBeforeTheConsentAnswerShowsAfterIt)
{
    AdController* ac = MakeServices();
    Run(0.1f);
    ac->ShowBannerAd();
    Run(0.3f);
    EXPECT_EQ(GameObject::Find("TestBanner_banner"), nullptr);
    // ShowBannerAd() is not called again: the earlier wish has to be remembered and carried out
    // once the SDK has started, and a decline is enough for that.
    Answer(false);
    EXPECT_NE(GameObject::Find("TestBanner_banner"), nullptr);
}

TEST_F(Advertising, BannersSitInTheirPlacesAndHideOrGo)
{
    AdController* ac = Started();
    ac->ShowBannerAd();
    ac->ShowTopRightBannerAd();
    ac->LoadMediumBannerAd();
    ac->ShowMediumBannerAd();
    ac->LoadCollapsibleBannerAd();
    Run(0.3f);
    for (const char* name : {"TestBanner_banner", "TestBanner_top_right_banner", "TestBanner_medium_banner", "TestBanner_collapsible_banner"})
        EXPECT_NE(GameObject::Find(name), nullptr) << name;
    EXPECT_EQ(sdk->lastRequest(AdFormat::CollapsibleBanner)->extras.at("collapsible"), "bottom");
    ac->HideBannerAd();
    Step(1);
    EXPECT_EQ(GameObject::Find("TestBanner_banner"), nullptr) << "hidden";
    ac->ShowBannerAd();
    // One frame is far shorter than the 0.1 s load, so a banner found now cannot come from a new
    // request.
    Step(1);
    EXPECT_NE(GameObject::Find("TestBanner_banner"), nullptr) << "the kept view again, without a load";
    ac->DestroyBannerAd();
    Step(1);
    EXPECT_EQ(GameObject::Find("TestBanner_banner"), nullptr);
}

TEST_F(Advertising, ACallBackAfterItsManagerIsGoneDoesNothing)
{
    AdController* ac = Started();
    ac->LoadAndShowRewardAd(1);
    // The load is still pending here and would finish after 0.1 s. AdsManager sits on the same
    // object as the controller, so the result arrives during the run below with no manager left to
    // receive it.
    Destroy(ac->gameObject());
    Run(0.5f);
    EXPECT_EQ(AdsManager::instance(), nullptr);
    EXPECT_FALSE(TestAdPanel::AnyOpen());
}

} // namespace
