// The game flow end to end on a small hand-built scene: days and their banners, the extra-day
// offer, game over and the win as final states, skipping the story, and the spawn choice.
#include "framework/core/AdController.h"
#include "framework/core/Player.h"
#include "framework/damage/PlayerVitals.h"
#include "framework/flow/GameManager.h"
#include "framework/flow/PlayerSpawnPoints.h"
#include "framework/player/PlayerDeath.h"
#include "framework/ui/core/UIManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/Headless.h"

#include <algorithm>

using namespace Platform;
using namespace Ordvane;

namespace {

// Builds a small scene in code, drives the game flow through it by stepping a headless clock, and
// checks panels, banner text, day count, health and logged analytics events. SetUp routes
// analytics into a list, Build creates the player, the interface and then the flow, and Do plays
// one letter of a scripted run. The table tests call SetUp and TearDown themselves for each row,
// so a row starts from a fresh scene and an empty event list. Build must follow SetUp, and the
// pointers it fills are valid only until the scene is torn down.
class GameFlow : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Physics::Install();
        // The table tests run SetUp many times on one fixture object, so without this the events
        // of an earlier row would be counted in the next.
        events.clear();
        AdServices services;
        // The callback captures this fixture, which is why TearDown replaces the services before
        // anything else goes away.
        services.analytics = [this](const std::string& e) { events.push_back(e); };
        AdController::SetServices(services);
    }
    void TearDown() override
    {
        // Cleared first so that nothing logged during the scene's teardown reaches the event list.
        // Physics stays installed until the base teardown is done.
        AdController::SetServices({});
        HeadlessTest::TearDown();
        Physics::Uninstall();
    }

    // Player with a 1 s respawn, the interface elements the flow drives, and the flow itself.
    void Build()
    {
        GameObject* p = GameObject::Create("Player");
        player = p->AddComponent<Player>();
        auto* death = p->AddComponent<PlayerDeath>();
        // One second is shorter than the 1.5 s that Do waits after a death, so a respawn that is
        // due has happened before the next letter.
        SetRespawnDelay(death, 1.f);

        GameObject* uiRoot = GameObject::Create("UI");
        ui = uiRoot->AddComponent<UIManager>();
        ui->dayPanel = Child(uiRoot, "DayPanel");
        ui->currentDayTxt = Child(uiRoot, "DayText")->AddComponent<Text>();
        // This panel and the two below start inactive, so finding one active later means that the
        // flow opened it.
        ui->addDayPanel = Child(uiRoot, "AddDay", false);
        ui->gameoverPanel = Child(uiRoot, "GameOver", false);
        ui->gameWinPanel = Child(uiRoot, "GameWin", false);

        // Created last, when the player and the interface elements are already in the scene; the
        // step after it lets the flow start.
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        Step();
    }
    static void SetRespawnDelay(PlayerDeath* d, float seconds)
    {
        LoadContext ctx;
        std::string err;
        // Sets the field through the type's field table, from JSON, as scene data would, so the
        // fixture needs no setter on PlayerDeath. The name must match the registered field.
        d->type()->FindField("m_RespawnDuration")->read(*d, Json(seconds), ctx, err);
    }
    static GameObject* Child(GameObject* parent, const char* name, bool active = true)
    {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        go->SetActive(active);
        return go;
    }
    // Matches whole event names, so "Day_1_Logged" does not count any other day.
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
    std::string Banner() const { return ui->currentDayTxt->text(); }

    // One step of a scripted run: D dies and waits out the respawn, W watches the video to the
    // end, C declines it, G enters the exit.
    void Do(char c)
    {
        // A letter not listed here does nothing. Every branch ends by advancing time, so the flow
        // has reacted before the next letter is played.
        switch (c) {
        case 'D': player->Health.Set(0.f); RunFor(1.5f); break;
        case 'W': ui->WatchVideoSuccess(); ui->CallBackVideo(); Step(); break;
        case 'C': ui->CloseWatchVideoPanel(); Step(); break;
        case 'G': gm->ShowGameWin(); Step(); break;
        }
    }

    std::vector<std::string> events;
    Player* player = nullptr;
    UIManager* ui = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(GameFlow, DeathsAndChoicesTable)
{
    // The script is played letter by letter after the story is skipped; the remaining fields are
    // the state expected once everything has settled.
    struct Case {
        const char* script;
        const char* banner;
        int day;
        bool offer, gameOver, won;
        float health;
    };
    // Traced for "DDDW": two deaths lead from day 1 to day 3, the third opens the offer, and the
    // watched video grants day 4 and revives the player at 100. For "GD" the win comes first, so
    // the later death brings neither a new day nor a respawn and health stays 0.
    const Case cases[] = {
        {"", "Day 1", 1, false, false, false, 100},
        {"D", "Day 2", 2, false, false, false, 100},
        {"DD", "Day 3\nLAST DAY", 3, false, false, false, 100},
        // The last day is over: the offer, and the player stays dead behind it.
        {"DDD", "Day 3\nLAST DAY", 3, true, false, false, 0},
        {"DDDW", "Day 4\nLAST DAY", 4, false, false, false, 100},
        {"DDDWD", "Day 4\nLAST DAY", 4, true, false, false, 0},
        {"DDDC", "Day 3\nLAST DAY", 3, false, true, false, 0},
        // Game over and the win are final.
        {"DDDCW", "Day 3\nLAST DAY", 3, false, true, false, 0},
        {"DDDCG", "Day 3\nLAST DAY", 3, false, true, false, 0},
        {"GD", "Day 1", 1, false, false, true, 0},
        {"DGG", "Day 2", 2, false, false, true, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        SetUp();
        Build();
        // Skipping the story puts the flow on day 1 with a living player, which is where the
        // scripts begin.
        gm->SkipIntro();
        Step();
        for (const char* s = c.script; *s; ++s)
            Do(*s);
        RunFor(6.f); // anything pending (a respawn, a banner) has happened
        EXPECT_EQ(Banner(), c.banner);
        EXPECT_EQ(gm->dayCount, c.day);
        EXPECT_EQ(ui->addDayPanel->activeSelf(), c.offer);
        EXPECT_EQ(ui->gameoverPanel->activeSelf(), c.gameOver);
        EXPECT_EQ(ui->gameWinPanel->activeSelf(), c.won);
        EXPECT_FLOAT_EQ(player->Health.Get(), c.health);
        // At most one, since "DGG" enters the exit twice and the second time must not log another
        // win.
        EXPECT_LE(Count("GameWin_Logged"), 1);
        // Each day up to the one reached is logged exactly once and later ones not at all. Four is
        // the highest day in the table and must grow with it.
        for (int d = 1; d <= 4; ++d)
            EXPECT_EQ(Count("Day_" + std::to_string(d) + "_Logged"), d <= c.day ? 1 : 0) << "day " << d;
        TearDown();
    }
    // The last row has already torn down, so this gives the framework's own TearDown a fixture to
    // take apart.
    SetUp();
}

// While the opening story plays the player stands frozen and nothing hurts it; a death that
// happens anyway (health written directly) costs no day: the story still brings day 1.
TEST_F(GameFlow, TheStoryFreezesThePlayerAndCostsNoDay)
{
    Build();
    // With PlayerVitals on the player a health change can be accepted, as the -10 at the end is,
    // so the refusal of -1000 now comes from the story and not from a missing handler.
    player->gameObject()->AddComponent<PlayerVitals>();
    Step();
    ASSERT_EQ(gm->State(), GameManager::FlowState::Story);
    EXPECT_TRUE(player->ViewLocked.Get());
    EXPECT_FALSE(player->ChangeHealth.Try(HealthEventData(-1000.f)));
    EXPECT_FLOAT_EQ(player->Health.Get(), 100.f);

    // Writing Health directly goes round ChangeHealth and its refusal, which is the only way to
    // die at this point in the test.
    player->Health.Set(0.f);
    RunFor(1.5f); // the respawn delay
    EXPECT_EQ(gm->dayCount, 0) << "a day was lost before day 1";
    EXPECT_FLOAT_EQ(player->Health.Get(), 100.f);
    // Together with the 1.5 s above, 15.5 s have passed, enough for the story to end by itself.
    RunFor(14.f); // the rest of the story
    EXPECT_EQ(gm->State(), GameManager::FlowState::Playing);
    EXPECT_EQ(gm->dayCount, 1);
    EXPECT_EQ(Banner(), "Day 1");
    EXPECT_FALSE(player->ViewLocked.Get());
    EXPECT_TRUE(player->ChangeHealth.Try(HealthEventData(-10.f)));
    // The death is counted although it cost no day: the number of deaths and the day count are
    // kept separately.
    EXPECT_EQ(gm->Deaths(), 1);
}

TEST_F(GameFlow, SkippingAtAnyStoryMomentShowsDayOneOnce)
{
    // Moments spread from the very start to late in the sequence, so a skip is tried at different
    // stages of the story.
    for (float at : {0.f, 1.f, 2.5f, 6.f, 9.5f, 11.98f, 13.f}) {
        SCOPED_TRACE(at);
        SetUp();
        Build();
        RunFor(at);
        gm->SkipIntro();
        // Long enough for anything left over from the story to show itself; if it still ran after
        // the skip, day 1 would be logged again or day 2 would appear. The second skip must then
        // change nothing.
        RunFor(15.f);
        gm->SkipIntro();
        Step();
        EXPECT_EQ(Count("Day_1_Logged"), 1);
        EXPECT_EQ(Count("Day_2_Logged"), 0);
        EXPECT_EQ(gm->dayCount, 1);
        TearDown();
    }
    SetUp();
}

TEST_F(GameFlow, SpawnPointTable)
{
    struct Case {
        const char* name;
        bool points;
        Vector3 spawn;
        bool ground;
        Vector3 expected; // the player died at (5, 0, 5)
    };
    // With the floor's top at y = 0, a point at 1.5 finds the ground and lands at 0.1, while one
    // at 3.5 is too high and is used as placed. A spawn at exactly the origin counts as not set
    // and falls back to the player's position.
    const Case cases[] = {
        {"no spawn object: where it died", false, {}, false, {5, 0, 5}},
        {"ground below: 0.1 above the hit", true, {2, 1.5f, 3}, true, {2, 0.1f, 3}},
        {"no ground within reach: as placed", true, {2, 3.5f, 3}, true, {2, 3.5f, 3}},
        {"spawn at the origin: where it died", true, {0, 0, 0}, false, {5, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.ground) {
            auto* floor = GameObject::Create("Floor")->AddComponent<BoxCollider>();
            floor->setSize({20, 1, 20});
            // Half of the 1 m thickness below zero, so the top face lies at y = 0 and the expected
            // heights can be read directly.
            floor->transform()->setPosition({0, -0.5f, 0});
        }
        if (c.points) {
            GameObject* sp = GameObject::Create("SpawnPoints");
            sp->transform()->setPosition(c.spawn);
            LoadContext ctx;
            std::string err;
            auto* points = sp->AddComponent<PlayerSpawnPoints>();
            // A mask of 1 has only bit 0 set, so only ground on layer 0 is looked for.
            points->type()->FindField("m_GroundLayerMask")->read(*points, Json(1), ctx, err);
        }
        Build();
        // No death is played here: the position is set by hand and the flow is asked for its spawn
        // point directly.
        player->transform()->setPosition({5, 0, 5});
        Step();
        EXPECT_NEAR(glm::distance(gm->GetSpawnPoint(), c.expected), 0.f, 1e-3f);
        TearDown();
    }
    SetUp();
}

TEST_F(GameFlow, RotatedSpawnTurnsAboutUpOnlyAndWithoutPointsKeepsTheRotation)
{
    Build();
    player->transform()->setEulerAngles({0, 37, 0});
    // The dot product of two unit quaternions is 1 when they are the same, so this compares whole
    // rotations in a single number.
    EXPECT_NEAR(glm::dot(gm->GetSpawnRotation(), player->transform()->rotation()), 1.f, 1e-5f);
    // The rotation is random, so several draws are checked instead of one.
    for (int i = 0; i < 20; ++i) {
        const Quaternion q = PlayerSpawnPoints::GetRandomRotation();
        // Only a turn about the vertical axis leaves the up vector pointing straight up; any tilt
        // would lower its y below 1.
        const Vector3 up = q * Math::Up();
        EXPECT_NEAR(up.y, 1.f, 1e-5f);
        const float yaw = Math::ToEuler(q).y;
        EXPECT_NEAR(yaw, std::round(yaw), 1e-2f) << "whole degrees";
    }
}

TEST_F(GameFlow, InteractionsDispatchToRegisteredHandlersAndCountKeys)
{
    Build();
    GameObject* door = GameObject::Create("DoorNormal");
    int opened = 0;
    // The handler captures locals by reference and is registered through a static function, so it
    // must be unregistered below before the test returns. The comparison adds 1 only when the item
    // passed in is this very door.
    GameManager::RegisterInteraction("DoorNormal", [&](GameManager&, GameObject* item) { opened += item == door; });
    gm->currentItem = door;
    gm->interactionItemName = "DoorNormal";
    gm->CheckInteraction();
    EXPECT_EQ(opened, 1);
    GameManager::UnregisterInteraction("DoorNormal");

    GameObject* key = GameObject::Create("Key");
    gm->currentItem = key;
    // No handler was registered by the test for this name or for the access card, yet both are
    // counted by the flow.
    gm->interactionItemName = "DoorKey";
    gm->CheckInteraction();
    EXPECT_EQ(gm->doorKeyCount, 1);
    // A collected key is switched off, not left in the scene to be taken twice.
    EXPECT_FALSE(key->activeSelf());

    gm->interactionItemName = "AccessCard";
    gm->currentItem = GameObject::Create("Card");
    gm->CheckInteraction();
    EXPECT_EQ(gm->sliderDoorAccessCardCount, 1);
    gm->ResetAllValues();
    EXPECT_EQ(gm->doorKeyCount + gm->sliderDoorAccessCardCount + gm->specialKeyCount, 0);
    EXPECT_TRUE(gm->interactionItemName.empty());
}

TEST_F(GameFlow, StaticInstancesReadAsMissingOnceTheirSceneIsGone)
{
    Build();
    EXPECT_EQ(GameManager::_instance.get(), gm);
    EXPECT_EQ(UIManager::instance(), ui);
    // From here on gm and ui point to destroyed objects and may no longer be dereferenced. The
    // static instances outlive the scene, so they have to report null by themselves.
    SceneManager::UnloadAll();
    EXPECT_EQ(GameManager::_instance.get(), nullptr);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_EQ(UIManager::instance(), nullptr);
}

// The interface asks the flow through GameFlow: the map button opens the map over the HUD and
// closes it again; the door-key count the interface shows is the flow's; a finished flow is
// reported to the layers below it.
TEST_F(GameFlow, TheInterfaceReachesTheFlowThroughItsFace)
{
    Build();
    GameObject* uiRoot = ui->gameObject();
    // The map parts are wired after Build because only this test needs them; both start inactive
    // so the first ShowMap has something to open.
    gm->mapObject = Child(uiRoot, "Map", false);
    gm->mapCloseBtn = Child(uiRoot, "MapClose", false);
    GameObject* hud = Child(uiRoot, "Hud");
    auto* hudCanvas = hud->AddComponent<Canvas>();
    gm->hudCanvas = hud;
    ui->doorKeyCountTxt = Child(uiRoot, "DoorKeys")->AddComponent<Text>();
    gm->SkipIntro();
    Step();
    // The qualification is needed because GameFlow alone names the test fixture inside this body.
    ASSERT_EQ(Ordvane::GameFlow::Current(), gm);
    ASSERT_TRUE(hudCanvas->enabled());

    ui->ShowMap();
    EXPECT_TRUE(gm->mapObject->activeSelf());
    EXPECT_TRUE(gm->mapCloseBtn->activeSelf());
    // The HUD is hidden by disabling its canvas; the test looks at the component and not at the
    // object's active state.
    EXPECT_FALSE(hudCanvas->enabled());
    EXPECT_TRUE(Ordvane::GameFlow::Current()->IsMapShown());
    // The same call closes the map again, so every part must return to its state before the first
    // call.
    ui->ShowMap();
    EXPECT_FALSE(gm->mapObject->activeSelf());
    EXPECT_FALSE(gm->mapCloseBtn->activeSelf());
    EXPECT_TRUE(hudCanvas->enabled());

    // The arguments are changes, not totals: 0 + 2 - 1 = 1, held by the flow and shown by the
    // interface as text.
    ui->UpdateDoorKeyCount(2);
    ui->UpdateDoorKeyCount(-1);
    EXPECT_EQ(gm->doorKeyCount, 1);
    EXPECT_EQ(ui->doorKeyCountTxt->text(), "1");

    EXPECT_FALSE(Ordvane::GameFlow::Current()->IsGameFinished());
    Do('G');
    EXPECT_TRUE(Ordvane::GameFlow::Current()->IsGameFinished());
    EXPECT_TRUE(ui->gameWinPanel->activeSelf());
}

} // namespace
