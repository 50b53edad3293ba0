/*
 * Checks the bounds, repeatability and exact output of the random generator. Random keeps one
 * state behind static calls, so tests that rely on particular samples seed it first, and each draw
 * moves the sequence on for the next. Bounds are asserted on every sample, while coverage is
 * judged over the whole run.
 */
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace Platform;

TEST(Random, IntegerRangeExcludesUpperEndAndCoversTheRest)
{
    Random::Seed(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    // Five values, -2 to 2. With 2000 draws, a missing one means a wrong range, not bad luck.
    EXPECT_EQ(seen.size(), 5u);
}

TEST(Random, IntegerRangeEmptyOrReversedGivesLowerBound)
{
    // An empty range has no valid result, so the lower bound comes back, also when the bounds are
    // reversed.
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(7, 2), 7);
    // The widest span must not overflow.
    for (int i = 0; i < 100; ++i)
        EXPECT_LT(Random::Range(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(Random, FloatRangeHitsBothEndsOfATinyRange)
{
    Random::Seed(2);
    const float lo = 1.f;
    // Leaves just three floats in the range, so both ends turn up quickly. Unlike the integer
    // overload, the upper end is included.
    const float hi = std::nextafter(std::nextafter(lo, 2.f), 2.f); // two steps above 1
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Range(lo, hi);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        sawLo |= v == lo;
        sawHi |= v == hi;
    }
    EXPECT_TRUE(sawLo);
    EXPECT_TRUE(sawHi);
}

TEST(Random, ValueStaysInUnitInterval)
{
    Random::Seed(3);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
}

TEST(Random, SameSeedSameSequence)
{
    // Mixes integer, float and vector draws, so the sequences match only if each kind takes the
    // same amount from the shared state.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-5.f, 5.f));
            Vector3 s = Random::insideUnitSphere();
            out.insert(out.end(), {s.x, s.y, s.z});
        }
        return out;
    };
    Random::Seed(12345);
    auto a = draw();
    Random::Seed(12345);
    auto b = draw();
    Random::Seed(54321);
    auto c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(Random, SeededOutputIsPinned)
{
    // Fixed output for a seed, bit for bit: a change here breaks stored replays and seeds that
    // content relies on, on every platform.
    Pcg32 g(42);
    EXPECT_EQ(g.Next(), 3270867926u);
    EXPECT_EQ(g.Next(), 1795671209u);
    EXPECT_EQ(g.Next(), 1924641435u);
    Random::Seed(7);
    // These draws continue one sequence: adding, removing or reordering a call shifts all the
    // values after it.
    EXPECT_EQ(Random::Range(0, 1000), 47);
    EXPECT_EQ(Random::Range(0, 1000), 492);
    EXPECT_EQ(Random::Range(0, 1000), 922);
    EXPECT_EQ(Random::Range(0, 1000), 712);
    // Nine significant digits identify a float exactly, so plain equality works here.
    EXPECT_EQ(Random::value(), 0.146496311f);
    EXPECT_EQ(Random::Range(-2.f, 3.f), 0.739725471f);
}

TEST(Random, GeometricSamplesHaveTheirShape)
{
    Random::Seed(4);
    for (int i = 0; i < 2000; ++i) {
        // The small margin allows for rounding in the length itself.
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.f + 1e-6f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.f, 1e-5f);
        ASSERT_NEAR(glm::length(Random::rotation()), 1.f, 1e-5f);
    }
}
