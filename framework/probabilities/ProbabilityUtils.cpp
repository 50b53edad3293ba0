#include "framework/probabilities/ProbabilityUtils.h"

#include "platform/math/Random.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace Ordvane {

int ProbabilityUtils::RandomChoiceFollowingDistribution(std::span<const float> probabilities)
{
    assert(!probabilities.empty() && "RandomChoiceFollowingDistribution: pass at least one weight");
    if (probabilities.empty())
        return -1;

    // Running sums; entry i owns the draws in (sums[i-1], sums[i]].
    std::vector<float> sums(probabilities.size());
    float total = 0.f;
    for (size_t i = 0; i < probabilities.size(); ++i) {
        total += std::max(probabilities[i], 0.f);
        sums[i] = total;
    }
    float r = Platform::Random::Range(0.f, total);

    // First running sum >= r: an exact match gives its own index, else the first one above.
    auto index = static_cast<size_t>(std::lower_bound(sums.begin(), sums.end(), r) - sums.begin());
    index = std::min(index, sums.size() - 1);
    // A draw of exactly 0 matches the sums of leading zero weights: skip to the first entry
    // that carries weight, so a weight of 0 is never chosen.
    while (index + 1 < sums.size() && !(probabilities[index] > 0.f))
        ++index;
    if (!(probabilities[index] > 0.f))
        return 0; // no weight anywhere
    return static_cast<int>(index);
}

} // namespace Ordvane
