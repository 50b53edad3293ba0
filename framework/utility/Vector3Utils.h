#pragma once
// Vector helpers drawing from the engine's shared random generator.
#include "platform/core/Math.h"

namespace Ordvane {

class Vector3Utils {
public:
    // Each component c becomes c + c * r, r uniform in -jit..+jit of its axis (both included):
    // a relative jitter, so a zero component stays zero.
    static Platform::Vector3 JitterVector(const Platform::Vector3& vector, float xJit, float yJit, float zJit);
};

} // namespace Ordvane
