/*
 * Checks keyframe curves from evaluation through key editing to loading from JSON. Plain
 * evaluation is compared with values worked out by hand; it then serves as the reference for
 * evaluation with a cursor, which must agree with it bit for bit. The JSON tests look at the curve
 * and the error string together, since a load reports through both. The tests share no curves or
 * other state, so their order does not matter.
 */
#include "platform/math/AnimationCurve.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using Platform::AnimationCurve;
using Platform::Keyframe;

namespace {
// As a key's outgoing tangent, infinity makes the segment hold its left value until the next key.
constexpr float kInf = std::numeric_limits<float>::infinity();
// The cubic between 0 and 1 with zero slope at both ends, which flat tangents must reproduce.
// Smoothstep(0.25) = 0.0625 * 2.5 = 0.15625.
float Smoothstep(float s) { return s * s * (3.f - 2.f * s); }
} // namespace

TEST(AnimationCurve, EvaluateTable)
{
    const AnimationCurve linear = AnimationCurve::Linear(1.f, 10.f, 3.f, 20.f);
    // Spans 2 units of time, so t = 0.5 is a quarter of the way: 4 * 0.15625 = 0.625.
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 2.f, 4.f);
    const AnimationCurve step({{0.f, 1.f, 0.f, kInf}, {1.f, 5.f, 0.f, 0.f}});
    struct Case {
        const char* name;
        const AnimationCurve& curve;
        float t;
        float expected;
    } cases[] = {
        {"before first key", linear, -100.f, 10.f},
        {"at first key", linear, 1.f, 10.f},
        {"linear midpoint", linear, 2.f, 15.f},
        {"linear quarter", linear, 1.5f, 12.5f},
        {"at last key", linear, 3.f, 20.f},
        {"after last key", linear, 50.f, 20.f},
        {"flat tangents quarter", ease, 0.5f, 4.f * Smoothstep(0.25f)},
        {"flat tangents midpoint", ease, 1.f, 2.f},
        {"flat tangents three quarters", ease, 1.5f, 4.f * Smoothstep(0.75f)},
        {"step holds left value", step, 0.999f, 1.f},
        {"step reaches right key", step, 1.f, 5.f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5f) << c.name;
}

// A cursor only saves the search: every walk through the keys, forward, back, wrapping or
// jumping, from any starting cursor, gives the very bits the search gives.
TEST(AnimationCurve, CursorGivesTheSearchsValueOnEveryWalk)
{
    // Uneven spacing, an infinite tangent and two keys at time 0.5 give the cursor and the search
    // the most chances to pick different segments.
    const AnimationCurve curve({{0.f, 1.f, 0.f, 2.f}, {0.25f, 3.f, -1.f, -1.f}, {0.5f, 2.f, 4.f, kInf},
                                {0.5f, 6.f, 0.f, 0.f}, {0.9f, -2.f, 1.f, 3.f}, {1.f, 0.f, 0.f, 0.f}});
    struct Walk {
        const char* name;
        uint32_t cursor;
        float from, step;
        int steps;
    } walks[] = {
        {"forward in frames", 0, -0.1f, 1.f / 60.f, 80},
        {"backward", 3, 1.1f, -1.f / 60.f, 80},
        {"looping forward", 0, 0.f, 0.37f, 40},
        {"jumps from a cursor past the end", 1000, 0.05f, 0.29f, 20},
        {"lands on keys exactly", 0, 0.f, 0.125f, 9},
        {"from the largest cursor", 0xffffffffu, 0.3f, 0.05f, 12},
    };
    for (const Walk& w : walks) {
        // Lives outside the inner loop, so each call starts from whatever the previous one left in
        // it.
        uint32_t cursor = w.cursor;
        for (int i = 0; i < w.steps; ++i) {
            // Wrapping at 1.2 samples past the last key before jumping back. fmod keeps the sign,
            // so the backward walk also runs below zero.
            const float t = std::fmod(w.from + w.step * static_cast<float>(i), 1.2f);
            const float searched = curve.Evaluate(t);
            const float remembered = curve.Evaluate(t, cursor);
            // Compares bytes because == would accept 0 and -0 as equal.
            EXPECT_EQ(std::memcmp(&searched, &remembered, sizeof(float)), 0) << w.name << " at t=" << t;
        }
    }
    uint32_t cursor = 2;
    // NaN yields the first key's value, even with the cursor further along.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN(), cursor), 1.f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f, cursor), 0.f);
}

TEST(AnimationCurve, EmptyAndSingleKey)
{
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.f);
    // With no second key there is no segment, so the tangents of 1 must have no effect.
    AnimationCurve one({{2.f, 7.f, 1.f, 1.f}});
    EXPECT_EQ(one.Evaluate(-1.f), 7.f);
    EXPECT_EQ(one.Evaluate(2.f), 7.f);
    EXPECT_EQ(one.Evaluate(9.f), 7.f);
    EXPECT_EQ(AnimationCurve::Constant(0.f, 1.f, 3.f).Evaluate(0.4f), 3.f);
}

TEST(AnimationCurve, TangentsScaleWithTheKeyInterval)
{
    // Slope 1 over an interval of 10 must stay a straight line, not bulge.
    AnimationCurve c({{0.f, 0.f, 1.f, 1.f}, {10.f, 10.f, 1.f, 1.f}});
    // If the tangents were not multiplied by the interval, t = 2.5 would give about 1.66. The
    // midpoint alone would not show it, because equal tangents cancel there.
    for (float t : {1.f, 2.5f, 5.f, 9.f})
        EXPECT_NEAR(c.Evaluate(t), t, 1e-4f);
}

TEST(AnimationCurve, KeysStaySortedAndDuplicatesAreRefused)
{
    AnimationCurve c({{2.f, 2.f}, {0.f, 0.f}});
    // Returns the index where the key landed: 1, between times 0 and 2.
    EXPECT_EQ(c.AddKey(1.f, 1.f), 1);
    EXPECT_EQ(c.AddKey(1.f, 9.f), -1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, 0.f);
    EXPECT_EQ(c[1].time, 1.f);
    EXPECT_EQ(c[2].time, 2.f);
    // An index out of range is ignored, so only the next call removes a key.
    c.RemoveKey(7);
    c.RemoveKey(0);
    EXPECT_EQ(c.length(), 2);
    EXPECT_EQ(c[0].time, 1.f);
}

TEST(AnimationCurve, FromJsonForms)
{
    // Starts non-empty to show that a successful load clears the old message.
    std::string error = "stale";
    // Two-value keys take the neighbour slopes: this is a polyline through the points.
    auto poly = AnimationCurve::FromJson(nlohmann::json::parse("[[0,0],[1,2],[3,0]]"), error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(poly.length(), 3);
    EXPECT_NEAR(poly.Evaluate(0.5f), 1.f, 1e-5f);
    EXPECT_NEAR(poly.Evaluate(2.f), 1.f, 1e-5f);
    // Slope from the left neighbour is (2 - 0) / (1 - 0) = 2, to the right one (0 - 2) / (3 - 1) =
    // -1.
    EXPECT_EQ(poly[1].inTangent, 2.f);
    EXPECT_EQ(poly[1].outTangent, -1.f);

    auto full = AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys":[[1,1,0,0],[0,0,0,0]]})"), error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(full.length(), 2);
    EXPECT_EQ(full[0].time, 0.f); // sorted on load
    EXPECT_NEAR(full.Evaluate(0.25f), Smoothstep(0.25f), 1e-5f);

    // JSON has no literal for infinity, so the tangent is spelled as a string.
    auto step = AnimationCurve::FromJson(nlohmann::json::parse(R"([[0,1,0,"inf"],[1,3,0,0]])"), error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(step.Evaluate(0.5f), 1.f);
}

TEST(AnimationCurve, FromJsonRejectsBadData)
{
    // Every entry is well-formed JSON, so the refusal must come from FromJson and not the parser.
    // 1e300 fits a double but not a float.
    const char* bad[] = {
        R"("curve")",
        R"({"points":[]})",
        R"([[0]])",
        R"([[0,1,2]])",
        R"([[0,"a"]])",
        R"([[0,1,"x",0]])",
        R"([[0,1],[0,2]])",
        R"([[1e300,1]])",
        R"([5])",
    };
    for (const char* text : bad) {
        std::string error;
        auto c = AnimationCurve::FromJson(nlohmann::json::parse(text), error);
        EXPECT_NE(error, "") << text;
        // A refused load gives an empty curve, not the keys read before the bad one.
        EXPECT_EQ(c.length(), 0) << text;
    }
}
