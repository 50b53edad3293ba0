/*
 * Drives the shipped player template through simulated frames and checks how the motor turns input
 * into speed, jumps, falls and footstep cycles. A test loads a scene with its own motor fields,
 * usually settles until both the motor and the player report ground, then writes the move input or
 * starts an activity and steps time. Results are read from the motor's local velocity, the body's
 * position and the values and events on the player. Loading replaces the player and motor
 * pointers, so listeners have to be added again after it. Table tests reload for each row where
 * position, speed or timers left from the row before would change the result.
 */
#include "MovementFixture.h"

#include <cmath>
#include <string>

using namespace Platform;
using namespace Ordvane;
using MotorTests::Box;
using MotorTests::Json;

namespace {

class Movement : public MotorTests::MotorTest {};

// Distinct speeds so every branch of the gait choice shows.
const Json kSpeeds = {{"m_ForwardSpeed", 3.0}, {"m_BackSpeed", 2.0}, {"m_SideSpeed", 2.5}, {"m_RunSpeed", 5.0},
                      {"m_CrouchSpeedMult", 0.5}, {"m_EnableCrouching", true}};

TEST_F(Movement, TargetSpeedTable)
{
    Load(kSpeeds);
    // One frame is enough here: the target velocity is asked for directly below, so the rows need
    // neither settled ground nor any actual movement.
    Step(1);
    struct Case {
        const char* what;
        Vector2 input;
        bool run, crouch;
        float factor;
        Vector3 expected;
    };
    // Each axis of a unit diagonal. Input {1, 1} is cut to about {0.707, 0.707}, which at the side
    // speed of 2.5 gives 1.77 on x and on z.
    const float d = std::sqrt(0.5f);
    // Input shorter than 1 keeps its length, so half back is 2 × -0.5 = -1. The crouch multiplier
    // applies to whichever speed was chosen: run and crouch gives 5 × 0.5 = 2.5. Any backward part
    // picks the back speed, even with sideways input.
    const Case cases[] = {
        {"forward", {0, 1}, false, false, 1, {0, 0, 3}},
        {"diagonal is normalised and sideways", {1, 1}, false, false, 1, {d * 2.5f, 0, d * 2.5f}},
        {"half back", {0, -0.5f}, false, false, 1, {0, 0, -1}},
        {"back wins over sideways", {1, -1}, false, false, 1, {d * 2, 0, -d * 2}},
        {"run forward", {0, 1}, true, false, 1, {0, 0, 5}},
        {"run sideways", {1, 0}, true, false, 1, {5, 0, 0}},
        {"run never speeds up backwards", {0, -1}, true, false, 1, {0, 0, -2}},
        {"crouch", {0, 1}, false, true, 1, {0, 0, 1.5f}},
        {"run and crouch", {0, 1}, true, true, 1, {0, 0, 2.5f}},
        {"equipment factor", {0, 1}, true, false, 0.5f, {0, 0, 2.5f}},
        {"no input", {0, 0}, true, false, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both activities are set one way or the other for each row, because the rows share one
        // player and would otherwise inherit the state of the row before.
        c.run ? player->Run.ForceStart() : player->Run.ForceStop();
        c.crouch ? player->Crouch.ForceStart() : player->Crouch.ForceStop();
        player->MovementSpeedFactor.Set(c.factor);
        const Vector3 v = motor_->CalcTargetVelocity(c.input);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        // The target is purely horizontal, so y is compared exactly; gravity and jumps act on the
        // velocity elsewhere.
        EXPECT_EQ(v.y, 0.f);
        EXPECT_NEAR(v.z, c.expected.z, 1e-5f);
    }
}

TEST_F(Movement, SteadyGroundSpeedFollowsTheGaitAndTheBodysYaw)
{
    struct Case {
        const char* what;
        Vector2 input;
        bool run;
        float yaw;
        Vector3 direction;
        float speed;
    };
    const Case cases[] = {
        {"walk forward", {0, 1}, false, 0, {0, 0, 1}, 3.f},
        {"walk back", {0, -1}, false, 0, {0, 0, -1}, 2.f},
        {"run forward", {0, 1}, true, 0, {0, 0, 1}, 5.f},
        {"forward while turned right", {0, 1}, false, 90, {1, 0, 0}, 3.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(kSpeeds);
        // A yaw of 90 turns the body's local +z to world +x, so forward input has to show up as
        // movement along x.
        body->setEulerAngles({0, c.yaw, 0});
        ASSERT_TRUE(Settle());
        player->MoveInput.Set(c.input);
        if (c.run) {
            ASSERT_TRUE(player->Run.TryStart());
        }
        // Speed closes on its target at a rate of about 5 per second, so after 3 s the remaining
        // gap is far below the 0.05 tolerance.
        RunFor(3.f);
        const Vector3 v = player->Velocity.Get();
        EXPECT_NEAR(Math::Magnitude(v), c.speed, 0.05f);
        // A dot product above 0.999 between unit vectors allows an error of about 2.5 degrees.
        EXPECT_GT(Math::Dot(Math::Normalize(v), c.direction), 0.999f);
        EXPECT_EQ(player->Walk.Active(), !c.run) << "Walk and Run are never active together";
        EXPECT_EQ(player->Run.Active(), c.run);
    }
}

TEST_F(Movement, VelocityApproachesTheTargetAtTheAccelerationOrDampingRate)
{
    Load(kSpeeds);
    ASSERT_TRUE(Settle());
    player->MoveInput.Set({0, 1});
    // From rest, k = 5 × 0.02 = 0.1, so the first frame covers a tenth of the way to 3 and ends at
    // 0.3.
    Step(1, 0.02f);
    EXPECT_NEAR(motor_->DesiredVelocityLocal().z, 3.f * 5.f * 0.02f, 1e-4f) << "k = acceleration × dt";
    // Here k would be 5 × 0.3 = 1.5, which unclamped would overshoot to 0.3 + 2.7 × 1.5 = 4.35;
    // the clamp makes it land on 3.
    Step(1, 0.3f);
    EXPECT_NEAR(motor_->DesiredVelocityLocal().z, 3.f, 1e-4f) << "k clamped to 1 on a long frame";
    // With no input the damping rate of 8 takes over from the acceleration: k = 0.16, so 3 drops
    // to 2.52 in one frame.
    player->MoveInput.Set({0, 0});
    Step(1, 0.02f);
    EXPECT_NEAR(motor_->DesiredVelocityLocal().z, 3.f * (1.f - 8.f * 0.02f), 1e-4f) << "k = damping × dt";
    EXPECT_FALSE(player->Walk.Active()) << "released input stops Walk";
}

TEST_F(Movement, TheSlopeCurveScalesTheTargetBySlopeOverSlopeLimit)
{
    // A 15 degree ramp rising toward +z; the curve falls linearly from 1 on flat ground to 0 at the
    // 45 degree slope limit, so the ramp runs at 2/3 of the forward speed.
    Json ramp = Box("Ramp", {0, 1.5f, 8}, {6, 0.2f, 12});
    ramp["rotation"] = {-15, 0, 0};
    Load({{"m_ForwardSpeed", 3.0}, {"m_SlopeSpeedMult", {{0, 1}, {1, 0}}}}, Json::array({ramp}), {0, 0, -2});
    ASSERT_TRUE(Settle());
    player->MoveInput.Set({0, 1});
    RunFor(1.f);
    // The ramp is 12 long and centred at z = 8, so its low end lies near 8 - 6 × cos 15° = 2.2.
    // Short of 1.5 the capsule still stands on the floor.
    ASSERT_LT(body->position().z, 1.5f) << "still short of the ramp";
    EXPECT_NEAR(motor_->DesiredVelocityLocal().z, 3.f, 0.1f) << "full speed on the flat";
    // The frame limit turns a motor stuck at the foot of the ramp into a failed check below
    // instead of an endless loop. At z = 7 the capsule is well up the ramp and has had time to
    // ease to the slower speed.
    for (int i = 0; i < 500 && body->position().z < 7.f; ++i)
        Step(1);
    ASSERT_GT(body->position().z, 7.f);
    EXPECT_NEAR(Math::Angle(motor_->SurfaceNormal(), Math::Up()), 15.f, 0.5f);
    EXPECT_NEAR(motor_->DesiredVelocityLocal().z, 2.f, 0.1f);
}

TEST_F(Movement, JumpReachesItsApexAndLandsWithItsTakeOffSpeed)
{
    struct Case {
        float height, gravity, dt;
    };
    for (const Case& c : {Case{1.f, 20.f, 0.01f}, Case{0.35f, 15.f, 0.01f}, Case{2.f, 30.f, 0.02f}}) {
        SCOPED_TRACE(std::to_string(c.height) + " m at g " + std::to_string(c.gravity));
        Load({{"m_JumpHeight", c.height}, {"m_Gravity", c.gravity}});
        ASSERT_TRUE(Settle());
        // Settling counts as a landing, so the jump timer has to run out before a jump is
        // accepted.
        RunFor(0.5f, c.dt);
        const float ground = body->position().y;
        // Stays at -1 when no impact is reported, which then fails the lower bound on the landing
        // speed.
        float landing = -1.f;
        player->FallImpact.AddListener([&](const float& v) { landing = v; });
        ASSERT_TRUE(player->Jump.TryStart());
        // From v² = 2gh: 1 m at g 20 needs √40 = 6.32 m/s. The vertical speed is set by the start
        // itself, so it is checked before any frame runs.
        const float takeOff = std::sqrt(2.f * c.gravity * c.height);
        EXPECT_NEAR(motor_->DesiredVelocityLocal().y, takeOff, 1e-4f);
        float apex = ground;
        for (int i = 0; i < 1000 && player->Jump.Active(); ++i) {
            Step(1, c.dt);
            apex = std::max(apex, body->position().y);
        }
        EXPECT_FALSE(player->Jump.Active()) << "landing stops Jump";
        // The apex is sampled once per frame, so the tolerance grows with the height covered in
        // one: 0.05 + 6.32 × 0.01 = 0.11 m in the first case.
        EXPECT_NEAR(apex - ground, c.height, 0.05f + takeOff * c.dt);
        EXPECT_GE(landing, takeOff - 0.1f);
        // The body may fall for part of a frame too long before ground is noticed, which adds at
        // most one frame of gravity: 20 × 0.01 = 0.2 m/s in the first case.
        EXPECT_LE(landing, takeOff + c.gravity * c.dt + 1e-3f);
        EXPECT_LE(Math::Magnitude(motor_->DesiredVelocityLocal()), 1.f) << "landing clamps the local velocity";
    }
}

TEST_F(Movement, AJumpOnFlatGroundWithTheShippedTuningLandsBelowTheFallDamageSpeed)
{
    // The player vitals hurt from a landing speed of 4 (their default minimum fall speed).
    for (float dt : {1.f / 60.f, 1.f / 30.f, 0.05f}) {
        // A landing can be faster than the take-off by up to one frame of gravity, so the 0.05 s
        // frame leaves the least room below the limit.
        SCOPED_TRACE(dt);
        Load();
        ASSERT_TRUE(Settle(2.f, dt));
        RunFor(0.5f, dt);
        float landing = -1.f;
        player->FallImpact.AddListener([&](const float& v) { landing = v; });
        player->MoveInput.Set({0, 1});
        ASSERT_TRUE(player->Jump.TryStart());
        for (int i = 0; i < 500 && player->Jump.Active(); ++i)
            Step(1, dt);
        // The starting value of -1 makes this also prove that the impact event fired.
        EXPECT_GT(landing, 0.f);
        EXPECT_LT(landing, 4.f);
    }
}

TEST_F(Movement, JumpsWaitForTheTimerAfterALandingAndNeedGround)
{
    Load({{"m_JumpTimer", 0.3}});
    ASSERT_TRUE(Settle());
    // The frame on which ground was reported, and so the moment the jump timer counts from.
    const float landed = Time::time();
    RunFor(0.2f);
    EXPECT_FALSE(player->Jump.TryStart()) << "within the jump timer of the landing";
    // Runs until strictly more than 0.3 s have passed, so the next try does not depend on how the
    // exact boundary is treated.
    while (Time::time() <= landed + 0.3f)
        Step(1);
    EXPECT_TRUE(player->Jump.TryStart());
    Step(3);
    ASSERT_FALSE(motor_->IsGrounded());
    // Ends the activity by hand while still in the air, so that the refusal below comes from the
    // missing ground and not from Jump being active already.
    player->Jump.ForceStop();
    EXPECT_FALSE(player->Jump.TryStart()) << "no jump in the air";
}

TEST_F(Movement, WalkingOffALedgeFallsFromRestAndReportsTheImpact)
{
    // A 3 m ledge: deeper than the 1 m anti-bump push of the last grounded frame, so the capsule
    // falls the rest of the way, 2 to 3 m.
    Load({{"m_Gravity", 20.0}}, Json::array({Box("Ledge", {0, 1.5f, 0}, {4, 3, 4})}), {0, 3, 0});
    ASSERT_TRUE(Settle());
    std::vector<float> impacts;
    player->FallImpact.AddListener([&](const float& v) { impacts.push_back(v); });
    player->MoveInput.Set({0, 1});
    int steps = 0;
    player->MoveCycleEnded.AddListener([&] { ++steps; });
    bool sawFirstAirFrame = false;
    for (int i = 0; i < 300 && impacts.empty(); ++i) {
        // Sampled before the step, so that the one frame on which ground is lost can be told from
        // later air frames.
        const bool wasGrounded = motor_->IsGrounded();
        const int stepsBefore = steps;
        Step(1);
        if (wasGrounded && !motor_->IsGrounded() && !sawFirstAirFrame) {
            sawFirstAirFrame = true;
            // One frame of gravity is -0.4 m/s. A downward push kept from the grounded frame would
            // show up here as a faster fall.
            EXPECT_NEAR(motor_->DesiredVelocityLocal().y, -20.f * 0.02f, 1e-4f) << "vertical speed zeroed, then gravity";
            EXPECT_FALSE(player->Walk.Active()) << "leaving the ground stops Walk";
            EXPECT_FALSE(player->IsGrounded.Get());
        } else if (sawFirstAirFrame && !motor_->IsGrounded()) {
            EXPECT_EQ(steps, stepsBefore) << "no step cycle while airborne";
        }
    }
    ASSERT_TRUE(sawFirstAirFrame);
    ASSERT_EQ(impacts.size(), 1u);
    // The remaining fall bounds the impact speed: 1.9 m gives √76 = 8.72 m/s, and the full 3 m
    // gives √120 = 10.95 plus 0.4 for one extra frame of gravity.
    EXPECT_GT(impacts[0], std::sqrt(2.f * 20.f * 1.9f));
    EXPECT_LT(impacts[0], std::sqrt(2.f * 20.f * 3.f) + 20.f * 0.02f);
}

TEST_F(Movement, RunStartsOnlyWhenAllowedAndStopsOnItsConditions)
{
    struct StartCase {
        const char* what;
        float stamina;
        Vector2 input;
        bool crouch, aim, allowed;
    };
    // The stamina needed to start is inclusive: 15 is accepted and 14.9 is not. The other refusals
    // use 100, so stamina cannot be their cause.
    for (const StartCase& c : {StartCase{"enough stamina", 15.f, {0, 1}, false, false, true},
                               StartCase{"too little stamina", 14.9f, {0, 1}, false, false, false},
                               StartCase{"backward input", 100.f, {0, -0.1f}, false, false, false},
                               StartCase{"crouched", 100.f, {0, 1}, true, false, false},
                               StartCase{"aiming", 100.f, {0, 1}, false, true, false}}) {
        SCOPED_TRACE(c.what);
        Load();
        ASSERT_TRUE(Settle());
        player->Stamina.Set(c.stamina);
        player->MoveInput.Set(c.input);
        if (c.crouch) player->Crouch.ForceStart();
        if (c.aim) player->Aim.ForceStart();
        EXPECT_EQ(player->Run.TryStart(), c.allowed);
    }

    struct StopCase {
        const char* what;
        float stamina;
        Vector2 input;
        bool stops;
    };
    // Stopping has a lower limit than starting: a run goes on at 0.5 stamina, far below the 15
    // needed to begin one, and ends only when 0 is reached. Without that gap a run would break off
    // at the start limit.
    for (const StopCase& c : {StopCase{"keeps running", 0.5f, {0, 1}, false},
                              StopCase{"stamina exactly 0", 0.f, {0, 1}, true},
                              StopCase{"input turns backward", 50.f, {0, -1}, true},
                              StopCase{"input released", 50.f, {0, 0}, true}}) {
        SCOPED_TRACE(c.what);
        Load();
        ASSERT_TRUE(Settle());
        player->MoveInput.Set({0, 1});
        ASSERT_TRUE(player->Run.TryStart());
        Step(10);
        player->Stamina.Set(c.stamina);
        player->MoveInput.Set(c.input);
        // The conditions are tested again on each frame, so a single step has to be enough to end
        // the run.
        Step(1);
        EXPECT_EQ(player->Run.Active(), !c.stops);
    }
}

TEST_F(Movement, StepCyclesCountTheDistanceOfEachGait)
{
    struct Case {
        const char* what;
        bool run, crouch;
        float length;
    };
    for (const Case& c : {Case{"walk", false, false, 1.2f}, Case{"run", true, false, 1.9f},
                          Case{"crouch", false, true, 0.8f}}) {
        SCOPED_TRACE(c.what);
        Load({{"m_StepLength", 1.2}, {"m_RunStepLength", 1.9}, {"m_CrouchStepLength", 0.8}, {"m_EnableCrouching", true}});
        ASSERT_TRUE(Settle());
        player->MoveInput.Set({0, 1});
        if (c.run) {
            ASSERT_TRUE(player->Run.TryStart());
        }
        if (c.crouch) {
            ASSERT_TRUE(player->Crouch.TryStart());
        }
        // The longest stride, 1.9, needs 1.9 / 0.6 = 3.2 s to ease in, so after 4 s the length is
        // constant for each gait.
        RunFor(4.f); // the cycle length eases in at 0.6 m/s from 0
        int steps = 0;
        player->MoveCycleEnded.AddListener([&] { ++steps; });
        const float start = body->position().z;
        const float cycleStart = player->MoveCycle.Get();
        RunFor(5.f);
        const float travelled = body->position().z - start;
        // Completed cycles are the distance in strides plus the phase at the start minus the phase
        // at the end. Walking 12.6 m at 1.2 is 10.5 strides; from phase 0.3 that ends at 0.8, so
        // 10.5 + 0.3 - 0.8 = 10 steps.
        const float cycles = travelled / c.length + cycleStart - player->MoveCycle.Get();
        EXPECT_NEAR(static_cast<float>(steps), cycles, 0.15f);
        EXPECT_GE(player->MoveCycle.Get(), 0.f);
        EXPECT_LE(player->MoveCycle.Get(), 1.f);
    }
}

TEST_F(Movement, AZeroStepLengthHasNoCycleInsteadOfNaN)
{
    Load({{"m_StepLength", 0.0}});
    int steps = 0;
    player->MoveCycleEnded.AddListener([&] { ++steps; });
    ASSERT_TRUE(Settle());
    player->MoveInput.Set({0, 1});
    // Dividing distance by a zero length gives NaN at rest and infinity in motion, so both checks
    // run on each frame; a single check at the end could miss the frame where it happened.
    for (int i = 0; i < 200; ++i) {
        Step(1);
        ASSERT_FALSE(std::isnan(player->MoveCycle.Get())) << "frame " << i;
        ASSERT_LE(player->MoveCycle.Get(), 1.f) << "frame " << i;
    }
    EXPECT_GT(body->position().z, 3.f) << "the player still walks";
    // The cycle eased down from the short first steps to none at all.
    const int stepsAtZero = steps;
    RunFor(2.f);
    EXPECT_EQ(steps, stepsAtZero) << "no footstep per frame with a zero length";
    EXPECT_EQ(player->MoveCycle.Get(), 0.f);
}

TEST_F(Movement, AZeroDeltaFrameMovesNothingAndPublishesFiniteValues)
{
    Load();
    ASSERT_TRUE(Settle());
    player->MoveInput.Set({0, 1});
    RunFor(1.f);
    const Vector3 before = body->position();
    const Vector3 velocity = motor_->DesiredVelocityLocal();
    int steps = 0;
    player->MoveCycleEnded.AddListener([&] { ++steps; });
    // With no time passed, the easing factor (rate × dt) is 0, so the motor keeps its desired
    // velocity. The published velocity is real movement over time, where 0 / 0 must come out as
    // zero and not NaN.
    Step(3, 0.f);
    EXPECT_NEAR(Math::Magnitude(body->position() - before), 0.f, 1e-4f);
    EXPECT_EQ(motor_->DesiredVelocityLocal(), velocity);
    EXPECT_EQ(player->Velocity.Get(), Vector3(0.f));
    EXPECT_TRUE(player->IsGrounded.Get());
    EXPECT_FALSE(std::isnan(player->MoveCycle.Get()));
    EXPECT_EQ(steps, 0);
}

TEST_F(Movement, CreationSnapsToTheGroundWithinReach)
{
    struct Case {
        float spawnY;
        bool snaps;
    };
    // A spawn below the floor's top is lifted and one up to 1.9 above it is lowered, all to the
    // same height. From 2.2 the floor is out of reach, so the body must merely not have risen.
    for (const Case& c : {Case{1.5f, true}, Case{-0.5f, true}, Case{1.9f, true}, Case{2.2f, false}}) {
        SCOPED_TRACE(c.spawnY);
        Load(Json::object(), Json::array(), {0, c.spawnY, 0});
        // One frame only: gravity could not carry the body from 1.9 to the floor in that time, so
        // reaching it proves a snap and not a fall.
        Step(1);
        if (c.snaps)
            EXPECT_NEAR(body->position().y, 0.08f, 1e-4f);
        else
            EXPECT_LT(body->position().y, c.spawnY + 1e-4f);
    }
}

TEST_F(Movement, DeathStopsTheMotor)
{
    Load();
    ASSERT_TRUE(Settle());
    player->MoveInput.Set({0, 1});
    RunFor(1.f);
    player->Death.Send();
    // No frame runs between the message and this check, so the motor has to clear its velocity
    // while handling the message.
    EXPECT_EQ(motor_->DesiredVelocityLocal(), Vector3(0.f));
}

} // namespace
