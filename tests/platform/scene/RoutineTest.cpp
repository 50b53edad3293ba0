/*
 * Runs coroutines and named invocations on a probe and checks in which frame they go on. A routine
 * runs at once up to its first wait, and later parts run as Step advances the engine in frames of
 * 0.02 s. The routines write to locals of the test, which therefore have to live as long as the
 * routine can still resume.
 */
#include "Probe.h"
#include "support/Headless.h"

using namespace Platform;
using TestSupport::Probe;

namespace {

class Routines : public TestSupport::HeadlessTest {};

// log stays a reference inside the suspended routine, so the vector has to outlive it; n and wait
// are copied. The final -1 marks a run that came to its end.
Routine Count(std::vector<int>& log, int n, float wait)
{
    for (int i = 0; i < n; ++i) {
        log.push_back(i);
        co_await WaitForSeconds(wait);
    }
    log.push_back(-1);
}

TEST_F(Routines, RunSynchronouslyToFirstWaitThenOnScaledTime)
{
    auto* p = GameObject::Create("r")->AddComponent<Probe>();
    std::vector<int> log;
    p->StartCoroutine(Count(log, 3, 0.1f));
    EXPECT_EQ(log, (std::vector<int>{0}));
    Step(4); // 0.08 s
    EXPECT_EQ(log.size(), 1u);
    Step(2); // 0.12 s
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    Time::setTimeScale(0.f);
    Step(50);
    EXPECT_EQ(log.size(), 2u) << "scaled waits stand still while paused";
    Time::setTimeScale(1.f);
    // Twelve frames give 0.24 s, enough for the two waits of 0.1 s still left before 2 and -1 are
    // written.
    Step(12);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, -1}));
}

TEST_F(Routines, StopsItselfByNameAndEndsAtItsNextWait)
{
    auto* p = GameObject::Create("r")->AddComponent<Probe>();
    std::vector<std::string> log;
    // A coroutine does not copy the captures of its lambda; it reads them through the lambda
    // object. self is a named local for that reason, as a temporary would be gone at the first
    // resume.
    auto self = [&]() -> Routine {
        log.push_back("a");
        co_await NextFrame();
        log.push_back("b");
        p->StopCoroutine("story");
        log.push_back("c"); // runs: a stop takes effect at the next wait
        co_await NextFrame();
        log.push_back("never");
    };
    p->StartCoroutine("story", self());
    Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Routines, StopWithOwnerDeactivationAndDestructionButNotDisable)
{
    auto* p = GameObject::Create("r")->AddComponent<Probe>();
    int ticks = 0;
    auto loop = [&]() -> Routine {
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    };
    p->StartCoroutine(loop());
    p->setEnabled(false);
    Step(2);
    // One tick came from StartCoroutine itself and one from each of the two frames.
    EXPECT_EQ(ticks, 3) << "disabling the behaviour does not stop its routines";
    p->gameObject()->SetActive(false);
    Step(2);
    EXPECT_EQ(ticks, 3);
    p->gameObject()->SetActive(true);
    // The new routine ticks at once, making 4. The object lives to the end of the next frame,
    // which adds the fifth tick. Had the first routine come back with the activation, the count
    // would be higher.
    p->StartCoroutine(loop());
    Destroy(p->gameObject());
    Step(3);
    EXPECT_EQ(ticks, 5);
}

TEST_F(Routines, WaitKindsAndNestedRoutines)
{
    auto* p = GameObject::Create("r")->AddComponent<Probe>();
    std::vector<std::string> log;
    auto inner = [&]() -> Routine {
        log.push_back("inner");
        co_await WaitFrames(2);
        log.push_back("inner-done");
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        log.push_back("outer@" + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        log.push_back("eof");
        bool flag = false;
        // flag starts false and is flipped by each test, so the first test already gives true.
        co_await WaitUntil([&] { return flag = !flag; });
        log.push_back("until");
        co_await WaitForSecondsRealtime(0.05f);
        log.push_back("real");
    };
    p->StartCoroutine(outer());
    EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
    // The second frame ends the inner wait, resumes the outer routine and still reaches its own
    // end, so "eof" belongs to the same frame as "outer@2".
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner-done", "outer@2", "eof"}));
    Time::setTimeScale(0.f);
    // Five frames pass 0.1 s of real time, which covers the poll and the 0.05 s wait although
    // scaled time stands still.
    Step(5);
    EXPECT_EQ(log.back(), "real") << "real-time waits run while paused";
}

TEST_F(Routines, InvocationsRunOnScaledTimeAndCanBeCancelled)
{
    auto* p = GameObject::Create("r")->AddComponent<Probe>();
    p->Invoke("Ping", 0.05f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    Time::setTimeScale(0.f);
    Step(20);
    EXPECT_EQ(p->invoked, 0) << "time scale 0 holds invocations";
    Time::setTimeScale(1.f);
    // Three frames make 0.06 s, just past the delay of 0.05 s.
    Step(3);
    EXPECT_EQ(p->invoked, 1);
    EXPECT_FALSE(p->IsInvoking());

    p->InvokeRepeating("Ping", 0.f, 0.04f);
    Step(4); // 0.08 s: calls at 0, 0.04, 0.08
    EXPECT_EQ(p->invoked, 4);
    p->CancelInvoke("Ping");
    Step(5);
    EXPECT_EQ(p->invoked, 4);

    Log::BeginCapture();
    // The error is expected from the call itself, even with a delay of 0, since no frame runs
    // before the log is checked.
    p->Invoke("NoSuchMethod", 0.f);
    EXPECT_TRUE(Log::Contains("NoSuchMethod couldn't be called", LogLevel::Error));
    Log::EndCapture();
}

} // namespace
