/*
 * Checks the arch vertices, the smoothing curve, the NaN filter and the random jitter.
 * GetArchVertices returns directions turning from the start towards the end, optionally passed
 * through a matrix. The tests cover its count limits, spacing, degenerate input and transform in
 * turn.
 */
#include "framework/utility/MATH_UTILS.h"
#include "framework/utility/Vector3Utils.h"
#include "platform/math/Random.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

using Ordvane::MATH_UTILS;
using Platform::Vector3;

TEST(MATH_UTILS, ArchVertexCountIsClamped)
{
    // Requests are held between 3 and 100: -4 gives 3 and 500 gives 100.
    struct Case {
        int requested;
        size_t produced;
    } cases[] = {{1, 3}, {-4, 3}, {3, 3}, {10, 10}, {100, 100}, {500, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(MATH_UTILS::GetArchVertices({1, 0, 0}, {0, 0, 1}, 5.f, c.requested).size(), c.produced) << c.requested;
}

TEST(MATH_UTILS, ArchTurnsFromStartTowardsEndInEqualSteps)
{
    // The inputs have lengths 3 and 2, yet the results must be unit vectors: only their directions
    // count.
    auto v = MATH_UTILS::GetArchVertices({3, 0, 0}, {0, 0, 2}, 1.f, 4);
    ASSERT_EQ(v.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(glm::length(v[i]), 1.f, 1e-5f);
        // The 90 degrees are divided by the count, 4, not by the gaps between vertices, so the
        // last one stands at 67.5 and the end direction is not reached.
        EXPECT_NEAR(Platform::Math::Angle(Vector3(1, 0, 0), v[i]), 22.5f * i, 1e-3f) << i;
        EXPECT_NEAR(v[i].y, 0.f, 1e-6f); // stays in the plane of both directions
        EXPECT_GE(v[i].z, 0.f);
    }

    // Opposite and degenerate directions give finite unit vectors.
    for (auto& d : MATH_UTILS::GetArchVertices({1, 0, 0}, {-1, 0, 0}, 1.f, 8)) {
        EXPECT_FALSE(std::isnan(d.x) || std::isnan(d.y) || std::isnan(d.z));
        EXPECT_NEAR(glm::length(d), 1.f, 1e-5f);
    }
    // A zero end direction gives nothing to turn towards, so every vertex stays at the start.
    for (auto& d : MATH_UTILS::GetArchVertices({0, 1, 0}, {0, 0, 0}, 1.f, 3))
        EXPECT_EQ(d, Vector3(0, 1, 0));
}

TEST(MATH_UTILS, ArchRelativeToTransformsAsVectors)
{
    Platform::Matrix4 m = glm::translate(Platform::Matrix4(1.f), Vector3(10, 0, 0));
    m = glm::scale(m, Vector3(2.f));
    auto v = MATH_UTILS::GetArchVertices({1, 0, 0}, {0, 1, 0}, 1.f, 3, &m);
    EXPECT_NEAR(v[0].x, 2.f, 1e-5f); // scaled, not moved
    EXPECT_NEAR(glm::length(v[1]), 2.f, 1e-5f);
}

TEST(MATH_UTILS, BezierAndNaNSafe)
{
    EXPECT_EQ(MATH_UTILS::GetBezier(-1.f), 0.f);
    EXPECT_EQ(MATH_UTILS::GetBezier(0.5f), 0.5f);
    // Agrees with t * t * (3 - 2 * t): 0.0625 * 2.5 = 0.15625.
    EXPECT_FLOAT_EQ(MATH_UTILS::GetBezier(0.25f), 0.15625f);
    EXPECT_EQ(MATH_UTILS::GetBezier(3.f), 1.f);
    EXPECT_EQ(MATH_UTILS::GetNaNSafeVector3({NAN, 2.f, NAN}), Vector3(0, 2, 0));
}

TEST(Vector3Utils, JitterIsRelativePerAxis)
{
    Platform::Random::Seed(31);
    for (int i = 0; i < 500; ++i) {
        // Each amount is a fraction of its own component: 10 varies by up to 1, 0 stays 0 even at
        // 0.5, and -4 with amount 0 is unchanged.
        Vector3 j = Ordvane::Vector3Utils::JitterVector({10, 0, -4}, 0.1f, 0.5f, 0.f);
        ASSERT_GE(j.x, 9.f - 1e-5f);
        ASSERT_LE(j.x, 11.f + 1e-5f);
        ASSERT_EQ(j.y, 0.f);
        ASSERT_EQ(j.z, -4.f);
    }
}
