#pragma once
// Weighted random choice, drawn from the engine's shared generator.
#include <span>

namespace Ordvane {

class ProbabilityUtils {
public:
    // Index drawn with chance proportional to its weight. A weight of 0 (or below, which
    // counts as 0) is never drawn while any weight is positive; with every weight 0 the
    // result is 0. `probabilities` must not be empty (asserts; -1 in release builds).
    static int RandomChoiceFollowingDistribution(std::span<const float> probabilities);
};

} // namespace Ordvane
