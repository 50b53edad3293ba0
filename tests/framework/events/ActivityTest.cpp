// Activity: approval rules, forced transitions, time stamps and the missing-tryer warning.
#include "framework/events/Activity.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ordvane;
using Platform::Log;
using Platform::LogLevel;
using Platform::Time;

namespace {

// The log entry is compared with this text as a whole, so any change of wording in the warning has
// to be made here too.
constexpr const char* kNoTryerWarning =
    "[Activity] - You tried to start an activity which has no tryer (if no one checks if the activity can start, "
    "it won't start).";

// The component that owns the behaviour: answers the tryers and counts what happened.
struct Owner {
    // The answers can be switched in the middle of a test. Asks and actual transitions are counted
    // apart, which shows whether a refusal came from the tryer or before it was asked.
    bool allowStart = true;
    bool allowStop = true;
    int startAsked = 0, stopAsked = 0, started = 0, stopped = 0;
    bool TryStartRun() { ++startAsked; return allowStart; }
    bool TryStopRun() { ++stopAsked; return allowStop; }
    void OnStart() { ++started; }
    void OnStop() { ++stopped; }
};

// The start and stop listeners are attached for each test but no tryer is, so a test begins with
// the activity's default answers. The owner is declared before the activity and therefore outlives
// it, as the activity holds listeners bound to its address.
class ActivityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Time::Reset();
        // A clock away from zero lets a real stamp be told from the 0 of a time that was never
        // set. Later frames add to it.
        Time::BeginFrame(0.25f); // clock at 0.25 s
        run.AddStartListener(&owner, &Owner::OnStart);
        run.AddStopListener(&owner, &Owner::OnStop);
    }
    void TearDown() override { Time::Reset(); }

    Owner owner;
    Activity run;
};

TEST_F(ActivityTest, TryStartWithoutTryerWarnsAndRefuses)
{
    Log::BeginCapture();
    EXPECT_FALSE(run.TryStart());
    const auto entries = Log::EndCapture();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, LogLevel::Warning);
    EXPECT_EQ(entries[0].text, kNoTryerWarning);
    EXPECT_FALSE(run.Active());
    EXPECT_EQ(owner.started, 0);
}

TEST_F(ActivityTest, ApprovedStartStampsTimeBeforeListenersRun)
{
    run.AddStartTryer(&owner, &Owner::TryStartRun);
    bool activeSeen = false;
    float startSeen = -1.f;
    // Reads the activity from inside the notification: it must already be active and stamped, so a
    // listener can rely on both.
    run.AddStartListener([&] {
        activeSeen = run.Active();
        startSeen = run.StartTime();
    });
    EXPECT_TRUE(run.TryStart());
    EXPECT_TRUE(activeSeen);
    EXPECT_FLOAT_EQ(startSeen, 0.25f);
    EXPECT_EQ(owner.started, 1);
    EXPECT_EQ(run.EndTime(), 0.f);
}

TEST_F(ActivityTest, RefusedStartChangesNothing)
{
    owner.allowStart = false;
    run.AddStartTryer(&owner, &Owner::TryStartRun);
    EXPECT_FALSE(run.TryStart());
    EXPECT_FALSE(run.Active());
    EXPECT_EQ(run.StartTime(), 0.f);
    EXPECT_EQ(owner.started, 0);
}

TEST_F(ActivityTest, TryStartOnAnActiveActivityAsksNobody)
{
    run.AddStartTryer(&owner, &Owner::TryStartRun);
    ASSERT_TRUE(run.TryStart());
    // False means that this call started nothing, not that the activity is inactive. The tryer's
    // count stays at 1.
    EXPECT_FALSE(run.TryStart());
    EXPECT_EQ(owner.startAsked, 1);
    EXPECT_EQ(owner.started, 1);
}

TEST_F(ActivityTest, ForceStartOnAnActiveActivityNeitherRestampsNorNotifies)
{
    run.ForceStart();
    EXPECT_TRUE(run.Active());
    EXPECT_FLOAT_EQ(run.StartTime(), 0.25f);
    // The clock moves to 0.75 s, so a second stamp would show as a change from 0.25.
    Time::BeginFrame(0.5f);
    run.ForceStart();
    EXPECT_FLOAT_EQ(run.StartTime(), 0.25f);
    EXPECT_EQ(owner.started, 1);
}

TEST_F(ActivityTest, TryStopWithoutStopTryerLeavesItActiveUntilForceStop)
{
    run.ForceStart();
    // With no stop tryer the answer is no, just as for a start, and only ForceStop gets past it.
    EXPECT_FALSE(run.TryStop());
    EXPECT_TRUE(run.Active());
    EXPECT_EQ(owner.stopped, 0);

    Time::BeginFrame(0.1f);
    run.ForceStop();
    EXPECT_FALSE(run.Active());
    // 0.25 s from SetUp plus the 0.1 s frame.
    EXPECT_FLOAT_EQ(run.EndTime(), 0.35f);
    EXPECT_EQ(owner.stopped, 1);
    run.ForceStop(); // already inactive: nothing
    EXPECT_EQ(owner.stopped, 1);
}

TEST_F(ActivityTest, TryStopAsksTheStopTryerOnlyWhileActive)
{
    run.AddStopTryer(&owner, &Owner::TryStopRun);
    // An inactive activity refuses before it reaches the tryer, so this call is missing from the
    // two asks counted at the end.
    EXPECT_FALSE(run.TryStop());
    EXPECT_EQ(owner.stopAsked, 0);

    run.ForceStart();
    owner.allowStop = false;
    EXPECT_FALSE(run.TryStop());
    EXPECT_TRUE(run.Active());
    owner.allowStop = true;
    Time::BeginFrame(0.2f);
    EXPECT_TRUE(run.TryStop());
    EXPECT_FALSE(run.Active());
    EXPECT_FLOAT_EQ(run.EndTime(), 0.45f);
    EXPECT_EQ(owner.stopAsked, 2);
    EXPECT_EQ(owner.stopped, 1);
}

// Every function of a start tryer has to agree, and they are asked in the order they were added. A
// refusal ends the round, so later functions must not be counted on to run.
TEST_F(ActivityTest, SeveralApproversStopAtTheFirstRefusal)
{
    std::vector<std::string> asked;
    TryerDelegate tryer([&] { asked.push_back("first"); return false; });
    tryer.Add([&] { asked.push_back("second"); return true; });
    run.AddStartTryer(tryer);
    EXPECT_FALSE(run.TryStart());
    EXPECT_EQ(asked, (std::vector<std::string>{"first"}));

    asked.clear();
    // Setting a tryer replaces the whole earlier chain. If it were appended, "first" would still
    // refuse the start.
    run.AddStartTryer(TryerDelegate([&] { asked.push_back("a"); return true; })
                          .Add([&] { asked.push_back("b"); return true; }));
    EXPECT_TRUE(run.TryStart());
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b"}));
}

// Listeners add up, but there is room for one start tryer only: a second component that sets its
// own silently takes over the decision. Several approvers have to be joined in one TryerDelegate.
TEST_F(ActivityTest, ASecondStartTryerReplacesTheFirst)
{
    Owner other;
    run.AddStartTryer(&owner, &Owner::TryStartRun);
    run.AddStartTryer(&other, &Owner::TryStartRun);
    EXPECT_TRUE(run.TryStart());
    EXPECT_EQ(owner.startAsked, 0);
    EXPECT_EQ(other.startAsked, 1);

    run.ForceStop();
    run.AddStartTryer(nullptr); // removed: back to the warning
    Log::BeginCapture();
    EXPECT_FALSE(run.TryStart());
    EXPECT_TRUE(Log::Contains("[Activity] - You tried to start", LogLevel::Warning));
    Log::EndCapture();
}

// The chain being asked must stay alive until its round ends, even when one of its functions
// replaces it. Here the second function still runs and the start is approved, while the new tryer
// decides from the next TryStart on.
TEST_F(ActivityTest, ATryerThatReplacesItselfFinishesTheOngoingAsk)
{
    int secondAsked = 0;
    TryerDelegate tryer([&] {
        run.AddStartTryer([] { return false; }); // drops the tryer being asked
        return true;
    });
    tryer.Add([&] { ++secondAsked; return true; });
    run.AddStartTryer(tryer);
    EXPECT_TRUE(run.TryStart());
    EXPECT_EQ(secondAsked, 1);
    run.ForceStop();
    EXPECT_FALSE(run.TryStart()); // the replacement answers now
}

TEST_F(ActivityTest, CallApproversWithoutTryerAnswersNo)
{
    // Asking the approvers directly gives the same default as TryStart and TryStop: no tryer, no
    // approval.
    EXPECT_FALSE(run.CallStartApprovers());
    EXPECT_FALSE(run.CallStopApprovers());
}

} // namespace
