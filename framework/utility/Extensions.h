#pragma once
// Small list and range checks.
#include "platform/scene/Transform.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Ordvane {

class Extensions {
public:
    // 0 <= index < list size.
    template <class T> static bool IndexIsValid(const std::vector<T>& list, int index)
    {
        return index >= 0 && static_cast<size_t>(index) < list.size();
    }

    // A new list holding the elements of `toCopy`, or nothing when `toCopy` is missing or empty.
    // `list` (the list about to be replaced) is not read.
    template <class T>
    static std::optional<std::vector<T>> CopyOther([[maybe_unused]] const std::vector<T>& list, const std::vector<T>* toCopy)
    {
        if (toCopy == nullptr || toCopy->empty())
            return std::nullopt;
        return *toCopy;
    }

    // First descendant named `childName` (a path "a/b" works as for Transform::Find), depth
    // first in child order; null when none.
    static Platform::Transform* FindDeepChild(const Platform::Transform* parent, std::string_view childName)
    {
        return parent ? parent->FindDeepChild(childName) : nullptr;
    }

    // l1 < f < l2.
    static bool IsInRangeLimitsExcluded(float f, float l1, float l2) { return l1 < f && f < l2; }
    // l1 <= f <= l2.
    static bool IsInRangeLimitsIncluded(float f, float l1, float l2) { return l1 <= f && f <= l2; }
};

} // namespace Ordvane
