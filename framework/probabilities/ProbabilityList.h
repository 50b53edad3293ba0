#pragma once
// Items with integer weights, as loot tables and pickup lists store them.
#include "framework/probabilities/ProbabilityUtils.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace Ordvane {

template <class T> class ProbabilityList {
public:
    std::vector<T> m_Items;
    // Weight of each item, parallel to m_Items. A missing weight counts as 0; weights past the
    // last item are ignored.
    std::vector<int> m_Probabilities;

    int Count() const { return static_cast<int>(m_Items.size()); }

    // One item drawn by weight; nothing when the list is empty.
    std::optional<T> GetRandomItem() const
    {
        if (m_Items.empty())
            return std::nullopt;
        std::vector<float> weights = Weights(1.f);
        return m_Items[static_cast<size_t>(ProbabilityUtils::RandomChoiceFollowingDistribution(weights))];
    }

    // Up to `iterations` distinct entries drawn by weight, never more than half the list
    // (rounded down). Fills `items` and returns true; clears it and returns false when no item
    // can be drawn (fewer than 2 items, or `iterations` < 1).
    bool GetRandomItems(int iterations, std::vector<T>& items) const
    {
        items.clear();
        int k = std::min(Count() / 2, iterations);
        if (iterations < 0 || k < 1)
            return false;
        std::vector<T> pool = m_Items;
        std::vector<float> weights = Weights(0.01f);
        items.reserve(static_cast<size_t>(k));
        for (int i = 0; i < k; ++i) {
            auto index = static_cast<size_t>(ProbabilityUtils::RandomChoiceFollowingDistribution(weights));
            items.push_back(pool[index]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
            weights.erase(weights.begin() + static_cast<std::ptrdiff_t>(index));
        }
        return true;
    }

private:
    std::vector<float> Weights(float scale) const
    {
        std::vector<float> w(m_Items.size(), 0.f);
        for (size_t i = 0; i < w.size() && i < m_Probabilities.size(); ++i)
            w[i] = static_cast<float>(m_Probabilities[i]) * scale;
        return w;
    }
};

} // namespace Ordvane
