/*
 * Maps a progress value to an eased one, and finds a curve by its name. Evaluation clamps the
 * input, then picks a formula; the power and bounce families share small helpers, with the "in"
 * and "in-out" bounces derived from the "out" one. Results may leave the range 0 to 1 for the back
 * and elastic curves.
 */
#include "platform/tweening/Ease.h"

#include <array>
#include <cmath>

namespace Platform {

namespace {
constexpr float Pi = 3.14159265358979f;

// Four parabolas of equal curvature, each shifted to its own centre and raised so that neighbours
// meet at 1. For t = 0.5 the second applies: t becomes about -0.045, giving 0.015625 + 0.75 =
// 0.765625.
float OutBounce(float t)
{
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InPow(float t, float p) { return std::pow(t, p); }
float OutPow(float t, float p) { return 1.f - std::pow(1.f - t, p); }
// The second half is the first rotated about (0.5, 0.5). With p = 2, t = 0.25 gives 0.125 and t =
// 0.75 gives 0.875.
float InOutPow(float t, float p)
{
    return t < 0.5f ? 0.5f * std::pow(2.f * t, p) : 1.f - 0.5f * std::pow(2.f * (1.f - t), p);
}
// Overshoot of the back curves (about 10 %).
constexpr float BackS = 1.70158f;

// FromName() casts an index in this list to Ease, so the order must match the enumerators exactly.
constexpr std::array kNames{
    "Linear", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint", "InSine", "OutSine", "InOutSine",
    "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack",
    "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce",
    "Spring", "Punch"};
} // namespace

float Easing::Evaluate(Ease ease, float t)
{
    // Keeps the square roots and powers below within their domain. NaN fails both comparisons and
    // passes through.
    t = t < 0.f ? 0.f : (t > 1.f ? 1.f : t);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    case Ease::InSine: return 1.f - std::cos(t * Pi * 0.5f);
    case Ease::OutSine: return std::sin(t * Pi * 0.5f);
    case Ease::InOutSine: return 0.5f * (1.f - std::cos(Pi * t));
    // The formula alone gives 2^-10, about 0.001, at t = 0; the explicit 0 makes the start exact.
    // OutExpo does the same at its end.
    case Ease::InExpo: return t <= 0.f ? 0.f : std::pow(2.f, 10.f * (t - 1.f));
    case Ease::OutExpo: return t >= 1.f ? 1.f : 1.f - std::pow(2.f, -10.f * t);
    case Ease::InOutExpo:
        if (t <= 0.f || t >= 1.f) return t;
        return t < 0.5f ? 0.5f * std::pow(2.f, 20.f * t - 10.f) : 1.f - 0.5f * std::pow(2.f, -20.f * t + 10.f);
    case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
        return t < 0.5f ? 0.5f * (1.f - std::sqrt(1.f - 4.f * t * t))
                        : 0.5f * (std::sqrt(1.f - (2.f * t - 2.f) * (2.f * t - 2.f)) + 1.f);
    case Ease::InBack: return t * t * ((BackS + 1.f) * t - BackS);
    case Ease::OutBack: { float u = t - 1.f; return 1.f + u * u * ((BackS + 1.f) * u + BackS); }
    case Ease::InOutBack: {
        // Each half is scaled to half height, so the larger factor keeps the overshoot near 0.1.
        const float s = BackS * 1.525f;
        if (t < 0.5f) { float u = 2.f * t; return 0.5f * (u * u * ((s + 1.f) * u - s)); }
        float u = 2.f * t - 2.f;
        return 0.5f * (u * u * ((s + 1.f) * u + s) + 2.f);
    }
    case Ease::InElastic:
        // The sine term does not vanish at t = 0 (about -0.0005), so both ends are returned
        // exactly.
        if (t <= 0.f || t >= 1.f) return t;
        return -std::pow(2.f, 10.f * (t - 1.f)) * std::sin((t - 1.075f) * 2.f * Pi / 0.3f);
    case Ease::OutElastic:
        if (t <= 0.f || t >= 1.f) return t;
        return std::pow(2.f, -10.f * t) * std::sin((t - 0.075f) * 2.f * Pi / 0.3f) + 1.f;
    case Ease::InOutElastic:
        if (t <= 0.f || t >= 1.f) return t;
        if (t < 0.5f) return -0.5f * std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * 2.f * Pi / 4.5f);
        return 0.5f * std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * 2.f * Pi / 4.5f) + 1.f;
    case Ease::InBounce: return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs the bounce at double speed and half height: t = 0.25 gives 0.5 * (1 -
    // 0.765625), about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1.f - OutBounce(1.f - 2.f * t)) : 0.5f * OutBounce(2.f * t - 1.f) + 0.5f;
    case Ease::Spring:
        // Oscillation of rising frequency under an envelope that closes at t = 1.
        return 1.f - std::cos(t * Pi * (0.5f + 2.5f * t * t)) * std::pow(1.f - t, 2.2f);
    // Starts and ends at 0, unlike the other curves, which end at 1.
    case Ease::Punch:
        // Four half-waves decaying linearly to rest.
        return std::sin(t * Pi * 4.f) * (1.f - t);
    }
    // Reached only by a value outside the cases above, which then behaves as linear.
    return t;
}

bool Easing::FromName(std::string_view name, Ease& out)
{
    // The match is exact and case-sensitive: "InCubic" is found at index 4. `out` is unchanged
    // when nothing matches.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    return false;
}

} // namespace Platform
