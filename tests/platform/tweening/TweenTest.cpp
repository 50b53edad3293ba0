/*
 * Drives tweens with fixed frames and checks the target's transform at chosen moments, then checks
 * the easing curves on their own. A fixture test starts tweens through static calls, sets them up
 * by chaining on the result, advances with Step and reads the transform back. Running tweens and
 * the time scale are shared between tests, so the fixture cancels tweens before and after a test,
 * and the test that pauses time restores the scale.
 */
#include "platform/tweening/Tween.h"

#include "support/Headless.h"

using namespace Platform;

namespace {

class TweenTest : public TestSupport::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Tween::CancelAll();
        go = GameObject::Create("Icon");
    }
    void TearDown() override
    {
        Tween::CancelAll();
        HeadlessTest::TearDown();
    }
    Transform* t() { return go->transform(); }
    GameObject* go = nullptr;
};

// Frames of 0.125 s are exact in binary, so times land on the boundaries.
constexpr float kDt = 0.125f;

TEST_F(TweenTest, LinearMoveIsHalfwayAtHalfTimeAndOnTargetAtItsTime)
{
    bool done = false;
    Tween::Move(t(), {8.f, 0.f, 0.f}, 1.f).setOnComplete([&] { done = true; });
    // Four frames are 0.5 s of the 1 s move, so with no ease set x is 8 * 0.5 = 4.
    Step(4, kDt);
    EXPECT_NEAR(t()->position().x, 4.f, 1e-4f);
    EXPECT_FALSE(done);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(t()->position().x, 8.f);
    EXPECT_TRUE(done);
    EXPECT_EQ(Tween::Count(), 0);
}

TEST_F(TweenTest, DelayHoldsTheStartAndShiftsTheEnd)
{
    // The delay adds to the duration: y holds at 0 until 0.5 s, is 2 at 1 s and reaches 4 at 1.5
    // s.
    Tween::MoveLocal(t(), {0.f, 4.f, 0.f}, 1.f).setDelay(0.5f);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(t()->localPosition().y, 0.f);
    Step(4, kDt);
    EXPECT_NEAR(t()->localPosition().y, 2.f, 1e-4f);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(t()->localPosition().y, 4.f);
}

TEST_F(TweenTest, ChainedScalesStartFromTheValueWhenTheirDelayEnds)
{
    // Pop up to 3 over 1 s, then back to 1 over the next second.
    Tween::Scale(t(), Vector3(3.f), 1.f).setEase(Ease::OutExpo);
    // This delay runs out just as the first tween ends, so the start must be read then, as 3. A
    // start taken at creation would be 1 and could overwrite the peak checked at 1 s.
    Tween::Scale(t(), Vector3(1.f), 1.f).setDelay(1.f).setEase(Ease::OutExpo);
    Step(8, kDt);
    EXPECT_FLOAT_EQ(t()->localScale().x, 3.f);
    Step(8, kDt);
    EXPECT_FLOAT_EQ(t()->localScale().x, 1.f);
}

TEST_F(TweenTest, FromValueShowsDuringTheDelay)
{
    t()->setPosition({100.f, 0.f, 0.f});
    Tween::Move(t(), {100.f, 0.f, 0.f}, 0.5f).setFrom(Vector3(0.f, 700.f, 0.f)).setDelay(1.f);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(t()->position().y, 700.f);
    // Frame 13 is at 1.625 s, past the 1 s delay plus the 0.5 s move.
    Step(12, kDt);
    EXPECT_FLOAT_EQ(t()->position().y, 0.f);
    EXPECT_FLOAT_EQ(t()->position().x, 100.f);
}

TEST_F(TweenTest, PingPongGoesThereAndBackThenEnds)
{
    int completions = 0;
    // One ping-pong is a 2 s round trip: x is 2 at 1 s, 1 at 1.5 s and 0 at 2 s. Completion counts
    // once for the trip, not once per leg.
    Tween::MoveLocal(t(), {2.f, 0.f, 0.f}, 1.f).setLoopPingPong(1).setOnComplete([&] { ++completions; });
    Step(8, kDt);
    EXPECT_NEAR(t()->localPosition().x, 2.f, 1e-4f);
    Step(4, kDt);
    EXPECT_NEAR(t()->localPosition().x, 1.f, 1e-4f);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(t()->localPosition().x, 0.f);
    EXPECT_EQ(completions, 1);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(t()->localPosition().x, 0.f);
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutCompleting)
{
    bool done = false;
    TweenId id = Tween::MoveLocal(t(), {8.f, 0.f, 0.f}, 1.f).setOnComplete([&] { done = true; }).id();
    Tween::Scale(t(), Vector3(2.f), 1.f);
    Step(4, kDt);
    // Cancelling by id ends the move alone; the scale tween keeps the object tweening until it is
    // cancelled by object.
    Tween::Cancel(id);
    EXPECT_FALSE(Tween::IsTweening(id));
    EXPECT_TRUE(Tween::IsTweening(go));
    Tween::Cancel(go);
    EXPECT_FALSE(Tween::IsTweening(go));
    const Vector3 p = t()->localPosition(), s = t()->localScale();
    Step(8, kDt);
    EXPECT_EQ(t()->localPosition(), p);
    EXPECT_EQ(t()->localScale(), s);
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, PunchOscillatesAndReturnsToStart)
{
    t()->setLocalPosition({1.f, 2.f, 3.f});
    Tween::PunchPosition(t(), {0.f, 1.f, 0.f}, 1.f);
    float maxDev = 0.f;
    for (int i = 0; i < 7; ++i) {
        Step(1, kDt);
        // The punch swings both ways, so the largest distance from the start is kept instead of
        // relying on one frame.
        maxDev = std::max(maxDev, std::fabs(t()->localPosition().y - 2.f));
    }
    EXPECT_GT(maxDev, 0.3f);
    Step(1, kDt);
    EXPECT_EQ(t()->localPosition(), Vector3(1.f, 2.f, 3.f));
    Tween::PunchScale(t(), Vector3(0.5f), 0.5f);
    Step(8, kDt);
    EXPECT_EQ(t()->localScale(), Vector3(1.f));
}

TEST_F(TweenTest, IgnoreTimeScaleRunsWhilePausedAndDestroyedTargetsEndSilently)
{
    Time::setTimeScale(0.f);
    Tween::MoveLocal(t(), {1.f, 0.f, 0.f}, 0.5f).setIgnoreTimeScale();
    GameObject* other = GameObject::Create("Other");
    Tween::MoveLocal(other->transform(), {1.f, 0.f, 0.f}, 0.5f);
    Step(4, kDt);
    EXPECT_FLOAT_EQ(t()->localPosition().x, 1.f);
    EXPECT_FLOAT_EQ(other->transform()->localPosition().x, 0.f);
    Destroy(other);
    // The tween on the destroyed object must go even though its clock stands still at time scale
    // 0.
    Step(1, kDt);
    Step(1, kDt);
    EXPECT_EQ(Tween::Count(), 0);
    Time::setTimeScale(1.f);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne)
{
    // Casting the index relies on the curves up to Spring having consecutive values from 0. Punch
    // ends at 0, so it must stay outside this range and is checked separately.
    for (int i = 0; i <= static_cast<int>(Ease::Spring); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_NEAR(Easing::Evaluate(e, 0.f), 0.f, 1e-5f) << i;
        EXPECT_NEAR(Easing::Evaluate(e, 1.f), 1.f, 1e-5f) << i;
    }
    EXPECT_NEAR(Easing::Evaluate(Ease::Punch, 1.f), 0.f, 1e-5f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.f);
    Ease parsed;
    EXPECT_TRUE(Easing::FromName("OutExpo", parsed));
    EXPECT_EQ(parsed, Ease::OutExpo);
    EXPECT_FALSE(Easing::FromName("Sideways", parsed));
}

} // namespace
