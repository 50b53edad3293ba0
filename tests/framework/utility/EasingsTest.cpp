/*
 * Checks the easing curves and the two ways of running them over time. The curve tests call
 * Interpolate with a progress from 0 to 1, first for properties shared by the functions and then
 * for exact values at one half. The timed overload moves a time held by the caller, while Easer
 * keeps its own time and last value. Both timed forms work on normalised time, so a step adds the
 * elapsed time divided by the duration.
 */
#include "framework/utility/Easer.h"
#include "framework/utility/Easings.h"

#include <gtest/gtest.h>

#include <cmath>

using Ordvane::Easer;
using Ordvane::Easings;
using Function = Easings::Function;

namespace {
float Ease(int f, float p) { return Easings::Interpolate(p, static_cast<Function>(f)); }
} // namespace

TEST(Easings, EveryFunctionMapsZeroToZeroAndOneToOne)
{
    for (int f = 0; f < Easings::FunctionCount; ++f) {
        EXPECT_NEAR(Ease(f, 0.f), 0.f, 1e-3f) << "function " << f;
        EXPECT_NEAR(Ease(f, 1.f), 1.f, 1e-3f) << "function " << f;
    }
}

TEST(Easings, FamiliesAreMirrorsOfTheirEaseIn)
{
    // For each family after Linear (In, Out, InOut): Out mirrors In, and InOut is In on the
    // first half and Out on the second, each squeezed to half the range.
    for (int in = 1; in < Easings::FunctionCount; in += 3) {
        // The enum order matters: Linear is 0, then each family takes three values in a row, so a
        // function added out of that pattern breaks this pairing.
        int out = in + 1, inOut = in + 2;
        for (float p = 0.05f; p < 1.f; p += 0.05f) {
            EXPECT_NEAR(Ease(in, p), 1.f - Ease(out, 1.f - p), 1e-4f) << "family " << in << " p " << p;
            // For the quadratic family, p = 0.25 gives 0.5 * 0.25 = 0.125, and p = 0.75 gives 0.5
            // + 0.5 * 0.75 = 0.875.
            float expected = p < 0.5f ? 0.5f * Ease(in, 2.f * p) : 0.5f + 0.5f * Ease(out, 2.f * p - 1.f);
            EXPECT_NEAR(Ease(inOut, p), expected, 1e-4f) << "family " << in << " p " << p;
        }
    }
}

// Elastic and Back are below zero at this point, so callers cannot rely on an eased value staying
// within 0 to 1.
TEST(Easings, EaseInValuesAtHalf)
{
    const float root2 = std::sqrt(2.f) / 2.f;
    struct Case {
        Function f;
        float expected;
    } cases[] = {
        {Function::Linear, 0.5f},
        {Function::QuadraticEaseIn, 0.25f},
        {Function::CubicEaseIn, 0.125f},
        {Function::QuarticEaseIn, 0.0625f},
        {Function::QuinticEaseIn, 0.03125f},
        {Function::SineEaseIn, 1.f - root2},
        {Function::CircularEaseIn, 1.f - std::sqrt(0.75f)},
        {Function::ExponentialEaseIn, 1.f / 32.f},
        {Function::ElasticEaseIn, -root2 / 32.f}, // sin(13 pi / 4) * 2^-5
        {Function::BackEaseIn, -0.375f},
        {Function::BounceEaseIn, 0.28125f}, // 1 - (363/40 * 0.25 - 99/10 * 0.5 + 17/5)
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Easings::Interpolate(0.5f, c.f), c.expected, 1e-5f) << static_cast<int>(c.f);
    EXPECT_EQ(Easings::Interpolate(0.3f, static_cast<Function>(99)), 0.3f); // unknown: linear
}

TEST(Easings, InterpolateAdvancesAClampedTime)
{
    float t = 0.f;
    // The time goes from 0 to 0.5 / 2 = 0.25, and the curve then squares it to 0.0625.
    EXPECT_NEAR(Easings::Interpolate(t, 2.f, 0.5f, false, Function::QuadraticEaseIn), 0.0625f, 1e-6f);
    EXPECT_FLOAT_EQ(t, 0.25f);
    Easings::Interpolate(t, 2.f, 10.f, false, Function::Linear);
    EXPECT_EQ(t, 1.f);
    // With true the time runs backwards: 1 - 1 / 2 = 0.5.
    Easings::Interpolate(t, 2.f, 1.f, true, Function::Linear);
    EXPECT_FLOAT_EQ(t, 0.5f);
    Easings::Interpolate(t, 2.f, 10.f, true, Function::Linear);
    EXPECT_EQ(t, 0.f);
    // No duration: straight to the end, never NaN.
    EXPECT_EQ(Easings::Interpolate(t, 0.f, 0.f, false, Function::Linear), 1.f);
    EXPECT_EQ(Easings::Interpolate(t, 0.f, 0.f, true, Function::Linear), 0.f);
}

TEST(Easer, AdvancesByDurationAndClamps)
{
    Easer e(Function::QuadraticEaseIn, 2.f);
    EXPECT_EQ(e.Duration(), 2.f);
    // One second of two puts the time at 0.5, which squares to 0.25. The next update would reach 3
    // and is held at 1.
    EXPECT_NEAR(e.Update(1.f), 0.25f, 1e-6f);
    EXPECT_FLOAT_EQ(e.Time(), 0.5f);
    EXPECT_EQ(e.Update(5.f), 1.f);
    EXPECT_EQ(e.InterpolatedValue, 1.f);
    e.Reset();
    EXPECT_EQ(e.InterpolatedValue, 0.f);
    EXPECT_EQ(e.Time(), 0.f);
    e.SetDuration(4.f);
    // Reset put the time back to 0, so the new duration gives 1 / 4, squared 0.0625.
    EXPECT_NEAR(e.Update(1.f), 0.0625f, 1e-6f);
}

TEST(Easer, NoDurationCompletesAtOnce)
{
    // A negative duration counts as none. A dt of 0 matters because 0 / 0 would otherwise give
    // NaN.
    for (float duration : {0.f, -1.f}) {
        Easer e(Function::CubicEaseInOut, duration);
        for (float dt : {0.f, 0.016f}) {
            float v = e.Update(dt);
            EXPECT_EQ(v, 1.f) << "duration " << duration << " dt " << dt;
            EXPECT_EQ(e.Time(), 1.f);
        }
    }
    Easer later(Function::Linear, 1.f);
    later.SetDuration(0.f);
    EXPECT_EQ(later.Update(0.f), 1.f);
}
