/*
 * Plain vector and number maths without stored state, so each call depends on its arguments alone.
 * The arc builder normalises both directions, finds a second axis at right angles to the first,
 * and sweeps between the two with cosine and sine.
 */
#include "framework/utility/MATH_UTILS.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

using Platform::Vector3;

std::vector<Vector3> MATH_UTILS::GetArchVertices(const Vector3& startDirection, const Vector3& endDirection,
                                                 [[maybe_unused]] float radius, int vertexCount,
                                                 const Platform::Matrix4* relativeTo)
{
    const Vector3 start = Platform::Math::Normalize(startDirection);
    const Vector3 end = Platform::Math::Normalize(endDirection);
    const int count = std::clamp(vertexCount, 3, 100);
    const float angle = Platform::Math::Angle(start, end) * Platform::Math::Deg2Rad;

    // Unit vector in the plane of both directions, perpendicular to start, pointing to end.
    Vector3 towards = Platform::Math::Normalize(end - start * Platform::Math::Dot(start, end));
    // Parallel directions also leave this vector zero, but their angle is 0, so the sine term
    // vanishes and no perpendicular is needed.
    if (towards == Vector3(0.f) && angle > 0.f) {
        // Opposite directions: any perpendicular serves.
        towards = Platform::Math::Normalize(Platform::Math::Cross(start, Platform::Math::Up()));
        if (towards == Vector3(0.f))
            towards = Platform::Math::Normalize(Platform::Math::Cross(start, Platform::Math::Right()));
    }

    std::vector<Vector3> vertices;
    vertices.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Dividing by count, not count - 1, spreads a 90 degree arc with 3 vertices over 0, 30 and
        // 60 degrees.
        float a = angle * static_cast<float>(i) / static_cast<float>(count);
        Vector3 v = start * std::cos(a) + towards * std::sin(a);
        if (relativeTo)
            v = glm::mat3(*relativeTo) * v;
        vertices.push_back(v);
    }
    return vertices;
}

float MATH_UTILS::GetBezier(float time)
{
    float t = Platform::Math::Clamp01(time);
    // A time of 0.25 gives 0.0625 * 2.5 = 0.15625.
    return t * t * (3.f - 2.f * t);
}

Vector3 MATH_UTILS::GetNaNSafeVector3(const Vector3& vector)
{
    // Only NaN is replaced; an infinite component passes through unchanged.
    auto safe = [](float c) { return std::isnan(c) ? 0.f : c; };
    return {safe(vector.x), safe(vector.y), safe(vector.z)};
}

} // namespace Ordvane
