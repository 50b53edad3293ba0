// Attempts and messages: tryer rules, listener arguments and the time stamps.
#include "framework/events/Attempt.h"
#include "framework/events/Message.h"

#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Ordvane;
using Platform::Time;

namespace {

// The clock stands at 0.3 s, so a stamped time differs from the 0 of an event that never recorded
// one.
class EventsClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        Time::Reset();
        Time::BeginFrame(0.3f);
    }
    void TearDown() override { Time::Reset(); }
};

using AttemptTest = EventsClock;
using MessageTest = EventsClock;

// The defaults are opposite: an attempt without arguments goes through when nobody checks it,
// while one with arguments is refused and its listeners are not called.
TEST_F(AttemptTest, WithoutTryerThePlainAttemptSucceedsAndTheGenericOneFails)
{
    Attempt<> useOnce;
    Attempt<float> changeHealth;
    int plainCalls = 0, genericCalls = 0;
    useOnce.AddListener([&] { ++plainCalls; });
    changeHealth.AddListener([&](float) { ++genericCalls; });

    EXPECT_TRUE(useOnce.Try());
    EXPECT_EQ(plainCalls, 1);
    EXPECT_FLOAT_EQ(useOnce.LastExecutionTime(), 0.3f);

    EXPECT_FALSE(changeHealth.Try(-10.f));
    EXPECT_EQ(genericCalls, 0);
}

TEST_F(AttemptTest, PlainAttemptStampsOnlyWhenItHasListeners)
{
    Attempt<> jump;
    EXPECT_TRUE(jump.Try());
    EXPECT_EQ(jump.LastExecutionTime(), 0.f);

    // Starts at -1, so that the 0 read by the listener proves it ran and found no stamp yet. A
    // message does the reverse and stamps first.
    float timeSeenByListener = -1.f;
    jump.AddListener([&] { timeSeenByListener = jump.LastExecutionTime(); });
    EXPECT_TRUE(jump.Try());
    EXPECT_EQ(timeSeenByListener, 0.f) << "listeners run before the stamp";
    EXPECT_FLOAT_EQ(jump.LastExecutionTime(), 0.3f);
}

// All functions are asked and only the last answer counts, so the first one's false is lost. An
// Activity start tryer differs: there one refusal decides.
TEST_F(AttemptTest, PlainAttemptTryerOfSeveralFunctionsAnswersWithTheLast)
{
    Attempt<> reload;
    std::vector<std::string> asked;
    int calls = 0;
    reload.AddListener([&] { ++calls; });

    reload.SetTryer(TryerDelegate([&] { asked.push_back("first"); return false; })
                        .Add([&] { asked.push_back("last"); return true; }));
    EXPECT_TRUE(reload.Try());
    EXPECT_EQ(asked, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(calls, 1);

    reload.SetTryer([] { return false; }); // replaces
    EXPECT_FALSE(reload.Try());
    EXPECT_EQ(calls, 1);
}

// The tryer only checks and the listener applies the change, so a refused attempt leaves health
// alone. From 100, -30 gives 70; then -80 would give -10 and is refused.
struct Vitals {
    float health = 100.f;
    bool Try_ChangeHealth(const float& delta) { return health + delta >= 0.f; }
    void OnChangeHealth(float delta) { health += delta; }
};

TEST_F(AttemptTest, GenericAttemptPassesTheArgumentsToTryerAndListeners)
{
    Vitals vitals;
    Attempt<float> changeHealth;
    changeHealth.SetTryer(&vitals, &Vitals::Try_ChangeHealth);
    changeHealth.AddListener(&vitals, &Vitals::OnChangeHealth);
    EXPECT_TRUE(changeHealth.Try(-30.f));
    EXPECT_FALSE(changeHealth.Try(-80.f));
    EXPECT_FLOAT_EQ(vitals.health, 70.f);

    Attempt<std::string, bool> drop;
    std::string dropped;
    drop.SetTryer([](const std::string& item, bool all) { return all || item != "Key"; });
    drop.AddListener([&](const std::string& item, bool) { dropped = item; });
    EXPECT_FALSE(drop.Try("Key", false));
    EXPECT_TRUE(drop.Try("Key", true));
    EXPECT_EQ(dropped, "Key");

    // Clearing the tryer brings back the default refusal, even though the listener is still
    // attached.
    drop.SetTryer(nullptr);
    EXPECT_FALSE(drop.Try("Pistol", true));
}

TEST_F(MessageTest, PlainMessageStampsOnlyWhenSomeoneListens)
{
    // A message sent to nobody leaves no trace, so a last call time of 0 does not prove that it
    // was never sent.
    Message<> death;
    death.Send();
    EXPECT_EQ(death.LastCallTime(), 0.f);

    float seen = -1.f;
    death.AddListener([&] { seen = death.LastCallTime(); });
    death.Send();
    EXPECT_FLOAT_EQ(seen, 0.3f) << "stamped before the listeners run";
}

TEST_F(MessageTest, GenericMessagesPassEveryArgumentInOrder)
{
    Message<bool, bool> twoFlags;
    Message<int, float, std::string> three;
    std::vector<std::string> log;
    // std::to_string turns a bool into 1 or 0, so true and false log "10", and swapped arguments
    // would log "01".
    twoFlags.AddListener([&](bool a, bool b) { log.push_back(std::to_string(a) + std::to_string(b)); });
    three.AddListener([&](int i, float f, const std::string& s) {
        // The cast to int keeps the text at "2", where std::to_string of the float would give
        // "2.000000".
        log.push_back(std::to_string(i) + "/" + std::to_string(static_cast<int>(f)) + "/" + s);
    });
    twoFlags.Send(true, false);
    three.Send(1, 2.f, "three");
    EXPECT_EQ(log, (std::vector<std::string>{"10", "1/2/three"}));
}

} // namespace
