#pragma once
// Vector helpers drawing from the engine's shared random generator.
#include "platform/core/Math.h"

namespace Platform {
class Transform;
}

namespace Ordvane {

class Vector3Utils {
public:
    // Each component c becomes c + c * r, r uniform in -jit..+jit of its axis (both included):
    // a relative jitter, so a zero component stays zero.
    static Platform::Vector3 JitterVector(const Platform::Vector3& vector, float xJit, float yJit, float zJit);
    // `vector` rotated by the transform's world rotation (no scale, no translation).
    static Platform::Vector3 LocalToWorld(const Platform::Vector3& vector, const Platform::Transform& transform);
    // `vector` rotated by the inverse of the transform's world rotation.
    static Platform::Vector3 WorldToLocal(const Platform::Vector3& vector, const Platform::Transform& transform);
    // A direction given in `fromSpace`, expressed in `toSpace`.
    static Platform::Vector3 Convert(const Platform::Vector3& vector, const Platform::Transform& fromSpace,
                                     const Platform::Transform& toSpace);
};

} // namespace Ordvane
