#include "platform/math/Noise.h"

#include <gtest/gtest.h>

#include <cmath>

using Platform::Noise;

TEST(Noise, PerlinStaysInUnitIntervalAndVaries)
{
    float lo = 1.f, hi = 0.f;
    for (int i = -200; i <= 200; ++i) {
        for (int j = -200; j <= 200; ++j) {
            float v = Noise::Perlin(i * 0.137f, j * 0.091f);
            ASSERT_GE(v, 0.f);
            ASSERT_LE(v, 1.f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
}

TEST(Noise, PerlinIsContinuousAcrossCellBorders)
{
    // Small steps, including across integer borders and zero, move the value only a little.
    const float step = 1e-3f;
    for (float x = -3.f; x < 3.f; x += 0.0625f) {
        for (float y : {-1.f, -0.5f, 0.f, 0.999f, 2.25f}) {
            float v = Noise::Perlin(x, y);
            EXPECT_NEAR(Noise::Perlin(x + step, y), v, 0.01f) << x << "," << y;
            EXPECT_NEAR(Noise::Perlin(x, y + step), v, 0.01f) << x << "," << y;
        }
    }
}

TEST(Noise, PerlinIsAPureFunctionWithLatticeAtHalf)
{
    EXPECT_EQ(Noise::Perlin(3.3f, -7.1f), Noise::Perlin(3.3f, -7.1f));
    EXPECT_FLOAT_EQ(Noise::Perlin(5.f, -2.f), 0.5f);
    EXPECT_FLOAT_EQ(Noise::Perlin(INFINITY, 1.f), 0.5f);
    EXPECT_FLOAT_EQ(Noise::Perlin(NAN, 1.f), 0.5f);
    float huge = Noise::Perlin(3e9f, -3e9f);
    EXPECT_GE(huge, 0.f);
    EXPECT_LE(huge, 1.f);
}

TEST(Noise, PerlinRepeatsEvery256CellsOnBothSidesOfZero)
{
    // The lattice cell is the floored coordinate modulo 256, negative coordinates included, up to
    // where the integer and the wide paths meet (2^31).
    for (float x : {-70000.25f, -300.5f, -256.75f, -1.5f, -0.25f, 0.5f, 255.5f, 1000.125f, 2147480000.f})
        for (float y : {-513.375f, -0.625f, 7.25f}) {
            EXPECT_EQ(Noise::Perlin(x, y), Noise::Perlin(x + 256.f, y)) << x << "," << y;
            EXPECT_EQ(Noise::Perlin(x, y), Noise::Perlin(x, y - 256.f)) << x << "," << y;
        }
}
