#pragma once
// Picks one entry of a list at random or in turn; every sound player chooses its clip here.
#include "platform/math/Random.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Ordvane {

class ItemSelection {
public:
    enum class Method : int32_t {
        Random = 0,
        RandomExcludeLast = 1, // never the same entry twice in a row (reorders the list)
        Sequence = 2,
    };

    // One element of `list`, with `last` (the index chosen last time, any value on first use)
    // updated to the index chosen. An empty list gives T{} and leaves `last` alone.
    // RandomExcludeLast swaps the previous pick to the front of `list` and draws from the rest,
    // so the list's order changes and `last` indexes the reordered list.
    template <class T> static T Select(std::vector<T>& list, int& last, Method method)
    {
        const int n = static_cast<int>(list.size());
        if (n == 0)
            return T{};
        int index = 0;
        if (method == Method::Sequence) {
            // 64-bit so a `last` of INT_MAX wraps instead of overflowing.
            int64_t next = (static_cast<int64_t>(last) + 1) % n;
            index = static_cast<int>(next < 0 ? next + n : next);
        } else if (method == Method::RandomExcludeLast && n > 1) {
            int previous = std::clamp(last, 0, n - 1);
            std::iter_swap(list.begin(), list.begin() + previous);
            index = Platform::Random::Range(1, n);
        } else if (method == Method::Random) {
            index = Platform::Random::Range(0, n);
        }
        last = index;
        return list[static_cast<size_t>(index)];
    }
};

} // namespace Ordvane
