// Value<T>: the three Set forms, the filter, the equality per type and Is(null).
#include "framework/events/Value.h"

#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Ordvane;
using Platform::Vector2;
using Platform::Vector3;

namespace {

// Each test here holds a Value<T>, attaches listeners, changes it through one of the Set forms and
// checks what was stored, what became the previous value and who was told. The float rules run as
// a table through one parameterised body, while filters, exact comparison, null checks and nested
// dispatch have tests of their own. Recorder keeps a copy of what it receives in call order, so
// its length is the number of notifications and its contents are what listeners saw. The later
// tests use small types with their own operator== to show that change detection rests on the
// type's equality.
template <class T>
struct Recorder {
    std::vector<T> seen;
    void OnChanged(const T& v) { seen.push_back(v); }
};

// Selects which of the three setters the switch in NotifiesAndStores calls, so one test body can
// cover all the forms.
enum class SetKind { Set, Force, DontUpdate };

struct FloatCase {
    const char* name;
    float initial;
    // When true, the test installs a filter that returns the previous value, so whatever is
    // requested, the old value is stored again: from 1, a request for 9 still ends at 1.
    bool filterKeepsPrevious;
    SetKind kind;
    float value;
    int expectedCalls;
    float expectedVal;
    float expectedPrev;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FloatCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const FloatCase& c, std::ostream* os) { *os << c.name; }

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ValueFloatTable : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ValueFloatTable, NotifiesAndStores)
{
    const FloatCase& c = GetParam();
    // The start value goes in through the constructor, before a listener exists, so it cannot add
    // to the count of calls.
    Value<float> value(c.initial);
    Recorder<float> rec;
    value.AddChangeListener(&rec, &Recorder<float>::OnChanged);
    if (c.filterKeepsPrevious)
        value.SetFilter([](const float& previous, const float&) { return previous; });

    switch (c.kind) {
    case SetKind::Set: value.Set(c.value); break;
    case SetKind::Force: value.SetAndForceUpdate(c.value); break;
    case SetKind::DontUpdate: value.SetAndDontUpdate(c.value); break;
    }

    ASSERT_EQ(static_cast<int>(rec.seen.size()), c.expectedCalls);
    // NaN compares unequal to itself, so a plain == would fail the rows that expect NaN. Since 0.f
    // == -0.f holds, the sign of a stored zero makes no difference to this check.
    auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    EXPECT_TRUE(same(value.Val(), c.expectedVal)) << value.Val();
    EXPECT_TRUE(same(value.PrevVal(), c.expectedPrev)) << value.PrevVal();
    // Runs zero times in the silent rows; in the others it shows that listeners receive the
    // filtered result and not the requested value.
    for (float v : rec.seen)
        EXPECT_TRUE(same(v, c.expectedVal)) << "listeners get the stored value";
}

// A row reads: name, start value, filter on or off, setter, requested value, expected calls,
// expected value, expected previous value. The lambda at the end turns the row's name into the
// test's name, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueFloatTable,
    ::testing::Values(
        FloatCase{"ChangedValueNotifies", 1.f, false, SetKind::Set, 2.f, 1, 2.f, 1.f},
        FloatCase{"EqualValueIsSilentButCopiesIntoPrevious", 3.f, false, SetKind::Set, 3.f, 0, 3.f, 3.f},
        FloatCase{"NaNToNaNIsNotAChange", kNaN, false, SetKind::Set, kNaN, 0, kNaN, kNaN},
        FloatCase{"NumberToNaNIsAChange", 1.f, false, SetKind::Set, kNaN, 1, kNaN, 1.f},
        FloatCase{"NegativeZeroEqualsZero", 0.f, false, SetKind::Set, -0.f, 0, -0.f, 0.f},
        FloatCase{"ForceNotifiesAnUnchangedValue", 3.f, false, SetKind::Force, 3.f, 1, 3.f, 3.f},
        FloatCase{"DontUpdateStoresSilently", 1.f, false, SetKind::DontUpdate, 5.f, 0, 5.f, 1.f},
        FloatCase{"FilterReturningPreviousSilencesSet", 1.f, true, SetKind::Set, 9.f, 0, 1.f, 1.f},
        FloatCase{"FilterReturningPreviousStillForces", 1.f, true, SetKind::Force, 9.f, 1, 1.f, 1.f}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain local float, bool or pointer would be left uninitialised, so this checks that Value
// itself initialises what it holds, the previous value included.
TEST(Value, DefaultConstructionHoldsTheTypesDefault)
{
    Value<float> f;
    Value<bool> b;
    Value<Vector3> v;
    Value<int*> p;
    EXPECT_EQ(f.Get(), 0.f);
    EXPECT_EQ(f.GetPreviousValue(), 0.f);
    EXPECT_FALSE(b.Val());
    EXPECT_EQ(v.Val(), Vector3(0.f));
    EXPECT_EQ(p.Val(), nullptr);
}

TEST(Value, FilterSeesPreviousAndNewAndCanBeReplacedOrRemoved)
{
    Value<float> speed(4.f);
    std::vector<std::pair<float, float>> asked;
    speed.SetFilter([&](const float& prev, const float& next) {
        asked.emplace_back(prev, next);
        // Caps at 10, so the request for 25 below is stored as 10.
        return std::min(next, 10.f);
    });
    speed.Set(25.f);
    EXPECT_EQ(speed.Val(), 10.f);
    ASSERT_EQ(asked.size(), 1u);
    // The filter was handed the value held before the call (4) and the raw request (25), not the
    // capped result.
    EXPECT_EQ(asked[0], std::make_pair(4.f, 25.f));

    speed.SetFilter([](const float&, const float& next) { return next * 2.f; }); // replaces
    // The new filter doubles 3 to 6. The list of recorded pairs staying at one entry shows that
    // the first filter no longer runs beside it.
    speed.Set(3.f);
    EXPECT_EQ(speed.Val(), 6.f);
    EXPECT_EQ(asked.size(), 1u);

    // A null filter removes the current one, so 25 now passes uncapped and undoubled.
    speed.SetFilter(nullptr);
    speed.Set(25.f);
    EXPECT_EQ(speed.Val(), 25.f);
}

TEST(Value, VectorComponentsCompareExactly)
{
    const float x = 1.f;
    // The next float above 1, about 1.00000012. A comparison with a tolerance would take it for 1
    // and suppress the notification expected below.
    const float nextX = std::nextafter(x, 2.f);
    Value<Vector3> pos(Vector3(x, 2.f, 3.f));
    Value<Vector2> look(Vector2(x, 0.f));
    int calls3 = 0, calls2 = 0;
    pos.AddChangeListener([&](const Vector3&) { ++calls3; });
    look.AddChangeListener([&](const Vector2&) { ++calls2; });

    // Freshly built vectors with the same components: equality goes by content, so both sets stay
    // silent.
    pos.Set(Vector3(x, 2.f, 3.f));
    look.Set(Vector2(x, 0.f));
    EXPECT_EQ(calls3, 0);
    EXPECT_EQ(calls2, 0);

    pos.Set(Vector3(nextX, 2.f, 3.f)); // smallest possible difference in one component
    // The smallest positive float set against 0, which checks exactness near zero, where a
    // tolerance would be easiest to miss.
    look.Set(Vector2(x, std::numeric_limits<float>::denorm_min()));
    EXPECT_EQ(calls3, 1);
    EXPECT_EQ(calls2, 1);
}

struct AmmoRecord {
    int CurrentInMagazine = 0;
    int CurrentInStorage = 0;
    // The defaulted operator compares every member, so a field added later takes part in change
    // detection without further work.
    bool operator==(const AmmoRecord&) const = default;
};

TEST(Value, RecordsCompareEveryField)
{
    Value<AmmoRecord> ammo(AmmoRecord{30, 90});
    int calls = 0;
    ammo.AddChangeListener([&](const AmmoRecord&) { ++calls; });
    ammo.Set(AmmoRecord{30, 90});
    EXPECT_EQ(calls, 0);
    // Only the second field differs, 90 against 89, so a comparison that stopped at the first
    // field would miss the change.
    ammo.Set(AmmoRecord{30, 89});
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ammo.Is(AmmoRecord{30, 89}));
}

// Stand-in for a weak scene handle: reads as null once its object is destroyed, and compares
// destroyed handles as equal to null.
struct FakeHandle {
    // Points at a flag owned by the test. Clearing that flag turns every copy of the handle null
    // at once, including the copy stored inside a Value, without a call to Set. The flag must
    // outlive the handles.
    const bool* alive = nullptr;
    int id = 0;
    bool IsNull() const { return !alive || !*alive; }
    bool operator==(const FakeHandle& o) const
    {
        // Null state is settled before the ids are looked at: two destroyed handles are equal even
        // with different ids, and a live one differs from a destroyed one.
        if (IsNull() || o.IsNull())
            return IsNull() && o.IsNull();
        return id == o.id;
    }
};

TEST(Value, IsNullForEveryPointerLikeType)
{
    int item = 0;
    Value<int*> raw;
    EXPECT_TRUE(raw.Is(nullptr));
    raw.Set(&item);
    EXPECT_FALSE(raw.Is(nullptr));
    EXPECT_TRUE(raw.Is(&item));

    Value<std::shared_ptr<int>> shared;
    EXPECT_TRUE(shared.Is(nullptr));
    auto held = std::make_shared<int>(1);
    shared.Set(held);
    EXPECT_FALSE(shared.Is(nullptr));
    // shared_ptr compares the addresses it holds, so another object containing 1 is not the same
    // value.
    EXPECT_FALSE(shared.Is(std::make_shared<int>(1))) << "same contents, different object";

    bool alive = true;
    Value<FakeHandle> handle;
    EXPECT_TRUE(handle.Is(nullptr));
    handle.Set(FakeHandle{&alive, 1});
    EXPECT_FALSE(handle.Is(nullptr));
    alive = false; // the scene object was destroyed
    // Nothing was set since the last check, so Is(nullptr) has to ask the handle for its present
    // state instead of relying on an answer from the time of the Set.
    EXPECT_TRUE(handle.Is(nullptr));
}

TEST(Value, SettingADestroyedHandleToNullIsNotAChange)
{
    bool alive = true;
    Value<FakeHandle> held(FakeHandle{&alive, 1});
    int calls = 0;
    held.AddChangeListener([&](const FakeHandle&) { ++calls; });
    alive = false;
    // The held handle already reads as null because its flag was cleared, so old and new compare
    // equal at the moment of the Set and the listener stays silent.
    held.Set(FakeHandle{});
    EXPECT_EQ(calls, 0);
}

TEST(Value, ListenerSettingTheValueAgainDoesNotChangeWhatLaterListenersSee)
{
    Value<float> health(100.f);
    std::vector<float> second;
    // Registered first on purpose: the nested Set has to happen before the second listener gets
    // the outer value. The recursion ends after one level because 0 is not below 0.
    health.AddChangeListener([&](const float& v) {
        if (v < 0.f)
            health.Set(0.f); // clamp from a listener: nested dispatch
    });
    health.AddChangeListener([&](const float& v) { second.push_back(v); });

    health.Set(-5.f);
    // Nested dispatch first (0), then the outer one goes on with its own value (-5).
    EXPECT_EQ(second, (std::vector<float>{0.f, -5.f}));
    EXPECT_EQ(health.Val(), 0.f);
    // The outer Set moved 100 to -5 and the nested one moved -5 to 0, so the previous value is
    // that of the nested step, not 100.
    EXPECT_EQ(health.PrevVal(), -5.f);
}

TEST(Value, SetFromItsOwnPreviousValue)
{
    Value<float> v(1.f);
    v.Set(2.f);
    // The argument comes from the slot that Set is about to overwrite. After 1 then 2 the previous
    // value is 1, and setting it must give value 1 and previous 2. If the argument still referred
    // to that slot and was read after the overwrite, 2 would be stored again.
    v.Set(v.PrevVal());
    EXPECT_EQ(v.Val(), 1.f);
    EXPECT_EQ(v.PrevVal(), 2.f);
}

TEST(Value, RemovedListenerIsNoLongerCalled)
{
    Value<bool> grounded;
    Recorder<bool> rec;
    grounded.AddChangeListener(&rec, &Recorder<bool>::OnChanged);
    grounded.Set(true);
    // Removal takes the same object and method pair that was used to register, and returns true
    // when it found them.
    EXPECT_TRUE(grounded.RemoveChangeListener(&rec, &Recorder<bool>::OnChanged));
    grounded.Set(false);
    EXPECT_EQ(rec.seen, (std::vector<bool>{true}));
}

} // namespace
