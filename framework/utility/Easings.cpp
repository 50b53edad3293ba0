/*
 * Maps linear progress to eased progress with pure functions that keep no state. The timed
 * Interpolate advances the caller's own time variable, then hands it to the switch-based overload,
 * which picks the curve. Ease-in curves start slowly, ease-out curves mirror them, and in-out
 * curves join a half-size copy of each at p = 0.5, where both halves must give 0.5 or the motion
 * would jump.
 */
#include "framework/utility/Easings.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

float Easings::Interpolate(float p, Function function)
{
    switch (function) {
    case Function::Linear: return Linear(p);
    case Function::QuadraticEaseIn: return QuadraticEaseIn(p);
    case Function::QuadraticEaseOut: return QuadraticEaseOut(p);
    case Function::QuadraticEaseInOut: return QuadraticEaseInOut(p);
    case Function::CubicEaseIn: return CubicEaseIn(p);
    case Function::CubicEaseOut: return CubicEaseOut(p);
    case Function::CubicEaseInOut: return CubicEaseInOut(p);
    case Function::QuarticEaseIn: return QuarticEaseIn(p);
    case Function::QuarticEaseOut: return QuarticEaseOut(p);
    case Function::QuarticEaseInOut: return QuarticEaseInOut(p);
    case Function::QuinticEaseIn: return QuinticEaseIn(p);
    case Function::QuinticEaseOut: return QuinticEaseOut(p);
    case Function::QuinticEaseInOut: return QuinticEaseInOut(p);
    case Function::SineEaseIn: return SineEaseIn(p);
    case Function::SineEaseOut: return SineEaseOut(p);
    case Function::SineEaseInOut: return SineEaseInOut(p);
    case Function::CircularEaseIn: return CircularEaseIn(p);
    case Function::CircularEaseOut: return CircularEaseOut(p);
    case Function::CircularEaseInOut: return CircularEaseInOut(p);
    case Function::ExponentialEaseIn: return ExponentialEaseIn(p);
    case Function::ExponentialEaseOut: return ExponentialEaseOut(p);
    case Function::ExponentialEaseInOut: return ExponentialEaseInOut(p);
    case Function::ElasticEaseIn: return ElasticEaseIn(p);
    case Function::ElasticEaseOut: return ElasticEaseOut(p);
    case Function::ElasticEaseInOut: return ElasticEaseInOut(p);
    case Function::BackEaseIn: return BackEaseIn(p);
    case Function::BackEaseOut: return BackEaseOut(p);
    case Function::BackEaseInOut: return BackEaseInOut(p);
    case Function::BounceEaseIn: return BounceEaseIn(p);
    case Function::BounceEaseOut: return BounceEaseOut(p);
    case Function::BounceEaseInOut: return BounceEaseInOut(p);
    }
    // Reached when the number matches no enumerator, for example 31 or -1 read from data.
    return Linear(p);
}

float Easings::Interpolate(float& currentTime, float duration, float deltaTime, bool reverse, Function function)
{
    // Written as a negated comparison so a NaN duration also takes this branch instead of spoiling
    // currentTime.
    if (!(duration > 0.f)) {
        currentTime = reverse ? 0.f : 1.f;
    } else {
        float step = deltaTime / duration;
        // With currentTime 0.9, duration 0.5 and deltaTime 0.1 the step is 0.2: forwards gives
        // 1.1, clamped to 1, and reverse gives 0.7.
        currentTime = std::clamp(currentTime + (reverse ? -step : step), 0.f, 1.f);
    }
    return Interpolate(currentTime, function);
}

float Easings::Linear(float p) { return p; }

float Easings::QuadraticEaseIn(float p) { return p * p; }
float Easings::QuadraticEaseOut(float p) { return -(p * (p - 2.f)); }
float Easings::QuadraticEaseInOut(float p)
{
    // At p = 0.5 the second parabola gives -0.5 + 2 - 1 = 0.5, the same as the first.
    return p < 0.5f ? 2.f * p * p : -2.f * p * p + 4.f * p - 1.f;
}

float Easings::CubicEaseIn(float p) { return p * p * p; }
float Easings::CubicEaseOut(float p)
{
    // f runs from -1 to 0, so its cube plus 1 runs from 0 to 1; p = 0.5 gives -0.125 + 1 = 0.875.
    float f = p - 1.f;
    return f * f * f + 1.f;
}
float Easings::CubicEaseInOut(float p)
{
    if (p < 0.5f)
        return 4.f * p * p * p;
    // Rescales the second half so f again runs from -1 to 0; p = 0.75 gives f = -0.5 and a result
    // of 0.9375.
    float f = 2.f * p - 2.f;
    return 0.5f * f * f * f + 1.f;
}

float Easings::QuarticEaseIn(float p) { return p * p * p * p; }
float Easings::QuarticEaseOut(float p)
{
    float f = p - 1.f;
    // The factor (1 - p) is -f, which makes the product -f^4. A plain even power would be positive
    // and push the result above 1.
    return f * f * f * (1.f - p) + 1.f;
}
float Easings::QuarticEaseInOut(float p)
{
    if (p < 0.5f)
        return 8.f * p * p * p * p;
    float f = p - 1.f;
    return -8.f * f * f * f * f + 1.f;
}

float Easings::QuinticEaseIn(float p) { return p * p * p * p * p; }
float Easings::QuinticEaseOut(float p)
{
    float f = p - 1.f;
    return f * f * f * f * f + 1.f;
}
float Easings::QuinticEaseInOut(float p)
{
    if (p < 0.5f)
        return 16.f * p * p * p * p * p;
    float f = 2.f * p - 2.f;
    return 0.5f * f * f * f * f * f + 1.f;
}

float Easings::SineEaseIn(float p) { return std::sin((p - 1.f) * HALFPI) + 1.f; }
float Easings::SineEaseOut(float p) { return std::sin(p * HALFPI); }
float Easings::SineEaseInOut(float p) { return 0.5f * (1.f - std::cos(p * PI)); }

// The max keeps the root real when p lies slightly outside 0..1: p = 1.1 would otherwise take the
// root of -0.21 and return NaN.
float Easings::CircularEaseIn(float p) { return 1.f - std::sqrt(std::max(1.f - p * p, 0.f)); }
float Easings::CircularEaseOut(float p) { return std::sqrt(std::max((2.f - p) * p, 0.f)); }
float Easings::CircularEaseInOut(float p)
{
    if (p < 0.5f)
        return 0.5f * (1.f - std::sqrt(std::max(1.f - 4.f * p * p, 0.f)));
    // The product under the root is 0 at p = 0.5 and 1 at p = 1, so the result climbs from 0.5 to
    // 1.
    return 0.5f * (std::sqrt(std::max(-(2.f * p - 3.f) * (2.f * p - 1.f), 0.f)) + 1.f);
}

// The power alone gives 2^-10, about 0.001, at p = 0, so that end is returned exactly.
float Easings::ExponentialEaseIn(float p) { return p == 0.f ? p : std::pow(2.f, 10.f * (p - 1.f)); }
float Easings::ExponentialEaseOut(float p) { return p == 1.f ? p : 1.f - std::pow(2.f, -10.f * p); }
float Easings::ExponentialEaseInOut(float p)
{
    // Both ends are special here, since the formulas miss 0 and 1 by about 0.0005.
    if (p == 0.f || p == 1.f)
        return p;
    if (p < 0.5f)
        return 0.5f * std::pow(2.f, 20.f * p - 10.f);
    return -0.5f * std::pow(2.f, -20.f * p + 10.f) + 1.f;
}

// The sine makes three and a quarter turns while the power grows towards 1, so the swings widen
// and end on a peak of 1.
float Easings::ElasticEaseIn(float p) { return std::sin(13.f * HALFPI * p) * std::pow(2.f, 10.f * (p - 1.f)); }
float Easings::ElasticEaseOut(float p) { return std::sin(-13.f * HALFPI * (p + 1.f)) * std::pow(2.f, -10.f * p) + 1.f; }
float Easings::ElasticEaseInOut(float p)
{
    if (p < 0.5f)
        return 0.5f * std::sin(13.f * HALFPI * (2.f * p)) * std::pow(2.f, 10.f * (2.f * p - 1.f));
    // The inner sum reduces to 2p. At p = 0.5 the sine is -1 and the power 1, so this gives 0.5 *
    // (-1 + 2) = 0.5.
    return 0.5f * (std::sin(-13.f * HALFPI * ((2.f * p - 1.f) + 1.f)) * std::pow(2.f, -10.f * (2.f * p - 1.f)) + 2.f);
}

// Subtracting the sine term pulls the curve below zero first: p = 0.5 gives 0.125 - 0.5 = -0.375.
float Easings::BackEaseIn(float p) { return p * p * p - p * std::sin(p * PI); }
float Easings::BackEaseOut(float p)
{
    float f = 1.f - p;
    return 1.f - (f * f * f - f * std::sin(f * PI));
}
float Easings::BackEaseInOut(float p)
{
    if (p < 0.5f) {
        float f = 2.f * p;
        return 0.5f * (f * f * f - f * std::sin(f * PI));
    }
    // f falls from 1 at p = 0.5 to 0 at p = 1, running the ease-in backwards for the second half.
    float f = 1.f - (2.f * p - 1.f);
    return 0.5f * (1.f - (f * f * f - f * std::sin(f * PI))) + 0.5f;
}

float Easings::BounceEaseIn(float p) { return 1.f - BounceEaseOut(1.f - p); }
// Four parabolas meet at a value of about 1, each join being a bounce. Between 4/11 and 8/11 the
// curve dips to 0.7 at p = 6/11. The limits and coefficients belong together, so changing one
// alone opens a gap at a join.
float Easings::BounceEaseOut(float p)
{
    if (p < 4.f / 11.f)
        return (121.f * p * p) / 16.f;
    if (p < 8.f / 11.f)
        return (363.f / 40.f * p * p) - (99.f / 10.f * p) + 17.f / 5.f;
    if (p < 9.f / 10.f)
        return (4356.f / 361.f * p * p) - (35442.f / 1805.f * p) + 16061.f / 1805.f;
    return (54.f / 5.f * p * p) - (513.f / 25.f * p) + 268.f / 25.f;
}
float Easings::BounceEaseInOut(float p)
{
    // For p = 0.25 this is half of BounceEaseIn(0.5), 0.28125, giving about 0.14.
    if (p < 0.5f)
        return 0.5f * BounceEaseIn(p * 2.f);
    return 0.5f * BounceEaseOut(p * 2.f - 1.f) + 0.5f;
}

} // namespace Ordvane
