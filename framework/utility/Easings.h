#pragma once
// The standard easing set over normalized progress. Input 0..1; Elastic and Back overshoot
// outside 0..1 on the way, every function maps 0 to 0 and 1 to 1.
#include <cstdint>

namespace Ordvane {

class Easings {
public:
    // Stored in data as its number: keep the order.
    enum class Function : int32_t {
        Linear,
        QuadraticEaseIn, QuadraticEaseOut, QuadraticEaseInOut,
        CubicEaseIn, CubicEaseOut, CubicEaseInOut,
        QuarticEaseIn, QuarticEaseOut, QuarticEaseInOut,
        QuinticEaseIn, QuinticEaseOut, QuinticEaseInOut,
        SineEaseIn, SineEaseOut, SineEaseInOut,
        CircularEaseIn, CircularEaseOut, CircularEaseInOut,
        ExponentialEaseIn, ExponentialEaseOut, ExponentialEaseInOut,
        ElasticEaseIn, ElasticEaseOut, ElasticEaseInOut,
        BackEaseIn, BackEaseOut, BackEaseInOut,
        BounceEaseIn, BounceEaseOut, BounceEaseInOut,
    };
    static constexpr int FunctionCount = 31;

    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float HALFPI = PI / 2.f;

    // Eased value of progress `p`; an unknown function value eases linearly.
    static float Interpolate(float p, Function function);
    // Moves `currentTime` (normalized, kept in 0..1) by deltaTime / duration seconds, backwards
    // when `reverse`, and returns its eased value. A duration of 0 or less jumps to the end
    // (to 0 when reversing) at once.
    static float Interpolate(float& currentTime, float duration, float deltaTime, bool reverse, Function function);

    static float Linear(float p);
    static float QuadraticEaseIn(float p);
    static float QuadraticEaseOut(float p);
    static float QuadraticEaseInOut(float p);
    static float CubicEaseIn(float p);
    static float CubicEaseOut(float p);
    static float CubicEaseInOut(float p);
    static float QuarticEaseIn(float p);
    static float QuarticEaseOut(float p);
    static float QuarticEaseInOut(float p);
    static float QuinticEaseIn(float p);
    static float QuinticEaseOut(float p);
    static float QuinticEaseInOut(float p);
    static float SineEaseIn(float p);
    static float SineEaseOut(float p);
    static float SineEaseInOut(float p);
    static float CircularEaseIn(float p);
    static float CircularEaseOut(float p);
    static float CircularEaseInOut(float p);
    static float ExponentialEaseIn(float p);
    static float ExponentialEaseOut(float p);
    static float ExponentialEaseInOut(float p);
    static float ElasticEaseIn(float p);
    static float ElasticEaseOut(float p);
    static float ElasticEaseInOut(float p);
    static float BackEaseIn(float p);
    static float BackEaseOut(float p);
    static float BackEaseInOut(float p);
    static float BounceEaseIn(float p);
    static float BounceEaseOut(float p);
    static float BounceEaseInOut(float p);
};

} // namespace Ordvane
