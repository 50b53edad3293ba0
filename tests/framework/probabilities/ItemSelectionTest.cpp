/*
 * Checks the ways of picking an entry from a list: in sequence, at random, and at random without
 * repeating the last pick. The caller owns both the list and the last index, and Select may change
 * them: it writes the picked index back and, when excluding the last pick, reorders the list. Both
 * must therefore be passed on together from one draw to the next.
 */
#include "framework/probabilities/ItemSelection.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

using Ordvane::ItemSelection;
using Method = ItemSelection::Method;

TEST(ItemSelection, SequenceWrapsFromAnyLast)
{
    // A valid index moves on by one and 2 wraps to 0, while indices further out of range give the
    // last entry, 2. INT_MAX is included because adding 1 to it would overflow an int.
    struct Case {
        int last;
        int expected;
    } cases[] = {{2, 0}, {-1, 0}, {0, 1}, {1, 2}, {7, 2}, {-5, 2}, {INT_MAX, 2}};
    for (const auto& c : cases) {
        std::vector<std::string> clips{"a", "b", "c"};
        int last = c.last;
        EXPECT_EQ(ItemSelection::Select(clips, last, Method::Sequence), clips[static_cast<size_t>(c.expected)])
            << "last " << c.last;
        EXPECT_EQ(last, c.expected) << "last " << c.last;
    }
}

TEST(ItemSelection, EmptyListGivesDefaultAndKeepsLast)
{
    std::vector<std::string> none;
    for (Method m : {Method::Random, Method::RandomExcludeLast, Method::Sequence}) {
        // Nothing can be picked, so the caller's index must survive unchanged.
        int last = 4;
        EXPECT_EQ(ItemSelection::Select(none, last, m), "");
        EXPECT_EQ(last, 4);
    }
}

TEST(ItemSelection, RandomExcludeLastMovesLastPickToFront)
{
    Platform::Random::Seed(11);
    for (int i = 0; i < 50; ++i) {
        std::vector<char> list{'A', 'B', 'C'};
        int last = 2;
        char picked = ItemSelection::Select(list, last, Method::RandomExcludeLast);
        // The last pick, C at index 2, swaps places with A. Drawing from indices 1 and 2 then
        // can't return it.
        EXPECT_EQ(list, (std::vector<char>{'C', 'B', 'A'}));
        EXPECT_NE(picked, 'C');
        EXPECT_TRUE(last == 1 || last == 2);
        EXPECT_EQ(list[static_cast<size_t>(last)], picked);
    }
}

TEST(ItemSelection, RandomExcludeLastNeverRepeatsAndReachesEveryEntry)
{
    Platform::Random::Seed(12);
    std::vector<int> list{1, 2, 3, 4};
    int last = 99; // any start value is clamped
    // Not a value in the list, so the first draw can't fail the repeat check.
    int previous = -1;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int picked = ItemSelection::Select(list, last, Method::RandomExcludeLast);
        ASSERT_NE(picked, previous) << "draw " << i;
        previous = picked;
        seen.insert(picked);
    }
    EXPECT_EQ(seen.size(), 4u);
}

TEST(ItemSelection, SingleEntryAndUnknownMethodGiveFirst)
{
    std::vector<int> one{9};
    int last = 5;
    // Excluding the last pick would leave nothing to draw from, so a single entry is allowed to
    // repeat.
    EXPECT_EQ(ItemSelection::Select(one, last, Method::RandomExcludeLast), 9);
    EXPECT_EQ(last, 0);
    std::vector<int> three{1, 2, 3};
    last = 1;
    // 17 is no listed method; the fallback is the first entry, and last is reset to match.
    EXPECT_EQ(ItemSelection::Select(three, last, static_cast<Method>(17)), 1);
    EXPECT_EQ(last, 0);
}

TEST(ItemSelection, RandomCoversTheWholeList)
{
    Platform::Random::Seed(13);
    std::vector<int> list{0, 1, 2, 3, 4};
    std::set<int> seen;
    int last = 0;
    for (int i = 0; i < 500; ++i) {
        int v = ItemSelection::Select(list, last, Method::Random);
        // Each value equals its own position, so this checks that last receives the picked index.
        EXPECT_EQ(v, last);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(list, (std::vector<int>{0, 1, 2, 3, 4})); // never reordered
}
