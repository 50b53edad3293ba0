/*
 * Checks when the motor lets crouch, jump and run start or stop, and when a trigger volume wins
 * the game. Load builds a scene from motor settings and extra boxes, Settle brings the player to
 * rest on the floor, and the tests then call TryStart or TryStop and read the answer along with
 * the capsule's size. Crouch changes are locked for a time, so the frames run between two calls
 * are part of what is tested.
 */
#include "MovementFixture.h"

#include <string>

using namespace Platform;
using namespace Ordvane;
using MotorTests::Box;
using MotorTests::Json;

namespace {

class MotorRules : public MotorTests::MotorTest {
protected:
    // Puts the player at `feet` and lets the capsule settle there.
    void Teleport(Vector3 feet)
    {
        body->setPosition(feet);
        Step(3);
    }
};

const Json kCrouch = {{"m_EnableCrouching", true}, {"m_CrouchHeight", 1.0}, {"m_CrouchDuration", 0.3}};

TEST_F(MotorRules, CrouchStartsOnlyWhenEnabledGroundedAndNotRunning)
{
    struct Case {
        const char* what;
        bool enabled, running, airborne, allowed;
    };
    // Each refused row breaks just one condition, so a refusal points to that rule.
    for (const Case& c : {Case{"allowed", true, false, false, true}, Case{"disabled", false, false, false, false},
                          Case{"running", true, true, false, false}, Case{"airborne", true, false, true, false}}) {
        SCOPED_TRACE(c.what);
        Json motor = kCrouch;
        motor["m_EnableCrouching"] = c.enabled;
        Load(motor);
        ASSERT_TRUE(Settle());
        player->MoveInput.Set({0, 1});
        Step(1);
        if (c.running) {
            ASSERT_TRUE(player->Run.TryStart());
        }
        if (c.airborne) {
            RunFor(0.4f); // past the jump timer of the spawn landing
            ASSERT_TRUE(player->Jump.TryStart());
            // Two frames carry the body off the floor; until then it could still count as
            // grounded.
            Step(2);
        }
        EXPECT_EQ(player->Crouch.TryStart(), c.allowed);
        // A refused start must leave the capsule at its standing height.
        EXPECT_FLOAT_EQ(cc->height(), c.allowed ? 1.f : 1.8f);
    }
}

TEST_F(MotorRules, CrouchLowersTheCapsuleAndLocksTransitionsForItsDuration)
{
    Load(kCrouch);
    ASSERT_TRUE(Settle());
    const float feet = body->position().y;
    ASSERT_TRUE(player->Crouch.TryStart());
    // No frame has run since TryStart, so the capsule shrinks inside the call itself.
    EXPECT_FLOAT_EQ(cc->height(), 1.f);
    EXPECT_EQ(cc->center(), Vector3(0, 0.5f, 0)) << "the feet stay at the origin";
    EXPECT_FALSE(player->Crouch.TryStop()) << "locked for the crouch duration";
    RunFor(0.2f);
    EXPECT_FALSE(player->Crouch.TryStop());
    // 0.2 + 0.12 = 0.32 s, just past the 0.3 s lock.
    RunFor(0.12f);
    EXPECT_TRUE(player->Crouch.TryStop());
    EXPECT_FLOAT_EQ(cc->height(), 1.8f);
    EXPECT_EQ(cc->center(), Vector3(0, 0.9f, 0));
    EXPECT_FALSE(player->Crouch.TryStart()) << "standing up locks until a later frame";
    Step(1);
    EXPECT_TRUE(player->Crouch.TryStart());
    EXPECT_NEAR(body->position().y, feet, 0.02f);
}

TEST_F(MotorRules, StandingUpAndJumpingFromACrouchNeedHeadRoom)
{
    // In the 1.85 m row the standing capsule of 1.8 m would fit with 5 cm to spare and is still
    // refused, so standing up needs more room than the bare height.
    struct Case {
        const char* what;
        float ceilingBottom; // metres above the floor
        bool standsUp;
    };
    // The crouched capsule is 1 m tall; the first ceiling is closer to the head than the
    // capsule's radius.
    for (const Case& c : {Case{"ceiling just above the head", 1.15f, false}, Case{"low ceiling", 1.5f, false},
                          Case{"standing height", 1.85f, false}, Case{"high ceiling", 2.5f, true}}) {
        SCOPED_TRACE(c.what);
        // The box is 0.4 m thick, so its centre lies 0.2 m above the wanted underside. It covers z
        // from 8 to 12, which leaves the spawn at z = 0 open for the crouch.
        Load(kCrouch, Json::array({Box("Ceiling", {0, c.ceilingBottom + 0.2f, 10}, {4, 0.4f, 4})}));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(player->Crouch.TryStart());
        // Longer than the 0.3 s crouch lock, so a later refusal to stand up comes from the ceiling
        // and not from the lock.
        RunFor(0.4f);
        Teleport({0, 0.08f, 10});
        ASSERT_TRUE(motor_->IsGrounded());

        EXPECT_FALSE(player->Jump.TryStart()) << "a jump from a crouch never jumps";
        EXPECT_FALSE(player->Jump.Active());
        EXPECT_EQ(player->Crouch.Active(), !c.standsUp) << "the jump tried to stand up instead";
        EXPECT_FLOAT_EQ(cc->height(), c.standsUp ? 1.8f : 1.f);
        if (c.standsUp)
            continue;
        EXPECT_FALSE(player->Crouch.TryStop());
        EXPECT_TRUE(player->Crouch.Active());
        // Back at the open spawn the same call succeeds, so the refused attempts left no lasting
        // block.
        Teleport({0, 0.08f, 0});
        EXPECT_TRUE(player->Crouch.TryStop()) << "out from under the ceiling";
        EXPECT_FLOAT_EQ(cc->height(), 1.8f);
    }
}

TEST_F(MotorRules, OnlyTheTriggerNamedGameWinTriggerWinsOncePerEntry)
{
    struct Case {
        const char* trigger;
        bool manager;
        int wins; // forward through it, then back through it
    };
    // The name must match in full and in case: a capital G or a " (1)" suffix wins nothing.
    for (const Case& c : {Case{"gameWinTrigger", true, 2}, Case{"GameWinTrigger", true, 0},
                          Case{"gameWinTrigger (1)", true, 0}, Case{"gameWinTrigger", false, 0}}) {
        SCOPED_TRACE(std::string(c.trigger) + (c.manager ? "" : " without a game manager"));
        // The trigger is 0.5 m deep around z = 3, so the player is inside it from about 2.75 to
        // 3.25.
        Load(Json::object(), Json::array({Box(c.trigger, {0, 1, 3}, {4, 2, 0.5f}, true)}), {0, 0, 0}, c.manager);
        ASSERT_TRUE(Settle());
        Log::BeginCapture();
        player->MoveInput.Set({0, 1});
        RunFor(3.f);
        player->MoveInput.Set({0, -1});
        // Longer than the way out, so the player ends up well behind the trigger again.
        RunFor(4.f);
        const auto log = Log::EndCapture();
        int wins = 0;
        for (const LogEntry& e : log)
            wins += e.level == LogLevel::Message && e.text == "Game won";
        // Two entries give two wins, however many frames each crossing lasts.
        EXPECT_EQ(wins, c.wins);
        EXPECT_LT(body->position().z, 1.f) << "walked back through the trigger";
    }
}

// Another component (the player vitals) may install a Run start tryer of its own; the motor sets
// up in Start, after every Awake and after the entity start, so its rule is the one in force.
struct RunTryerElsewhere : PlayerComponent {
    explicit RunTryerElsewhere(bool inAwake) : m_InAwake(inAwake) {}
    void Awake() override
    {
        if (m_InAwake)
            Install();
    }
    void OnEntityStart() override
    {
        if (!m_InAwake)
            Install();
    }
    void Install() { Player()->Run.AddStartTryer(this, &RunTryerElsewhere::Always); }
    // Would let the run start at any stamina, so the refusal at 10 proves that the motor's rule
    // replaced it.
    bool Always() { return true; }
    bool m_InAwake;
};

TEST_F(MotorRules, TheMotorsRunRuleStandsOverOneInstalledEarlier)
{
    for (bool inAwake : {true, false}) {
        SCOPED_TRACE(inAwake ? "installed in Awake" : "installed at the entity start");
        Load();
        body->gameObject()->AddComponent<RunTryerElsewhere>(inAwake);
        ASSERT_TRUE(Settle());
        player->Stamina.Set(10.f);
        player->MoveInput.Set({0, 1});
        EXPECT_FALSE(player->Run.TryStart()) << "the motor refuses below 15 stamina";
        // Exactly 15 is enough: the limit itself is allowed.
        player->Stamina.Set(15.f);
        EXPECT_TRUE(player->Run.TryStart());
    }
}

} // namespace
