/*
 * Checks the small helpers for flag enums, index and range tests, list copies, the reorderable
 * list, cloning and scene names. The flag tests work on a local enum whose traits list its
 * declared values, which GetFlags walks to split a combined value. The list test is one running
 * sequence: each step relies on the contents left by the one before, so inserting or removing a
 * step changes the later expectations.
 */
#include "framework/utility/CloneableObject.h"
#include "framework/utility/EnumExtensions.h"
#include "framework/utility/Extensions.h"
#include "framework/utility/ReorderableArray.h"
#include "framework/utility/SceneField.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Ordvane;

namespace {
// Both is the union of Bolted and Chained (1 | 2 = 3), and bit 4 is left undeclared, so a sum such
// as 11 is a valid combination with no enumerator of its own.
enum class Lock : uint8_t { None = 0, Bolted = 1, Chained = 2, Both = 3, Jammed = 8 };
enum class Plain { A, B };
} // namespace

template <> struct Ordvane::EnumFlagTraits<Lock> {
    static constexpr bool isFlags = true;
    static constexpr std::array declared{Lock::None, Lock::Bolted, Lock::Chained, Lock::Both, Lock::Jammed};
};

TEST(EnumExtensions, FlagOperations)
{
    EnumExtensions::CheckIsEnum<Lock, true>();
    EnumExtensions::CheckIsEnum<Plain>();
    static_assert(EnumExtensions::HasFlag(Lock::Both, Lock::Chained));
    static_assert(!EnumExtensions::HasFlag(Lock::Bolted, Lock::Chained));
    // A plain mask test would say yes here, since 8 & 0 equals 0; HasFlag must treat the zero flag
    // as not held.
    static_assert(!EnumExtensions::HasFlag(Lock::Jammed, Lock::None));
    // 1 | 8 = 9 has no enumerator, hence the cast.
    EXPECT_EQ(EnumExtensions::SetFlags(Lock::Bolted, Lock::Jammed), static_cast<Lock>(9));
    // Passing false clears instead of sets: 3 without bit 1 leaves 2, Chained.
    EXPECT_EQ(EnumExtensions::SetFlags(Lock::Both, Lock::Bolted, false), Lock::Chained);
    EXPECT_EQ(EnumExtensions::SetFlags(Lock::None, Lock::Both, true), Lock::Both);
    // 11 is 1 + 2 + 8; taking away Both (3) leaves 8.
    EXPECT_EQ(EnumExtensions::ClearFlags(static_cast<Lock>(11), Lock::Both), Lock::Jammed);
    EXPECT_EQ(EnumExtensions::CombineFlags({Lock::Bolted, Lock::Jammed, Lock::Chained}), static_cast<Lock>(11));
    EXPECT_EQ(EnumExtensions::CombineFlags<Lock>({}), Lock::None);
}

TEST(EnumExtensions, GetFlagsListsSingleDeclaredFlagsInOrder)
{
    // None and the combined Both are skipped; order follows the declaration.
    auto set = EnumExtensions::GetFlags(static_cast<Lock>(11));
    EXPECT_EQ(set, (std::vector<Lock>{Lock::Bolted, Lock::Chained, Lock::Jammed}));
    EXPECT_TRUE(EnumExtensions::GetFlags(Lock::None).empty());
    // With an explicit list of candidates the result follows the caller's order, not the order of
    // declaration.
    EXPECT_EQ(EnumExtensions::GetFlags(Lock::Both, {Lock::Chained, Lock::Bolted}),
              (std::vector<Lock>{Lock::Chained, Lock::Bolted}));
}

TEST(Extensions, RangeAndIndexChecks)
{
    std::vector<int> three{1, 2, 3};
    EXPECT_TRUE(Extensions::IndexIsValid(three, 0));
    EXPECT_TRUE(Extensions::IndexIsValid(three, 2));
    EXPECT_FALSE(Extensions::IndexIsValid(three, 3));
    EXPECT_FALSE(Extensions::IndexIsValid(three, -1));
    EXPECT_FALSE(Extensions::IndexIsValid(std::vector<int>{}, 0));

    EXPECT_TRUE(Extensions::IsInRangeLimitsExcluded(0.5f, 0.f, 1.f));
    EXPECT_FALSE(Extensions::IsInRangeLimitsExcluded(1.f, 0.f, 1.f));
    EXPECT_TRUE(Extensions::IsInRangeLimitsIncluded(1.f, 0.f, 1.f));
    EXPECT_TRUE(Extensions::IsInRangeLimitsIncluded(0.f, 0.f, 1.f));
    EXPECT_FALSE(Extensions::IsInRangeLimitsIncluded(1.01f, 0.f, 1.f));
}

TEST(Extensions, CopyOther)
{
    std::vector<int> target{9};
    std::vector<int> source{1, 2};
    std::vector<int> empty;
    // The result comes from the source alone; the 9 in target does not appear in it. An empty
    // source and a null one both give no value.
    auto copy = Extensions::CopyOther(target, &source);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(*copy, source);
    source[0] = 5;
    EXPECT_EQ((*copy)[0], 1); // a copy, not a view
    EXPECT_FALSE(Extensions::CopyOther(target, &empty).has_value());
    EXPECT_FALSE(Extensions::CopyOther<int>(target, nullptr).has_value());
}

TEST(ReorderableArray, ListOperations)
{
    ReorderableArray<std::string> names(8);
    EXPECT_EQ(names.Count(), 0);
    EXPECT_GE(names.List().capacity(), 8u);
    names.Add("b");
    names.Insert(0, "a");
    // Index 2 equals the count here, so this insert appends. The next one, at the same index,
    // pushes "d" back to 3.
    names.Insert(2, "d");
    names.Insert(2, "c");
    EXPECT_EQ(names.ToArray(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(names.Length(), 4);
    EXPECT_EQ(names.IndexOf("c"), 2);
    EXPECT_EQ(names.IndexOf("z"), -1);
    EXPECT_TRUE(names.Contains("d"));
    EXPECT_FALSE(names.IsReadOnly());
    names[1] = "B";
    EXPECT_TRUE(names.Remove("a"));
    EXPECT_FALSE(names.Remove("a"));
    // With "a" gone the list is B, c, d, so index 2 is "d".
    names.RemoveAt(2);
    EXPECT_EQ(names.ToArray(), (std::vector<std::string>{"B", "c"}));

    std::vector<std::string> dest(4, "-");
    // CopyTo writes into existing slots from the offset on, so two names at offset 1 need at least
    // three slots; the others keep their "-".
    names.CopyTo(dest, 1);
    EXPECT_EQ(dest, (std::vector<std::string>{"-", "B", "c", "-"}));

    std::vector<std::string> clone = names.Clone();
    names.Clear();
    EXPECT_EQ(names.Count(), 0);
    EXPECT_EQ(clone.size(), 2u);

    BooleanList flags{true, false};
    flags[1] = true;
    std::string seen;
    for (bool f : flags)
        seen += f ? '1' : '0';
    EXPECT_EQ(seen, "11");
}

namespace {
// The struct passes itself as the template argument so that GetMemberwiseClone can hand back a
// Settings.
struct Settings : CloneableObject<Settings> {
    float speed = 1.f;
    std::shared_ptr<int> shared = std::make_shared<int>(3);
};
} // namespace

TEST(CloneableObject, CopyIsShallow)
{
    Settings a;
    a.speed = 4.f;
    Settings b = a.GetMemberwiseClone();
    b.speed = 2.f;
    EXPECT_EQ(a.speed, 4.f);
    // Compares the pointers, not the numbers: both copies own the same int, so a write through one
    // shows in the other.
    EXPECT_EQ(a.shared, b.shared);
}

TEST(SceneField, ReadsAsItsName)
{
    SceneField scene("InGame");
    const std::string& name = scene;
    std::string_view view = scene;
    EXPECT_EQ(name, "InGame");
    EXPECT_EQ(view, "InGame");
    EXPECT_EQ(SceneField().SceneName(), "");
}
