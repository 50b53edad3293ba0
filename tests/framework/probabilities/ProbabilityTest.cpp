/*
 * Checks weighted random choice, first as a plain function that turns weights into an index, then
 * as a list that pairs items with weights. The draw is seeded before each group of checks, so
 * results are repeatable, and two special seeds force the extreme draws where a zero weight could
 * slip through. Drawing several items fills a caller's vector and reports by its return value
 * whether anything was drawn.
 */
#include "framework/probabilities/ProbabilityList.h"
#include "framework/probabilities/ProbabilityUtils.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Ordvane::ProbabilityList;
using Ordvane::ProbabilityUtils;

namespace {
// Seeds whose first draw from value() is exactly 0 and exactly 1 (the ends of a weighted draw).
constexpr uint64_t kSeedFirstDrawZero = 10483741;
constexpr uint64_t kSeedFirstDrawOne = 6789416;

// Takes the weights by value so that tests can pass a braced list.
int Draw(std::vector<float> weights) { return ProbabilityUtils::RandomChoiceFollowingDistribution(weights); }
} // namespace

TEST(ProbabilityUtils, SeedsReachTheEndsOfTheDraw)
{
    // The end cases below rest on these seeds. If the generator's sequence changed, they would
    // still pass without reaching the ends, so the seeds are checked on their own.
    Platform::Random::Seed(kSeedFirstDrawZero);
    EXPECT_EQ(Platform::Random::value(), 0.f);
    Platform::Random::Seed(kSeedFirstDrawOne);
    EXPECT_EQ(Platform::Random::value(), 1.f);
}

TEST(ProbabilityUtils, ZeroWeightsAreNeverDrawnEvenAtTheEnds)
{
    // Weights 0, 5, 0 have running sums 0, 5, 5: a draw of 0 equals the first sum and a full draw
    // equals both later ones, yet only index 1 may come out.
    struct Case {
        std::vector<float> weights;
        uint64_t seed;
        int expected;
    } cases[] = {
        {{0, 0, 5}, kSeedFirstDrawZero, 2}, // a draw of 0 matches the leading zero sums
        {{0, 0, 5}, kSeedFirstDrawOne, 2},
        {{0, 5, 0}, kSeedFirstDrawZero, 1},
        {{0, 5, 0}, kSeedFirstDrawOne, 1},  // the trailing zero shares the last sum
        {{5, 0, 0}, kSeedFirstDrawOne, 0},
        {{-3, 2}, kSeedFirstDrawZero, 1},   // below 0 counts as 0
        {{0, 0}, kSeedFirstDrawZero, 0},    // nothing weighs: first entry
        {{4}, kSeedFirstDrawOne, 0},
    };
    for (const auto& c : cases) {
        Platform::Random::Seed(c.seed);
        EXPECT_EQ(Draw(c.weights), c.expected) << "seed " << c.seed << " first weight " << c.weights[0];
    }
    Platform::Random::Seed(21);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Draw({0, 0, 5}), 2);
}

TEST(ProbabilityUtils, DrawsFollowTheWeights)
{
    Platform::Random::Seed(22);
    int counts[3] = {};
    for (int i = 0; i < 20000; ++i)
        ++counts[Draw({1, 0, 3})];
    EXPECT_EQ(counts[1], 0);
    // The weights add up to 4, so index 0 should get 1/4 of the draws and index 2 should get 3/4.
    // Over 20000 draws the random spread is near 0.003, well inside 0.02.
    EXPECT_NEAR(counts[0] / 20000.0, 0.25, 0.02);
    EXPECT_NEAR(counts[2] / 20000.0, 0.75, 0.02);
}

TEST(ProbabilityList, GetRandomItem)
{
    ProbabilityList<std::string> empty;
    EXPECT_FALSE(empty.GetRandomItem().has_value());

    ProbabilityList<std::string> list;
    list.m_Items = {"key", "coin", "note"};
    list.m_Probabilities = {0, 10}; // "note" has no weight listed: never drawn
    EXPECT_EQ(list.Count(), 3);
    Platform::Random::Seed(23);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(list.GetRandomItem(), "coin");
}

TEST(ProbabilityList, GetRandomItemsDrawsAtMostHalfAndNeverTwice)
{
    ProbabilityList<int> five;
    five.m_Items = {1, 2, 3, 4, 5};
    five.m_Probabilities = {10, 10, 10, 10, 10};
    Platform::Random::Seed(24);
    for (int i = 0; i < 100; ++i) {
        // The old content must be gone afterwards: five items allow two draws, half rounded down,
        // and a leftover 99 would make the size 3.
        std::vector<int> out{99};
        ASSERT_TRUE(five.GetRandomItems(5, out));
        ASSERT_EQ(out.size(), 2u);
        EXPECT_NE(out[0], out[1]);
    }

    // Only two entries weigh anything: those two, in either order, every time.
    ProbabilityList<int> weighted;
    weighted.m_Items = {1, 2, 3, 4};
    weighted.m_Probabilities = {0, 0, 50, 50};
    for (int i = 0; i < 100; ++i) {
        std::vector<int> out;
        ASSERT_TRUE(weighted.GetRandomItems(2, out));
        EXPECT_EQ(std::set<int>(out.begin(), out.end()), (std::set<int>{3, 4}));
    }

    ProbabilityList<int> one;
    one.m_Items = {7};
    one.m_Probabilities = {1};
    std::vector<int> out{1, 2};
    // Half of one item rounds down to 0, so nothing is drawn; the call returns false and still
    // clears the vector.
    EXPECT_FALSE(one.GetRandomItems(5, out));
    EXPECT_TRUE(out.empty());
    out = {1};
    // Negative and zero counts are refused in the same way, even though this list could supply
    // items.
    EXPECT_FALSE(five.GetRandomItems(-1, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(five.GetRandomItems(0, out));
}
