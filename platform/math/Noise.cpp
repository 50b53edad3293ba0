#include "platform/math/Noise.h"

#include "platform/math/Random.h"

#include <array>
#include <cmath>
#include <cstdint>

#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#endif

namespace Platform {

namespace {

// 0..255 shuffled by a fixed seed, repeated twice so corner lookups need no wrap.
constexpr std::array<uint8_t, 512> MakePermutation()
{
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i)
        p[i] = static_cast<uint8_t>(i);
    Pcg32 g(0x9E3779B97F4A7C15ULL);
    for (uint32_t i = 255; i > 0; --i) {
        uint32_t j = g.NextBelow(i + 1);
        uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i)
        doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

// Quintic fade: zero first and second derivatives at 0 and 1, so cells join smoothly.
float Fade(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

float Lerp(float a, float b, float t) { return a + t * (b - a); }

// Dot product of the offset with one of eight gradients (axes and diagonals).
float Grad(uint8_t hash, float x, float y)
{
    switch (hash & 7) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
    }
}

// Lattice cell (0..255) of a floored coordinate. Within int's range the low byte of the two's
// complement integer is the cell (the same as the floored modulo 256); beyond it (where a float
// holds only multiples of 256 anyway) the slow modulo keeps the conversion defined.
int Cell(float floored)
{
    if (floored > -2147483648.f && floored < 2147483648.f)
        return static_cast<int>(floored) & 255;
    return static_cast<int>(std::fmod(static_cast<double>(floored), 256.0) + 256.0) & 255;
}

} // namespace

float Noise::Perlin(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    int xi = Cell(fx), yi = Cell(fy);
    float dx = x - fx, dy = y - fy;
    float u = Fade(dx), v = Fade(dy);

    uint8_t aa = kPerm[kPerm[xi] + yi], ab = kPerm[kPerm[xi] + yi + 1];
    uint8_t ba = kPerm[kPerm[xi + 1] + yi], bb = kPerm[kPerm[xi + 1] + yi + 1];

    float bottom = Lerp(Grad(aa, dx, dy), Grad(ba, dx - 1.f, dy), u);
    float top = Lerp(Grad(ab, dx, dy - 1.f), Grad(bb, dx - 1.f, dy - 1.f), u);
    float n = Lerp(bottom, top, v); // about -1..1
    float r = 0.5f + 0.5f * n;
    return r < 0.f ? 0.f : (r > 1.f ? 1.f : r);
}

} // namespace Platform
