#pragma once
// Small list and range checks.
#include <optional>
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

    // l1 < f < l2.
    static bool IsInRangeLimitsExcluded(float f, float l1, float l2) { return l1 < f && f < l2; }
    // l1 <= f <= l2.
    static bool IsInRangeLimitsIncluded(float f, float l1, float l2) { return l1 <= f && f <= l2; }
};

} // namespace Ordvane
