/*
 * Checks the services beside advertising: remote values, analytics, push messages, the store, the
 * rating prompt, sharing and notifications. The tests start the fixture's components, act through
 * the controller or a service's own instance, and read the result from the private state folder,
 * the settings or the captured log. Whatever a service reads as it starts, such as the remote file
 * or the dependency status, is put in place before Started() or MakeServices(). The last test
 * needs no fixture and covers the queue that brings workers' reactions to the main thread.
 */
#include "ServicesFixture.h"

#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "shell/notifications/LocalNotifications.h"

#include <thread>

using namespace Platform;
using namespace Shell;
using Ordvane::AdController;
using ServiceTesting::ServicesFixture;

namespace {

class Services : public ServicesFixture {
protected:
    void TearDown() override
    {
        // The rating test installs a backend that refers to a vector on its own stack, so it must
        // not outlive that test.
        UrlOpener::SetBackend({});
        ServicesFixture::TearDown();
    }
    // Invokes the click handlers directly, without pointer input. The object must carry a Button.
    // A missing object fails the test but returns only from here, so the caller's next lines still
    // run.
    static void Tap(const char* name)
    {
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->GetComponent<Button>()->onClick().Invoke();
    }
};

TEST_F(Services, RemoteValuesComeFromTheLocalRemoteFileAndTheDiagnosticLogStaysBounded)
{
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // the services start.
    std::ofstream(m_Dir / "config" / "remote-config.json") << R"({"interstitialIntervalSeconds": 30, "config_test_string": "edited"})";
    Started();
    Run(0.2f);
    RemoteServicesManager* rs = RemoteServicesManager::instance();
    ASSERT_NE(rs, nullptr);
    EXPECT_TRUE(rs->defaultsReady());
    EXPECT_EQ(RemoteServicesManager::Number("interstitialIntervalSeconds", 0), 30.0);
    EXPECT_EQ(RemoteServicesManager::Services()->GetValue("config_test_string"), "edited");
    EXPECT_EQ(RemoteServicesManager::Services()->GetValue("gameversion"), 0.01) << "defaults stay for keys the remote lacks";
    EXPECT_NE(rs->logText().find("Fetch completed successfully!"), std::string::npos);

    // These lines come to 18,890 characters with their line ends, enough to push the log over its
    // limit.
    for (int i = 0; i < 2000; ++i)
        rs->DebugLog("line " + std::to_string(i));
    EXPECT_LE(rs->logText().size(), RemoteServicesManager::kMaxLogSize);
    EXPECT_EQ(rs->logText().rfind("line 1999\n"), rs->logText().size() - 10);
    EXPECT_EQ(rs->logText().find("line 0\n"), std::string::npos) << "the oldest whole lines go";
}

TEST_F(Services, ABrokenRemoteFileKeepsTheDefaults)
{
    // Readable JSON, but with a list where a number belongs.
    std::ofstream(m_Dir / "config" / "remote-config.json") << R"({"interstitialIntervalSeconds": [1]})";
    Started();
    Run(0.2f);
    // 90 is the built-in default. The 0 passed here would come back only if the key had no value
    // at all.
    EXPECT_EQ(RemoteServicesManager::Number("interstitialIntervalSeconds", 0), 90.0);
    EXPECT_NE(RemoteServicesManager::instance()->logText().find("Fetch failed for unknown reason"), std::string::npos);
}

TEST_F(Services, WithoutTheSdkDependenciesNothingIsLoggedOrFetched)
{
    auto app = std::make_shared<LocalAppServices>();
    app->dependencies = DependencyStatus::UnavailableMissing;
    RemoteServicesManager::SetServices(app);
    Log::BeginCapture();
    Started();
    // Started() has accepted the consent, so an empty analytics file can only be due to the
    // missing dependencies.
    AdController::LogAnalyticsEvent("GameWin_Logged");
    Run(0.2f);
    EXPECT_TRUE(Log::Contains("UnavailableMissing", LogLevel::Error));
    Log::EndCapture();
    EXPECT_TRUE(ReadState("analytics.jsonl").empty());
    EXPECT_EQ(RemoteServicesManager::instance()->logText().find("Fetching"), std::string::npos);
    Log::ResetCounts(); // the error above is the expected one
}

TEST_F(Services, PushMessagesArriveOnceAndTheSubscriptionSurvivesASceneChange)
{
    Started();
    // The message is dropped in after the start, so it has to be noticed while the game runs.
    std::filesystem::create_directories(m_Dir / "state" / "push");
    std::ofstream(m_Dir / "state" / "push" / "a.json") << R"({"from": "the house", "body": "come back"})";
    Log::BeginCapture();
    Run(2.5f);
    // A second controller arriving with the next scene leaves the first (and its subscription).
    MakeServices();
    // Long enough for a second delivery to show, had the new controller subscribed again or the
    // message not been marked as read.
    Run(2.5f);
    auto log = Log::EndCapture();
    int received = 0;
    for (const auto& e : log)
        received += e.text == "Received a new message from: the house";
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(std::filesystem::exists(m_Dir / "state" / "push" / "a.json.read"));
}

TEST_F(Services, TheNoAdsPurchaseIsConfirmedKeptAndRestored)
{
    Started();
    Store::instance()->BuyNoAds();
    // Gives the confirmation a frame to appear before its button is looked up by name.
    Step(1);
    Tap("StoreCancelButton");
    Run(0.1f);
    EXPECT_NE(SettingsStore::GetString("noads"), "true") << "cancelled: nothing bought";
    Store::instance()->BuyNoAds();
    Step(1);
    Tap("StoreBuyButton");
    Run(0.1f);
    EXPECT_EQ(SettingsStore::GetString("noads"), "true");
    EXPECT_NE(ReadState("purchases.json").find("noads"), std::string::npos);

    // Only the setting goes; the purchase recorded in purchases.json stays on disk.
    SettingsStore::DeleteKey("noads"); // a new phone, or wiped settings
    Store::instance()->RestorePurchases();
    Run(0.1f);
    EXPECT_EQ(SettingsStore::GetString("noads"), "true");
    EXPECT_EQ(Store::Service()->LocalizedPrice("noads"), "$1.99");
}

TEST_F(Services, TheRatingPromptFollowsItsCountAndItsSubmission)
{
    AdController* ac = Started();
    std::vector<std::string> opened;
    UrlOpener::SetBackend([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    RateScript* rate = RateScript::instance();
    std::string shownAt;
    // The fixture sets the count to 0, so the prompt is due at the first game over and at every
    // second one after it. Closing it without submitting keeps it coming, and lets shown() start
    // from false in the next round.
    for (int gameOver = 1; gameOver <= 10; ++gameOver) {
        ac->CheckRateGame();
        if (rate->shown()) {
            shownAt += std::to_string(gameOver) + " ";
            rate->CloseRate();
        }
    }
    EXPECT_EQ(shownAt, "1 3 5 7 9 ");

    struct Case {
        int stars;
        bool opens;
    };
    // Three stars are submitted without opening a page; four are the fewest tried here that open
    // one.
    for (Case c : {Case{3, false}, Case{4, true}}) {
        opened.clear();
        SettingsStore::DeleteKey("RateSubmitted");
        rate->ShowRate();
        rate->RateGame(c.stars);
        rate->OnSubmitRating();
        EXPECT_EQ(!opened.empty(), c.opens) << c.stars;
        EXPECT_FALSE(rate->shown());
    }
    // With the count back at 0 the next check is the first again, which showed the prompt in the
    // loop above. If it stays away now, the submission is the reason.
    RateScript::rateCount = 0;
    ac->CheckRateGame();
    EXPECT_FALSE(rate->shown()) << "never again once submitted";
}

TEST_F(Services, SharingWritesWhatWasSharedAndRefusesTheRest)
{
    AdController* ac = Started();
    Log::BeginCapture();
    // Three refusals in a row: nothing to share, an address that is no web link, and a missing
    // picture. None may use up a number, so the real share below becomes share-1.
    ac->ShareTextAndURL("", "");
    ac->ShareURL("javascript:alert(1)");
    ac->ShareScreenshot(); // headless: no picture, so nothing is shared
    Run(0.1f);
    ac->ShareTextAndURLToWhatsApp("I'm Playing Hollow House", "https://hollowhouse.example/store/hollow-house");
    Run(0.1f);
    EXPECT_TRUE(Log::Contains("Text and URL are empty or null", LogLevel::Message));
    Log::EndCapture();
    EXPECT_EQ(ShareManager::instance()->sharesDone, 1);
    const std::string shared = ReadState("shared/share-1.json");
    EXPECT_NE(shared.find("com.whatsapp"), std::string::npos);
    // The file holds JSON, so the line break between text and address appears as a backslash and
    // an n.
    EXPECT_NE(shared.find("I'm Playing Hollow House\\nhttps://hollowhouse.example/store/hollow-house"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "state" / "shared" / "share-2.json"));
    Log::ResetCounts();
}

TEST_F(Services, NotificationsAreScheduledAtTheirOwnDelaysAndCancelledOnOptOut)
{
    MakeServices();
    Run(0.2f);
    EXPECT_TRUE(LocalNotifications::Pending().empty()) << "nothing before the consent answer";
    Answer(false);
    const auto pending = LocalNotifications::Pending();
    // Stops here on a wrong count, since the entries are read by index below.
    ASSERT_EQ(pending.size(), 4u); // shell.json has four texts
    EXPECT_EQ(pending[0].first, " The house is waiting for you.");
    EXPECT_DOUBLE_EQ(pending[0].second, 1 * 3600.0);
    // Delays are kept in seconds: the first text waits 1 hour, 3600 s, and the last 72 hours,
    // 259200 s.
    EXPECT_DOUBLE_EQ(pending[3].second, 72 * 3600.0);

    Notifynow::SetOptOut(true);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
    // A later start schedules nothing and leaves nothing behind.
    TearDown();
    SetUp();
    SettingsStore::SetInt("Stopnotification", 1);
    // With an answer stored no form opens, so MakeServices() alone gets the services past the
    // consent.
    SettingsStore::SetString("consent", "declined");
    LocalNotifications().Schedule({});
    MakeServices();
    Step(2);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

} // namespace

namespace {

TEST(MainThreadQueue, ReactionsPostedFromWorkersRunOnTheMainThreadInOrder)
{
    const std::thread::id mainId = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    MainThread::RunOnWorker([&] {
        // Each reaction copies i, because the loop is over by the time it runs; the list and the
        // flag are shared by reference. They need no lock as long as reactions run on the main
        // thread, which is what the test checks.
        for (int i = 0; i < 3; ++i)
            MainThread::Post([&, i] {
                order.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainId;
            });
    });
    EXPECT_TRUE(order.empty()) << "nothing runs on the worker";
    // Pump() returns how many reactions it ran, so all three must already be queued when it is
    // called.
    EXPECT_EQ(MainThread::Pump(), 3);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnMain);
}

} // namespace
