// Declared field ranges: the loader clamps a value outside the range into it and warns, naming
// file, object, component, field (down to a list element, a record's field or a vector's or
// colour's component), value and range; a vector's length range scales it (a zero one keeps its
// value); the field reference reads type, range, unit and default from the same declarations. And the
// programmer-error assert: fatal where the build asks for it, logged and false otherwise.
#include "platform/core/Assert.h"
#include "platform/scene/TypeRegistry.h"
#include "support/Headless.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RangeTesting {

// A record used both in a list and as a single field, so that warnings have to name the way down
// to it.
struct Swing {
    HH_RECORD_TYPE(Swing);
    float Damage = 10.f;
    float Cooldown = 1.f;
};

// Has one field for each way a range can be declared. The defaults lie inside their ranges, which
// the reference test relies on until it changes them itself.
class RangeProbe : public Platform::Behaviour {
    HH_COMPONENT(RangeProbe)
public:
    float m_Speed = 2.5f;
    int m_Count = 3;
    Platform::Vector2 m_Size{0.5f, 0.5f};
    std::vector<float> m_Weights;
    std::vector<Swing> m_Swings;
    Swing m_Kick;
    Platform::Color m_Tint{1.f, 1.f, 1.f, 1.f};
    Platform::Vector3 m_Axis{0.f, 1.f, 0.f}; // a direction: its length is bounded, not its components
    float m_Free = 0.f; // no range: anything goes
};

} // namespace RangeTesting

HH_REGISTER_RECORD(RangeTesting::Swing, RegisterSwingFields)
{
    // These ranges belong to the record, so they hold wherever a Swing is a field; that is why
    // m_Swings and m_Kick are registered without ranges of their own.
    r.Field("Damage", &RangeTesting::Swing::Damage).Range(0, 100).Unit("hit points");
    r.Field("Cooldown", &RangeTesting::Swing::Cooldown).Range(0, 60).Unit("s");
}

HH_REGISTER_COMPONENT(RangeTesting::RangeProbe, Platform::Behaviour)
void RangeTesting::RangeProbe::RegisterType(Platform::TypeBuilder<RangeProbe>& t)
{
    t.Field("m_Speed", &RangeProbe::m_Speed).Range(0, 20).Unit("m/s");
    t.Field("m_Count", &RangeProbe::m_Count).Range(1, 10);
    // On a vector or a colour the range holds for each component, and on a list for each element.
    t.Field("m_Size", &RangeProbe::m_Size).Range(0, 1).Unit("fraction");
    t.Field("m_Weights", &RangeProbe::m_Weights).Range(0, 1);
    t.Field("m_Swings", &RangeProbe::m_Swings);
    t.Field("m_Kick", &RangeProbe::m_Kick);
    t.Field("m_Tint", &RangeProbe::m_Tint).Range(0, 1);
    // Bounds the length and not the components, so [-1, 0, 0] is accepted.
    t.Field("m_Axis", &RangeProbe::m_Axis).Length(0.5, 2).Unit("m");
    // The text is the stated reason for having no range, and the field reference gives it back.
    t.Field("m_Free", &RangeProbe::m_Free).Unbounded("anything goes");
}

namespace {

using namespace Platform;
using RangeTesting::RangeProbe;

class FieldRanges : public TestSupport::HeadlessTest {
protected:
    // Loads one object "Mover" with a RangeProbe whose fields are `fields` (JSON members).
    RangeProbe* Load(const std::string& fields)
    {
        // `fields` is pasted in as raw JSON after the type, so it must be comma-separated members
        // with no comma at the end.
        const std::string doc =
            R"({"objects": [{"name": "Mover", "components": [{"type": "RangeProbe", )" + fields + "}]}]}";
        Log::BeginCapture();
        SceneManager::LoadSceneFromJson(Json::parse(doc), "T", "ranges.json");
        // Each load replaces `log`, so Warnings() speaks of the latest one only.
        log = Log::EndCapture();
        GameObject* go = GameObject::Find("Mover");
        return go ? go->GetComponent<RangeProbe>() : nullptr;
    }
    // Returns the warnings of the last load in order. It also fails the test on any error in the
    // log, since an out-of-range value may only warn; other levels are ignored.
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> w;
        for (const auto& e : log) {
            EXPECT_NE(e.level, LogLevel::Error) << e.text;
            if (e.level == LogLevel::Warning)
                w.push_back(e.text);
        }
        return w;
    }
    std::vector<LogEntry> log;
};

TEST_F(FieldRanges, AValueOutsideItsRangeIsClampedWithAWarningNamingWhereAndWhat)
{
    struct Case {
        std::string fields;
        std::string warning; // empty: none
    };
    const std::string at = "ranges.json: object 'Mover', RangeProbe.";
    // Both bounds belong to the range, so 0 and 20 pass for m_Speed. A length is corrected by
    // scaling: [0, 0, 10] times 2/10 gives [0, 0, 2], and [0, 0.25, 0] times 0.5/0.25 gives [0,
    // 0.5, 0]. A zero vector has no direction to scale, so the default [0, 1, 0] stays. For [3e38,
    // 3e38, 0] the length is about 4.24e38, more than a float holds, yet each component still has
    // to come out as 2/√2, about 1.414.
    const std::vector<Case> cases = {
        {R"("m_Speed": -3)", at + "m_Speed: -3 is outside 0..20 m/s; clamped to 0"},
        {R"("m_Speed": 25.5)", at + "m_Speed: 25.5 is outside 0..20 m/s; clamped to 20"},
        {R"("m_Speed": 20)", ""},
        {R"("m_Speed": 0)", ""},
        {R"("m_Count": 0)", at + "m_Count: 0 is outside 1..10; clamped to 1"},
        {R"("m_Size": [0.25, 2])", at + "m_Size.y: 2 is outside 0..1 fraction; clamped to 1"},
        {R"("m_Weights": [0.5, -1, 1])", at + "m_Weights[1]: -1 is outside 0..1; clamped to 0"},
        {R"("m_Swings": [{"Damage": 5}, {"Damage": 500, "Cooldown": 2}])",
            at + "m_Swings[1].Damage: 500 is outside 0..100 hit points; clamped to 100"},
        {R"("m_Kick": {"Cooldown": -0.5})", at + "m_Kick.Cooldown: -0.5 is outside 0..60 s; clamped to 0"},
        {R"("m_Tint": [1.5, 0.5, 0.25])", at + "m_Tint.r: 1.5 is outside 0..1; clamped to 1"},
        {R"("m_Tint": "#FF8000")", ""},
        {R"("m_Axis": [0, 0, 10])", at + "m_Axis: length 10 of [0, 0, 10] is outside 0.5..2 m; clamped to [0, 0, 2]"},
        {R"("m_Axis": [0, 0.25, 0])",
            at + "m_Axis: length 0.25 of [0, 0.25, 0] is outside 0.5..2 m; clamped to [0, 0.5, 0]"},
        {R"("m_Axis": [0, 0, 0])", at + "m_Axis: length 0 of [0, 0, 0] is outside 0.5..2 m; clamped to [0, 1, 0]"},
        {R"("m_Axis": [-1, 0, 0])", ""},
        {R"("m_Axis": [3e38, 3e38, 0])", // its length overflows a float: scaled, not zeroed
            at + "m_Axis: length 4.2426406948942856e+38 of [3e+38, 3e+38, 0] is outside 0.5..2 m; clamped to [1.4142135, 1.4142135, 0]"},
        {R"("m_Free": -1000)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        ASSERT_NE(Load(c.fields), nullptr);
        const auto w = Warnings();
        if (c.warning.empty())
            EXPECT_TRUE(w.empty()) << w.front();
        else
            EXPECT_EQ(w, std::vector<std::string>{c.warning});
        // Shuts down and starts a new scene after each case, so that the next search for "Mover"
        // is for the object of its own load.
        Engine::Shutdown();
        SceneManager::CreateScene("Test");
    }
}

TEST_F(FieldRanges, TheClampedValueIsWhatTheComponentGetsAndTheRestOfTheFileStillLoads)
{
    // Good and bad values are mixed so that a clamp in one field can be seen not to disturb its
    // neighbours. The axis is zero on purpose: it must keep its default.
    RangeProbe* p = Load(R"("m_Speed": -3, "m_Size": [-1, 0.75], "m_Swings": [{"Damage": 500, "Cooldown": 2}], )"
                         R"("m_Count": 4, "m_Tint": [0.5, 2, 0.5, -1], "m_Axis": [0, 0, 0])");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_Speed, 0.f);
    EXPECT_EQ(p->m_Size, Vector2(0.f, 0.75f));
    ASSERT_EQ(p->m_Swings.size(), 1u);
    EXPECT_EQ(p->m_Swings[0].Damage, 100.f);
    EXPECT_EQ(p->m_Swings[0].Cooldown, 2.f) << "the record's other field is read as given";
    EXPECT_EQ(p->m_Count, 4);
    EXPECT_EQ(p->m_Tint, Color(0.5f, 1.f, 0.5f, 0.f));
    EXPECT_EQ(p->m_Axis, Vector3(0.f, 1.f, 0.f)) << "a zero direction keeps the value it had";
    // One each for m_Speed, m_Size.x, the swing's Damage and m_Axis, and two for m_Tint (g and a).
    EXPECT_EQ(Warnings().size(), 6u);
}

TEST_F(FieldRanges, TheReferenceDescribesTypeRangeUnitAndDefault)
{
    // The type is found by its bare name, the same one the scene text uses.
    const TypeInfo* t = TypeRegistry::Find("RangeProbe");
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->makeDefault);
    // Describe() reads the default values from this instance, so changing it further down changes
    // what counts as the default.
    auto defaults = t->makeDefault();
    const FieldDoc speed = t->FindField("m_Speed")->Describe(defaults.get());
    EXPECT_EQ(speed.type, "float");
    EXPECT_EQ(RangeText(speed.range, speed.unit), "0..20 m/s");
    EXPECT_EQ(speed.value, "2.5");
    EXPECT_TRUE(speed.defaultOutOfRange.empty());
    // The element type is named with its namespace.
    EXPECT_EQ(t->FindField("m_Swings")->Describe(defaults.get()).type, "list of RangeTesting::Swing");
    const FieldDoc free = t->FindField("m_Free")->Describe(defaults.get());
    // An unbounded field has no range set but still counts as rangeable, which tells a deliberate
    // choice from a type that cannot take a range.
    EXPECT_FALSE(free.range.set);
    EXPECT_EQ(free.unbounded, "anything goes");
    EXPECT_TRUE(free.rangeable);
    const FieldDoc axis = t->FindField("m_Axis")->Describe(defaults.get());
    // Length and range are kept apart, so a length bound does not show up as a range on the
    // components.
    EXPECT_TRUE(axis.length.set && !axis.range.set);
    EXPECT_EQ(axis.type, "Vector3");

    // A default outside its own range is what hh_fieldref refuses.
    static_cast<RangeProbe&>(*defaults).m_Count = 50;
    // The field is described again because the earlier docs were made before the default changed;
    // 50 lies outside 1..10.
    const FieldDoc count = t->FindField("m_Count")->Describe(defaults.get());
    ASSERT_EQ(count.defaultOutOfRange.size(), 1u);
    EXPECT_EQ(count.defaultOutOfRange[0].value, "50");
    // A zero vector is below the least length of 0.5, and the text names both the length and the
    // vector, as the loader's warning does.
    static_cast<RangeProbe&>(*defaults).m_Axis = Vector3(0.f);
    const FieldDoc zeroAxis = t->FindField("m_Axis")->Describe(defaults.get());
    ASSERT_EQ(zeroAxis.defaultOutOfRange.size(), 1u);
    EXPECT_EQ(zeroAxis.defaultOutOfRange[0].value, "length 0 of [0, 0, 0]");
}

TEST(ProgrammerErrors, AFailedAssertSaysHowToFixTheCall)
{
    // Whether a failed assert ends the process depends on the build, so each kind of build checks
    // its own half.
    if (AssertsAreFatal()) {
        // EXPECT_DEATH runs the statement in a child process and matches what it writes to stderr,
        // so the test itself goes on.
        EXPECT_DEATH(HH_ASSERT(1 + 1 == 3, "pass two numbers that add up"), "pass two numbers that add up");
        // A local TypeInfo takes the bad declarations, which keeps them out of the registered
        // RangeProbe.
        TypeInfo info;
        TypeBuilder<RangeProbe> b(info);
        EXPECT_DEATH(b.Field("m_Speed", &RangeProbe::m_Speed).Range(20, 0), "smaller bound first");
        EXPECT_DEATH(b.Field("m_Axis", &RangeProbe::m_Axis).Length(2, 1), "non-negative smaller bound first");
    } else {
        Log::BeginCapture();
        // The assert yields its condition's value, so a caller can branch on it when the process
        // goes on.
        const bool held = HH_ASSERT(1 + 1 == 3, "pass two numbers that add up");
        const auto log = Log::EndCapture();
        EXPECT_FALSE(held) << "the caller takes its fallback";
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].level, LogLevel::Error);
        EXPECT_NE(log[0].text.find("pass two numbers that add up"), std::string::npos);
    }
    // A condition that holds yields true in both kinds of build.
    EXPECT_TRUE(HH_ASSERT(2 + 2 == 4, "never shown"));
}

} // namespace
