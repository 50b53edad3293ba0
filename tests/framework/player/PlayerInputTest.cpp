/*
 * Feeds synthetic mouse, key and wheel events, and the flags set by the on-screen buttons, to the
 * PC input component and checks what it asks of the player. The fixture's tryers stand in for
 * weapons and movement: they count each request and give the answer a test chose. Events are sent
 * first and take effect on the next step, so the number of frames stepped decides how often a held
 * button is seen. Table tests reset the input state and the counters between rows, because all
 * rows share one player.
 */
#include "framework/core/Player.h"
#include "framework/flow/GameManager.h"
#include "framework/player/PlayerInput_PC.h"
#include "framework/ui/core/UIManager.h"
#include "platform/input/InputFixture.h"

using namespace Platform;
using namespace Ordvane;
using namespace InputTesting;

namespace {

// A player whose tryers answer as the test says and count what input asked for.
class PlayerInput : public InputFixture {
protected:
    void SetUp() override
    {
        InputFixture::SetUp();
        GameObject* go = GameObject::Create("Player");
        player = go->AddComponent<Player>();
        input = go->AddComponent<PlayerInput_PC>();
        // The counter goes up before the answer is asked for, so the first try is number 1.
        player->UseOnce.SetTryer([this] { ++useTries; return useOnceAnswer(useTries); });
        player->UseContinuously.SetTryer([this] { ++continuousTries; return true; });
        player->Run.AddStartTryer([] { return true; });
        player->Run.AddStartListener([this] { ++runStarts; });
        player->ChangeHealth.SetTryer([this](const HealthEventData& d) { healthDeltas.push_back(d.Delta); return true; });
        // Lets a test decide through one flag whether the held item buffers clicks, with no real
        // item equipped.
        PlayerInput_PC::SetClickBufferQuery([this](Player&) { return buffers; });
        PlayerInput_PC::s_DebugKeys = false;
    }
    void TearDown() override
    {
        // The query is static and captures this fixture, so it must be cleared before the fixture
        // goes away or the next test would call into a dead object.
        PlayerInput_PC::SetClickBufferQuery(nullptr);
        PlayerInput_PC::s_DebugKeys = false;
        InputFixture::TearDown();
    }

    Player* player = nullptr;
    PlayerInput_PC* input = nullptr;
    std::function<bool(int)> useOnceAnswer = [](int) { return true; };
    bool buffers = true;
    int useTries = 0, continuousTries = 0, runStarts = 0;
    std::vector<float> healthDeltas;
};

TEST_F(PlayerInput, ClickBufferRetriesForATenthOfASecondAndStopsAtTheFirstUse)
{
    struct Row {
        const char* name;
        bool touch;                          // on-screen fire tap (canShoot for one frame) instead of the mouse
        bool buffers;                        // held item is loaded and buffers clicks
        std::function<bool(int)> answer;     // UseOnce result for the n-th try (1-based)
        int tries, uses;                     // after 8 frames of 0.03 s
    };
    // The press frame arms the buffer to game time 0.13; while armed, the mouse path and the
    // touch path each retry once per frame, until the frame at 0.15 finds it expired.
    const std::vector<Row> rows = {
        {"ready at once", false, true, [](int) { return true; }, 1, 1},
        {"ready on the third frame, fires once", false, true, [](int n) { return n >= 3; }, 3, 1},
        {"never ready: retried until expiry", false, true, [](int) { return false; }, 8, 0},
        {"item without click buffer: one try", false, false, [](int) { return false; }, 1, 0},
        {"touch tap ready on the second frame", true, true, [](int n) { return n >= 2; }, 2, 1},
        {"touch tap never ready", true, true, [](int) { return false; }, 7, 0},
    };
    for (const Row& row : rows) {
        // Clears buttons left from the row before. The pointer lock is requested again after it,
        // so each row starts from the same state.
        Input::Reset();
        Input::SetPointerLockWanted(true);
        useTries = 0;
        int uses = 0;
        buffers = row.buffers;
        // Tries and successful uses are counted apart: a shot that becomes ready late needs
        // several tries but may fire only once.
        useOnceAnswer = [&](int n) { bool ok = row.answer(n); uses += ok; return ok; };
        if (row.touch)
            input->canShoot = true;
        else
            Send(MouseButton(SDL_BUTTON_LEFT, true));
        Step(1, 0.03f);
        // Tap and click both end after one frame, so any later try can come only from the buffer
        // and not from held fire.
        input->canShoot = false;
        Send(MouseButton(SDL_BUTTON_LEFT, false));
        Step(7, 0.03f);
        // A click that is never ready gets 8 tries: two on the press frame, then two on each of
        // the frames at 0.06, 0.09 and 0.12. The touch tap gets one on its first frame, hence 7.
        EXPECT_EQ(useTries, row.tries) << row.name;
        EXPECT_EQ(uses, row.uses) << row.name;
        EXPECT_FALSE(input->clickBufferArmed()) << row.name;
    }
}

TEST_F(PlayerInput, HeldFireUsesContinuouslyWithoutALineInTheLogPerFrame)
{
    Input::SetPointerLockWanted(true);
    Send(MouseButton(SDL_BUTTON_LEFT, true));
    Log::BeginCapture();
    Step(10);
    auto log = Log::EndCapture();
    EXPECT_EQ(useTries, 1) << "the press";
    EXPECT_EQ(continuousTries, 9) << "every later frame while held";
    EXPECT_TRUE(log.empty());

    input->canShootContinue = true;
    Send(MouseButton(SDL_BUTTON_LEFT, false));
    Step(3);
    // The mouse is up now, so these three uses come from the flag alone, one per frame.
    EXPECT_EQ(continuousTries, 9 + 3) << "the HUD's held-fire flag, from the release frame on";
}

TEST_F(PlayerInput, RunHoldsWhileTheKeyOrTheSprintButtonIsHeld)
{
    struct Row {
        const char* name;
        bool shift, sprintButton, forward;
        bool running;
        int starts;
    };
    const Row rows[] = {
        {"shift while walking forward", true, false, true, true, 1},
        {"sprint button while walking forward", false, true, true, true, 1},
        {"both", true, true, true, true, 1},
        {"shift while standing", true, false, false, false, 0},
        {"neither", false, false, true, false, 0},
    };
    for (const Row& row : rows) {
        Input::Reset();
        // A run left active by the row before would hide a missing start, so it is ended before
        // the counter is cleared and the new keys go down.
        player->Run.ForceStop();
        runStarts = 0;
        if (row.shift) Send(Key(SDLK_LSHIFT, true));
        if (row.forward) Send(Key(SDLK_w, true));
        input->canSprint = row.sprintButton;
        // Six frames, so that a run stopped and started again on each frame would count more than
        // one start.
        Step(6);
        EXPECT_EQ(player->Run.Active(), row.running) << row.name;
        EXPECT_EQ(runStarts, row.starts) << row.name << ": no stop-and-restart every frame";
    }
    Input::Reset();
    Send(Key(SDLK_w, true));
    Send(Key(SDLK_LSHIFT, true));
    input->canSprint = false;
    Step(2);
    // W stays down, so the run can end only because Shift was released and not because movement
    // stopped.
    Send(Key(SDLK_LSHIFT, false));
    Step(1);
    EXPECT_FALSE(player->Run.Active()) << "letting go stops the run";
}

TEST_F(PlayerInput, KillKeyWorksOnlyWithDebugKeys)
{
    for (bool debug : {false, true}) {
        Input::Reset();
        healthDeltas.clear();
        PlayerInput_PC::s_DebugKeys = debug;
        Send(Key(SDLK_k, true));
        Step(2);
        // The key is down for both frames, yet one damage event is expected: the press counts, not
        // the hold.
        EXPECT_EQ(healthDeltas, debug ? std::vector<float>{-1000.f} : std::vector<float>{}) << "debug " << debug;
    }
}

TEST_F(PlayerInput, PauseAndViewLockStopMovementAndEveryTry)
{
    int jumps = 0;
    player->Jump.AddStartTryer([&] { ++jumps; return true; });
    Send(Key(SDLK_w, true));
    // W is held from here to the end, so a zero move input later comes from the pause or the view
    // lock and not from a released key.
    Step(1);
    EXPECT_EQ(player->MoveInput.Get(), Vector2(0.f, 1.f));
    EXPECT_TRUE(Input::pointerLocked()) << "play locks the pointer";

    player->Pause.ForceStart();
    Send(Key(SDLK_SPACE, true));
    input->canShoot = true;
    Step(1);
    EXPECT_EQ(player->MoveInput.Get(), Vector2(0.f));
    EXPECT_EQ(jumps, 0);
    EXPECT_EQ(useTries, 0);
    // The pointer is released a frame later than movement stops, so it is checked only after a
    // second step.
    Step(1);
    EXPECT_FALSE(Input::pointerLocked()) << "the pause menu gets the pointer";

    player->Pause.ForceStop();
    // The fire flag is still set from the pause part, so the view lock has to block that try as
    // well.
    player->ViewLocked.Set(true);
    Step(1);
    EXPECT_EQ(player->MoveInput.Get(), Vector2(0.f));
    EXPECT_EQ(useTries, 0);
}

TEST_F(PlayerInput, DesktopButtonsReachTheSameTriesAsTheHud)
{
    int aimStarts = 0, crouchStarts = 0, crouchStops = 0, jumps = 0, reloads = 0, heals = 0;
    player->Aim.AddStartTryer([&] { ++aimStarts; return true; });
    player->Crouch.AddStartTryer([&] { ++crouchStarts; return true; });
    player->Crouch.AddStopTryer([&] { ++crouchStops; return true; });
    // Jump, reload and heal are counted but refused, so none of them becomes active and affects
    // the later checks.
    player->Jump.AddStartTryer([&] { ++jumps; return false; });
    player->Reload.AddStartTryer([&] { ++reloads; return false; });
    player->Healing.AddStartTryer([&] { ++heals; return false; });
    Input::SetPointerLockWanted(true);

    Send(MouseButton(SDL_BUTTON_RIGHT, true));
    Send(Key(SDLK_c, true));
    Send(Key(SDLK_SPACE, true));
    Send(Key(SDLK_r, true));
    Step(1);
    EXPECT_TRUE(player->Aim.Active());
    EXPECT_TRUE(input->CanZoom);
    EXPECT_TRUE(player->Crouch.Active());
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(reloads, 1);
    Send(Key(SDLK_h, true));
    Step(1);
    EXPECT_EQ(heals, 0) << "no heal while aiming";
    Send(MouseButton(SDL_BUTTON_RIGHT, false));
    Send(Key(SDLK_c, false));
    // H was pressed during the aim and is still down. No new press is sent, so the heal that now
    // arrives comes from the held key once aiming has ended.
    Step(1);
    EXPECT_FALSE(player->Aim.Active()) << "aim is held, not toggled";
    EXPECT_EQ(heals, 1);
    // C was released in between, which makes this a fresh press; the toggle acts on presses only.
    Send(Key(SDLK_c, true));
    Step(1);
    EXPECT_FALSE(player->Crouch.Active()) << "crouch toggles";
    EXPECT_EQ(crouchStops, 1);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -1;
    Send(wheel);
    Step(1);
    EXPECT_EQ(player->ScrollValue.Get(), -1.f);
    Step(1);
    EXPECT_EQ(player->ScrollValue.Get(), 0.f) << "one notch, one step";
}

TEST_F(PlayerInput, InteractKeyActsOnTheRememberedObjectOncePerPress)
{
    GameObject* flow = GameObject::Create("Flow");
    GameManager* gm = flow->AddComponent<GameManager>();
    flow->AddComponent<UIManager>();
    Step(1);
    gm->SkipIntro(); // the story holds the player still
    // The remembered name decides what the key does; this one raises the access card count. It is
    // set once, so the second press below also shows that using it does not clear it.
    gm->interactionItemName = "AccessCard";

    Send(Key(SDLK_e, true));
    Step(3); // held for three frames
    // The wish to interact follows the key for as long as it is down, while the action itself
    // happens on the press only.
    EXPECT_TRUE(player->WantsToInteract.Get());
    EXPECT_EQ(gm->sliderDoorAccessCardCount, 1) << "a press, not every frame it is held";
    Send(Key(SDLK_e, false));
    Step(1);
    EXPECT_FALSE(player->WantsToInteract.Get());
    Send(Key(SDLK_e, true));
    Step(1);
    EXPECT_EQ(gm->sliderDoorAccessCardCount, 2);
}

} // namespace
