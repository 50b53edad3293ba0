#pragma once
// Vector helpers for arcs and smoothing.
#include "platform/core/Math.h"

#include <vector>

namespace Ordvane {

class MATH_UTILS {
public:
    // Unit directions fanning from `startDirection` towards `endDirection`: vertex i is turned
    // by i / count of the angle between them, so the last one stops short of the end.
    // `vertexCount` is clamped to 3..100. With `relativeTo` (a local-to-world matrix) each
    // direction is transformed as a vector (rotation and scale, no translation).
    // `radius` is accepted for the callers' shape and not used.
    static std::vector<Platform::Vector3> GetArchVertices(const Platform::Vector3& startDirection,
                                                          const Platform::Vector3& endDirection, float radius,
                                                          int vertexCount, const Platform::Matrix4* relativeTo = nullptr);
    // Smooth-step of `time` clamped to 0..1.
    static float GetBezier(float time);
    // `vector` with each NaN component replaced by 0.
    static Platform::Vector3 GetNaNSafeVector3(const Platform::Vector3& vector);
};

} // namespace Ordvane
