// Listener identity, snapshot dispatch and nesting of the list every event type shares.
#include "framework/events/CallbackList.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace Ordvane;

namespace {

// Listeners that write their name into a shared log, so order and counts are visible.
struct Probe {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(name + ":" + std::to_string(v)); }
    void Other(int v) { log->push_back(name + "-other:" + std::to_string(v)); }
    void OnConst(int v) const { log->push_back(name + "-const:" + std::to_string(v)); }
};

struct Base {
    int calls = 0;
    void Hit(int) { ++calls; }
};
struct Left {
    int pad = 0;
};
struct Derived : Left, Base {};

std::vector<std::string>* g_FreeLog = nullptr;
void FreeListener(int v) { g_FreeLog->push_back("free:" + std::to_string(v)); }

class CallbackListTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    Probe a{&log, "a"};
    Probe b{&log, "b"};
    CallbackList<int> list;
};

TEST_F(CallbackListTest, SamePairAddedTwiceIsCalledTwiceAndRemovingOnceLeavesOneCall)
{
    list.Add(&a, &Probe::On);
    list.Add(&b, &Probe::On);
    list.Add(&a, &Probe::On);
    list.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    // The last occurrence goes: a, b remain in that order.
    EXPECT_TRUE(list.Remove(&a, &Probe::On));
    log.clear();
    list.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2"}));
}

TEST_F(CallbackListTest, RemoveMatchesTargetAndFunctionTogether)
{
    list.Add(&a, &Probe::On);
    list.Add(&a, &Probe::Other);
    list.Add(&b, &Probe::On);

    EXPECT_FALSE(list.Remove(&b, &Probe::Other)); // neither half alone is enough
    EXPECT_TRUE(list.Remove(&a, &Probe::On));
    EXPECT_FALSE(list.Remove(&a, &Probe::On)); // already gone: nothing happens
    list.Invoke(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a-other:3", "b:3"}));
}

TEST_F(CallbackListTest, EveryFormOfListenerCanBeRemovedByItsOwnIdentity)
{
    g_FreeLog = &log;
    int key = 0;
    list.Add(&FreeListener);
    list.Add(&a, &Probe::OnConst);
    list.Add(&key, [this](int v) { log.push_back("keyed:" + std::to_string(v)); });
    const ListenerId token = list.Add([this](int v) { log.push_back("lambda:" + std::to_string(v)); });
    EXPECT_EQ(list.Count(), 4u);

    EXPECT_TRUE(list.Remove(&FreeListener));
    EXPECT_TRUE(list.Remove(&a, &Probe::OnConst));
    EXPECT_TRUE(list.Remove(&key));
    EXPECT_TRUE(list.Remove(token));
    EXPECT_FALSE(list.Remove(token));
    EXPECT_TRUE(list.Empty());
    list.Invoke(4);
    EXPECT_TRUE(log.empty());
}

TEST_F(CallbackListTest, CompileTimeAndRuntimeBindingsOfAPairAreTheSameListener)
{
    list.Add<&Probe::On>(&a);
    list.Add(&a, &Probe::On);
    list.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1"}));

    EXPECT_TRUE(list.Remove(&a, &Probe::On)); // removes the last one added, either form
    EXPECT_TRUE(list.Remove<&Probe::On>(&a));
    EXPECT_FALSE(list.Remove<&Probe::On>(&b));
    EXPECT_TRUE(list.Empty());
}

TEST_F(CallbackListTest, AMemberOfABaseIsTheSamePairThroughEitherPointer)
{
    Derived d;
    CallbackList<int> hits;
    hits.Add(&d, &Base::Hit);
    EXPECT_TRUE(hits.Remove(static_cast<Base*>(&d), &Base::Hit));
    hits.Invoke(0);
    EXPECT_EQ(d.calls, 0);
}

TEST_F(CallbackListTest, RemovalDuringDispatchTakesEffectFromTheNextDispatch)
{
    // a's first listener removes b; b was in the snapshot, so it still runs this time.
    list.Add([this](int) { list.Remove(&b, &Probe::On); });
    list.Add(&a, &Probe::On);
    list.Add(&b, &Probe::On);
    list.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));

    log.clear();
    list.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a:2"}));
}

TEST_F(CallbackListTest, AdditionDuringDispatchTakesEffectFromTheNextDispatch)
{
    bool added = false;
    list.Add([&](int) {
        if (!added) {
            added = true;
            // Enough additions to force the storage to move while this lambda runs.
            for (int i = 0; i < 32; ++i)
                list.Add(&b, &Probe::On);
        }
    });
    list.Add(&a, &Probe::On);
    list.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1"}));

    log.clear();
    list.Invoke(2);
    EXPECT_EQ(log.size(), 33u);
    EXPECT_EQ(log.front(), "a:2");
}

TEST_F(CallbackListTest, NestedDispatchSeesEditsMadeBeforeItBegan)
{
    // Outer dispatch: remove a, add b, then dispatch again from inside.
    // The nested dispatch is a later one: it skips a and calls b. The outer one still calls a
    // (snapshot) and not b.
    int depth = 0;
    list.Add([&](int v) {
        if (depth++ > 0)
            return;
        list.Remove(&a, &Probe::On);
        list.Add(&b, &Probe::On);
        list.Invoke(v + 10);
    });
    list.Add(&a, &Probe::On);
    list.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"b:11", "a:1"}));

    log.clear();
    depth = 1;
    list.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:2"}));
}

TEST_F(CallbackListTest, RemovalInsideANestedDispatchDoesNotHideTheEntryFromTheOuterOne)
{
    bool nested = false;
    list.Add([&](int v) {
        if (nested)
            return;
        nested = true;
        list.Invoke(v + 10); // the nested dispatch runs the remover below
    });
    list.Add([&](int) { list.Remove(&a, &Probe::On); });
    list.Add(&a, &Probe::On);
    list.Invoke(1);
    // Both dispatches began before the removal, so both call a.
    EXPECT_EQ(log, (std::vector<std::string>{"a:11", "a:1"}));
    log.clear();
    list.Invoke(2);
    EXPECT_TRUE(log.empty());
}

TEST_F(CallbackListTest, AHeapStoredListenerCanRemoveItselfWhileRunning)
{
    // Too large for inline storage and holding a string: lives on the heap. Removing itself must
    // not free it under its own feet (checked under AddressSanitizer).
    std::array<int, 16> big{};
    big[15] = 7;
    std::string tag = "heap-listener-with-a-long-name-to-defeat-small-string-storage";
    int seen = 0;
    const ListenerId self = list.Add([&, big, tag](int) {
        list.Remove(self);
        seen = big[15] + static_cast<int>(tag.size());
    });
    list.Invoke(0);
    EXPECT_EQ(seen, 7 + static_cast<int>(tag.size()));
    EXPECT_TRUE(list.Empty());
}

TEST_F(CallbackListTest, MutableCallableKeepsItsStateBetweenDispatches)
{
    int last = 0;
    list.Add([&last, n = 0](int) mutable { last = ++n; });
    list.Invoke(0);
    list.Invoke(0);
    list.Invoke(0);
    EXPECT_EQ(last, 3);
}

} // namespace
