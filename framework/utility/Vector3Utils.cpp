#include "framework/utility/Vector3Utils.h"

#include "platform/math/Random.h"

namespace Ordvane {

Platform::Vector3 Vector3Utils::JitterVector(const Platform::Vector3& vector, float xJit, float yJit, float zJit)
{
    using Platform::Random;
    // Drawn in x, y, z order so a seed reproduces the same jitter.
    float rx = Random::Range(-xJit, xJit);
    float ry = Random::Range(-yJit, yJit);
    float rz = Random::Range(-zJit, zJit);
    return {vector.x + vector.x * rx, vector.y + vector.y * ry, vector.z + vector.z * rz};
}

} // namespace Ordvane
