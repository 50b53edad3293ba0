/*
 * Checks the spring behind the camera's motion. A force is split into parts, the first applied at
 * once and the others one per physics step through FixedUpdate, which also moves the state. Update
 * is the per-frame half: it glides the output toward the state and writes it to a transform in the
 * way the spring's type says. Most tests drive a spring by hand without a scene; only the output
 * test needs game objects.
 */
#include "framework/camera/Spring.h"
#include "support/Headless.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace Platform;
using namespace Ordvane;

namespace {

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Stiffness and damping 0: the velocity is exactly the sum of the forces received so far.
Spring FreeSpring()
{
    Spring s(Spring::Type::DontUpdate, nullptr);
    s.Adjust(Vector3(0.f), Vector3(0.f));
    return s;
}

TEST(Spring, ImpulseReturnsToRestWithADampedOscillation)
{
    Spring s(Spring::Type::DontUpdate, nullptr);
    s.Adjust(Spring::Data::Default());
    s.AddForce(Vector3(1.f, 0.f, 0.f));

    // Extremes of successive swings on either side of rest.
    std::vector<float> swings{s.State().x};
    for (int step = 0; step < 300; ++step) {
        s.FixedUpdate();
        const float x = s.State().x;
        ASSERT_TRUE(std::isfinite(x));
        // So close to rest the sign is mere rounding noise and would count as extra swings.
        if (std::abs(x) < 1e-6f)
            continue;
        // A change of sign opens a new swing; on the same side the entry only grows. The list thus
        // ends up with one peak per swing, alternating in sign.
        if ((x < 0.f) != (swings.back() < 0.f))
            swings.push_back(x);
        else if (std::abs(x) > std::abs(swings.back()))
            swings.back() = x;
    }
    // Three entries mean the start, a swing to the other side and one back, which a spring that
    // only creeps to rest would not give.
    ASSERT_GE(swings.size(), 3u) << "it swings through rest";
    for (size_t i = 1; i < swings.size(); ++i)
        EXPECT_LT(std::abs(swings[i]), std::abs(swings[i - 1])) << "swing " << i << " is smaller than the one before";
    EXPECT_NEAR(s.State().x, 0.f, 1e-4f);
    EXPECT_NEAR(s.Velocity().x, 0.f, 1e-4f);
    EXPECT_EQ(s.State().y, 0.f);
}

struct DistributionCase {
    int distribution;
    int steps;         // physics steps over which the force arrives (the first part at once)
    float perStep;     // part of the force (10, 0, 0) per step
};

TEST(Spring, DistributedForceArrivesEvenlyOverItsSteps)
{
    // The part count is held between 1 and 100: 0 and -4 act like 1, so the whole 10 arrives at
    // once, and 250 acts like 100, giving 0.1 per step.
    const DistributionCase cases[] = {
        {5, 5, 2.f}, {1, 1, 10.f}, {0, 1, 10.f}, {-4, 1, 10.f}, {250, 100, 0.1f}, {100, 100, 0.1f},
    };
    for (const DistributionCase& c : cases) {
        SCOPED_TRACE(c.distribution);
        Spring s = FreeSpring();
        s.AddForce(Vector3(10.f, 0.f, 0.f), c.distribution);
        EXPECT_NEAR(s.Velocity().x, c.perStep, 1e-5f) << "the first part at once";
        // Starts at 1 because the first part came with AddForce; after step n the velocity holds n
        // + 1 parts.
        for (int step = 1; step < c.steps; ++step) {
            s.FixedUpdate();
            ASSERT_NEAR(s.Velocity().x, c.perStep * static_cast<float>(step + 1), 1e-4f) << "step " << step;
        }
        // Two steps beyond the last part would show a force that is delivered twice.
        s.FixedUpdate();
        s.FixedUpdate();
        EXPECT_NEAR(s.Velocity().x, 10.f, 1e-4f) << "nothing more after the last part";
        EXPECT_EQ(s.PendingSteps(), 0);
    }
}

TEST(Spring, OverlappingDistributedForcesAddSlotBySlot)
{
    Spring s = FreeSpring();
    s.AddForce(SpringForce{Vector3(10.f, 0.f, 0.f), 5}); // 2 per step for 5 steps
    s.AddForce(SpringForce{Vector3(0.f, 3.f, 0.f), 3});  // 1 per step for 3 steps
    const float expectX[] = {2.f, 4.f, 6.f, 8.f, 10.f, 10.f};
    const float expectY[] = {1.f, 2.f, 3.f, 3.f, 3.f, 3.f};
    // The velocity is read before the step, so entry 0 shows what AddForce applied. For y that
    // makes 1, 2, 3 and then no change, while x goes on to 10.
    for (int step = 0; step < 6; ++step) {
        EXPECT_NEAR(s.Velocity().x, expectX[step], 1e-5f) << "step " << step;
        EXPECT_NEAR(s.Velocity().y, expectY[step], 1e-5f) << "step " << step;
        s.FixedUpdate();
    }

    // Parts that cancel in the first slots must not strand the parts queued behind them.
    Spring c = FreeSpring();
    c.AddForce(Vector3(10.f, 0.f, 0.f), 5); //  2 per step for 5 steps
    c.AddForce(Vector3(-6.f, 0.f, 0.f), 3); // -2 per step for 3 steps
    // The first three slots sum to 2 - 2 = 0 and the last two hold 2 each, so the velocity stays
    // at 0 and then rises to 2 and 4. A spring that took an empty sum for the end of its queue
    // would lose those last two.
    const float expectCancelled[] = {0.f, 0.f, 0.f, 2.f, 4.f, 4.f};
    for (int step = 0; step < 6; ++step) {
        EXPECT_NEAR(c.Velocity().x, expectCancelled[step], 1e-5f) << "step " << step;
        c.FixedUpdate();
    }
}

TEST(Spring, ResetClearsStateVelocityAndPendingForcesButKeepsTheOutput)
{
    Spring s(Spring::Type::DontUpdate, nullptr, Vector3(0.f));
    s.Adjust(Spring::Data::Default());
    s.AddForce(Vector3(0.f, 8.f, 0.f), 8);
    s.FixedUpdate();
    // FixedUpdate moves only the state; without this call the output would still be zero and the
    // check after the reset would prove nothing.
    s.Update(1.f);
    const Vector3 output = s.Position();
    ASSERT_GT(output.y, 0.f);

    s.Reset();
    EXPECT_EQ(s.State(), Vector3(0.f));
    EXPECT_EQ(s.Velocity(), Vector3(0.f));
    EXPECT_EQ(s.Position(), output) << "the output glides back on the next frames";
    // The force had eight parts and two have been delivered, so ten steps outlast the six that the
    // reset must have thrown away.
    for (int step = 0; step < 10; ++step)
        s.FixedUpdate();
    EXPECT_EQ(s.State(), Vector3(0.f)) << "no pending part arrives after a reset";
    EXPECT_EQ(s.Velocity(), Vector3(0.f));
}

TEST(Spring, ForcesThatAreNotFiniteLeaveAWorkingSpring)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Log::BeginCapture();
    Spring s(Spring::Type::DontUpdate, nullptr);
    s.Adjust(Spring::Data::Default());
    // Only the NaN component is dropped; the 1 in y has to survive, as checked below.
    s.AddForce(Vector3(nan, 1.f, 0.f));
    s.AddForce(Vector3(inf, 0.f, -inf), 4);
    // Each of these is finite by itself, but 6e38 is more than a float can hold (about 3.4e38), so
    // checking the incoming force alone would not catch the overflow.
    s.AddForce(Vector3(3e38f, 0.f, 0.f));
    s.AddForce(Vector3(3e38f, 0.f, 0.f)); // overflows the velocity to infinity
    for (int step = 0; step < 5; ++step) {
        s.FixedUpdate();
        ASSERT_TRUE(IsFinite(s.State()));
        ASSERT_TRUE(IsFinite(s.Velocity()));
    }
    EXPECT_GT(s.State().y, 0.f) << "the finite part of a bad force still counts";
    const auto log = Log::EndCapture();
    int warnings = 0;
    for (const LogEntry& e : log)
        warnings += e.level == LogLevel::Warning && e.text.find("[Spring]") != std::string::npos;
    EXPECT_EQ(warnings, 1) << "warned once per spring, not per force";

    // It still moves and settles as a fresh spring would.
    s.Reset();
    s.AddForce(Vector3(1.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(s.State().x, 1.f);
    for (int step = 0; step < 300; ++step)
        s.FixedUpdate();
    EXPECT_NEAR(s.State().x, 0.f, 1e-4f);
}

class SpringOutput : public TestSupport::HeadlessTest {};

TEST_F(SpringOutput, SmoothingIsClampedAndEachTypeWritesItsChannel)
{
    Spring s(Spring::Type::DontUpdate, nullptr);
    s.setLerpSpeed(25.f);
    // The state is at 4 without any physics step, so the next two calls test the smoothing alone.
    s.AddForce(Vector3(4.f, 0.f, 0.f));
    s.Update(0.02f);
    EXPECT_NEAR(s.Position().x, 2.f, 1e-5f) << "half way at 0.02 s × 25";
    s.Update(0.04f);
    EXPECT_EQ(s.Position(), s.State()) << "factor clamped to 1";

    GameObject* go = GameObject::Create("Pivot");
    Transform* t = go->transform();
    const Vector3 start(1.f, 2.f, 3.f);
    const Vector3 out(0.5f, 0.f, 0.f);
    // Holds the transform expected after one update. A spring may change only its own channel, so
    // the other one must keep its starting value.
    struct Case {
        Spring::Type type;
        Vector3 position;
        Vector3 euler;
    } cases[] = {
        {Spring::Type::OverrideLocalPosition, out, Vector3(10.f, 0.f, 0.f)},
        {Spring::Type::AddToLocalPosition, start + out, Vector3(10.f, 0.f, 0.f)},
        {Spring::Type::OverrideLocalRotation, start, Vector3(30.f, 0.f, 0.f)},
        {Spring::Type::AddToLocalRotation, start, Vector3(40.f, 0.f, 0.f)},
        {Spring::Type::DontUpdate, start, Vector3(10.f, 0.f, 0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Set anew for each case, since the adding types build on what is there: 10 + 30 = 40
        // degrees, where the overriding type gives 30.
        t->setLocalPosition(start);
        t->setLocalEulerAngles(Vector3(10.f, 0.f, 0.f));
        Spring w(c.type, t);
        const bool rotation = c.type == Spring::Type::OverrideLocalRotation || c.type == Spring::Type::AddToLocalRotation;
        w.AddForce(rotation ? Vector3(30.f, 0.f, 0.f) : out);
        // At the default smoothing speed a single 0.02 s update already reaches the whole force,
        // so full values can be expected.
        w.Update(0.02f);
        EXPECT_NEAR(Math::Magnitude(t->localPosition() - c.position), 0.f, 1e-4f);
        EXPECT_NEAR(Math::Magnitude(t->localEulerAngles() - c.euler), 0.f, 1e-3f);
    }

    Spring orphan(Spring::Type::OverrideLocalPosition, t);
    DestroyImmediate(go);
    orphan.AddForce(out);
    orphan.Update(0.02f); // its transform is gone: nothing written, nothing dereferenced
    // The output is still worked out when there is no transform left to take it.
    EXPECT_EQ(orphan.Position(), out);
}

} // namespace
