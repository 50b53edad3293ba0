#include "platform/math/Random.h"

#include <algorithm>
#include <cmath>

// Fused multiply-add would change results between machines; keep every product rounded.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace Platform {

namespace {
// Uniform -1..1, both ends included.
float Signed01(Pcg32& g) { return g.NextFloat01() * 2.f - 1.f; }
} // namespace

int Random::Range(int a, int b)
{
    if (b <= a)
        return a;
    // The span fits 32 bits unsigned even for INT_MIN..INT_MAX.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    return static_cast<int>(static_cast<int64_t>(a) + G().NextBelow(span));
}

float Random::Range(float a, float b)
{
    float t = G().NextFloat01();
    // Weighted form: t == 0 gives exactly a, t == 1 exactly b.
    float v = a * (1.f - t) + b * t;
    return std::clamp(v, std::min(a, b), std::max(a, b));
}

Vector3 Random::insideUnitSphere()
{
    // Rejection from the cube: only products and sums, so bit-identical everywhere.
    for (;;) {
        Vector3 p(Signed01(G()), Signed01(G()), Signed01(G()));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f)
            return p;
    }
}

Vector2 Random::insideUnitCircle()
{
    for (;;) {
        Vector2 p(Signed01(G()), Signed01(G()));
        if (p.x * p.x + p.y * p.y <= 1.f)
            return p;
    }
}

Vector3 Random::onUnitSphere()
{
    // Project a ball sample; sqrt is correctly rounded, trigonometry would not be portable.
    for (;;) {
        Vector3 p(Signed01(G()), Signed01(G()), Signed01(G()));
        float sq = p.x * p.x + p.y * p.y + p.z * p.z;
        if (sq <= 1.f && sq > 1e-4f)
            return p / std::sqrt(sq);
    }
}

Quaternion Random::rotation()
{
    // A uniform point of the 4D ball, projected to the unit 3-sphere, is a uniform rotation.
    for (;;) {
        float w = Signed01(G()), x = Signed01(G());
        float y = Signed01(G()), z = Signed01(G());
        float sq = w * w + x * x + y * y + z * z;
        if (sq <= 1.f && sq > 1e-4f) {
            float inv = 1.f / std::sqrt(sq);
            return Quaternion(w * inv, x * inv, y * inv, z * inv);
        }
    }
}

} // namespace Platform
