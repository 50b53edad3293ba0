// The motor step alone, against a fake world of ground heights: steps climbed or blocked, slopes
// slowing the walk or sliding the player down, an edge walked off, a landing.
#include "framework/player/MotorStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace Ordvane;
using Platform::Vector2;
using Platform::Vector3;

constexpr float kDt = 0.02f;

// Ground height and normal at (x, z); the body is never turned, so local is world.
struct Ground {
    float height;
    Vector3 normal;
};
using Terrain = std::function<Ground(float x, float z)>;

// A capsule over a height field: climbs rises up to kStepOffset, is stopped by higher ones, and
// rests on the ground whenever it reaches it.
class FakeWorld final : public MotorWorld {
public:
    static constexpr float kStepOffset = 0.3f;
    FakeWorld(Terrain terrain, Vector3 feet) : m_Terrain(std::move(terrain)), m_Feet(feet) { Move({0, -1, 0}, m_Unused); }

    uint32_t Move(const Vector3& d, Vector3& surfaceNormal) override
    {
        uint32_t flags = Platform::CollisionNone;
        Vector3 next = m_Feet + d;
        if (m_Terrain(next.x, next.z).height > m_Feet.y + kStepOffset) {
            next.x = m_Feet.x;
            next.z = m_Feet.z;
            flags |= Platform::CollisionSides;
        }
        const Ground g = m_Terrain(next.x, next.z);
        m_Grounded = next.y <= g.height;
        if (m_Grounded) {
            next.y = g.height;
            surfaceNormal = g.normal;
            flags |= Platform::CollisionBelow;
        }
        m_Velocity = (next - m_Feet) / kDt;
        m_Feet = next;
        return flags;
    }
    bool IsGrounded() const override { return m_Grounded; }
    Vector3 Velocity() const override { return m_Velocity; }
    float SlopeLimit() const override { return 45.f; }
    Vector3 ToWorld(const Vector3& v) const override { return v; }
    Vector3 ToLocal(const Vector3& v) const override { return v; }

    Vector3 Feet() const { return m_Feet; }

private:
    Terrain m_Terrain;
    Vector3 m_Feet;
    Vector3 m_Velocity{0.f};
    Vector3 m_Unused{0.f};
    bool m_Grounded = false;
};

// The player's side as plain values; the activities start and stop as the step says.
struct FakeCommand final : MotorCommand {
    Vector2 input{0.f};
    bool jumping = false, running = false, crouching = false, walking = false;
    int cyclesEnded = 0;
    std::vector<float> landings;

    Vector2 MoveInput() const override { return input; }
    float SpeedFactor() const override { return 1.f; }
    float Stamina() const override { return 100.f; }
    bool Jumping() const override { return jumping; }
    bool Running() const override { return running; }
    bool Crouching() const override { return crouching; }
    bool Walking() const override { return walking; }
    void StopJump() override { jumping = false; }
    void StartWalk() override { walking = true; }
    void StopWalk() override { walking = false; }
    void StopRun() override { running = false; }
    void Landed(float fallSpeed) override { landings.push_back(fallSpeed); }
    void CycleEnded() override { ++cyclesEnded; }
    void SetCycle(float) override {}
    void SetGrounded(bool) override {}
    void SetVelocity(const Vector3&) override {}
};

Ground Flat(float, float) { return {0.f, {0, 1, 0}}; }
Terrain StepAt(float z0, float rise)
{
    return [=](float, float z) { return Ground{z >= z0 ? rise : 0.f, {0, 1, 0}}; };
}
// Rising forward (+z) at `degrees` from z = 0.
Terrain Slope(float degrees)
{
    const float a = degrees * 3.14159265f / 180.f;
    return [=](float, float z) { return Ground{std::max(z, 0.f) * std::tan(a), Vector3(0.f, std::cos(a), -std::sin(a))}; };
}

struct MotorRun {
    MotorState state;
    MotorSettings settings;
    FakeCommand command;
    FakeWorld world;
    MotorRun(Terrain t, Vector3 feet = {0, 0, 0}) : world(std::move(t), feet) {}
    void For(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
            StepMotor(state, settings, command, world, kDt, m_Now);
            m_Now += kDt;
        }
    }

private:
    float m_Now = 0.f;
};

TEST(MotorStep, WalkingIntoAStepClimbsALowOneAndIsStoppedByAHighOne)
{
    struct Case {
        const char* what;
        float rise;
        bool climbed;
    };
    for (const Case& c : {Case{"flat", 0.f, true}, Case{"low step", 0.25f, true}, Case{"high step", 0.6f, false}}) {
        SCOPED_TRACE(c.what);
        MotorRun run(StepAt(1.f, c.rise));
        run.command.input = {0.f, 1.f};
        run.For(2.f);
        const Vector3 feet = run.world.Feet();
        EXPECT_TRUE(run.world.IsGrounded());
        EXPECT_TRUE(run.command.walking);
        // The motor pushes at walking speed whether or not the world lets it through.
        EXPECT_NEAR(run.state.desiredVelocityLocal.z, run.settings.forwardSpeed, 0.05f);
        EXPECT_EQ(run.command.landings.size(), 1u) << "only the first touch-down is a landing";
        if (c.climbed) {
            EXPECT_GT(feet.z, 2.5f);
            EXPECT_FLOAT_EQ(feet.y, c.rise);
            EXPECT_GE(run.command.cyclesEnded, 2);
        } else {
            EXPECT_LT(feet.z, 1.f);
            EXPECT_FLOAT_EQ(feet.y, 0.f);
            EXPECT_TRUE(run.state.collisionFlags & Platform::CollisionSides);
        }
    }
}

TEST(MotorStep, SlopesScaleTheWalkBySpeedCurveAndSteepOnesSlideWithoutInput)
{
    // Full speed on the flat, none at the slope limit (45°).
    const Platform::AnimationCurve curve = Platform::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    {
        MotorRun run(Slope(20.f), {0, 0, 0.5f});
        run.settings.slopeSpeedMult = &curve;
        run.command.input = {0.f, 1.f};
        run.For(3.f);
        EXPECT_NEAR(run.state.desiredVelocityLocal.z, run.settings.forwardSpeed * (1.f - 20.f / 45.f), 0.05f);
        EXPECT_TRUE(run.world.IsGrounded());
    }
    {
        MotorRun run(Slope(40.f), {0, 0, 2.f});
        run.settings.enableSliding = true;
        run.For(0.5f);
        EXPECT_LT(run.state.desiredVelocityLocal.z, -0.5f) << "slides downhill (towards -z)";
        EXPECT_LT(run.world.Feet().z, 2.f);
    }
    {
        // Below the threshold nothing slides, and the slide left over dies away.
        MotorRun run(Slope(20.f), {0, 0, 2.f});
        run.settings.enableSliding = true;
        run.For(0.5f);
        EXPECT_NEAR(run.state.desiredVelocityLocal.z, 0.f, 1e-3f);
        EXPECT_NEAR(run.world.Feet().z, 2.f, 1e-3f);
    }
}

TEST(MotorStep, WalkingOffAnEdgeFallsFromRestAndTheLandingReportsTheFallSpeed)
{
    MotorRun run([](float, float z) { return Ground{z < 1.f ? 0.f : -2.f, {0, 1, 0}}; });
    run.command.input = {0.f, 1.f};
    run.For(0.5f);
    ASSERT_TRUE(run.world.IsGrounded());
    while (run.world.IsGrounded() && run.world.Feet().z < 1.5f)
        run.For(kDt);
    ASSERT_FALSE(run.world.IsGrounded());
    // The first airborne step starts from rest vertically, not from the anti-bump push.
    EXPECT_FLOAT_EQ(run.state.desiredVelocityLocal.y, -run.settings.gravity * kDt);
    run.For(1.f);
    EXPECT_TRUE(run.world.IsGrounded());
    ASSERT_EQ(run.command.landings.size(), 2u);
    // The step over the edge still pressed down by the anti-bump metre; the rest is free fall:
    // sqrt(2 g h) over the other metre, about 6.3 m/s.
    const float freeFall = 2.f - run.settings.antiBumpFactor;
    EXPECT_NEAR(run.command.landings[1], std::sqrt(2.f * run.settings.gravity * freeFall), 0.3f);
}

TEST(MotorStep, ALandingEndsTheJumpAndKeepsAtMostOneMetrePerSecond)
{
    MotorRun run(Flat);
    run.For(0.1f);
    run.command.jumping = true;
    run.state.desiredVelocityLocal = {0.f, 6.f, 3.f};
    run.state.previouslyGrounded = false;
    for (int i = 0; i < 200 && run.command.jumping; ++i)
        run.For(kDt);
    EXPECT_FALSE(run.command.jumping);
    EXPECT_LE(glm::length(run.state.desiredVelocityLocal), 1.f + 1e-4f);
}

} // namespace
