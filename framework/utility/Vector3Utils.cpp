/*
 * Scatters a vector at random and turns directions between local and world space by rotation
 * alone, so lengths are kept in the conversions and positions or scales play no part.
 */
#include "framework/utility/Vector3Utils.h"

#include "platform/scene/Transform.h"

#include "platform/math/Random.h"

namespace Ordvane {

Platform::Vector3 Vector3Utils::JitterVector(const Platform::Vector3& vector, float xJit, float yJit, float zJit)
{
    using Platform::Random;
    // Drawn in x, y, z order so a seed reproduces the same jitter.
    float rx = Random::Range(-xJit, xJit);
    float ry = Random::Range(-yJit, yJit);
    float rz = Random::Range(-zJit, zJit);
    // The offset scales with the component: 10 with a jitter of 0.1 lands between 9 and 11.
    return {vector.x + vector.x * rx, vector.y + vector.y * ry, vector.z + vector.z * rz};
}

Platform::Vector3 Vector3Utils::LocalToWorld(const Platform::Vector3& v, const Platform::Transform& t)
{
    return t.rotation() * v;
}

Platform::Vector3 Vector3Utils::WorldToLocal(const Platform::Vector3& v, const Platform::Transform& t)
{
    return glm::inverse(t.rotation()) * v;
}

Platform::Vector3 Vector3Utils::Convert(const Platform::Vector3& v, const Platform::Transform& from,
                                        const Platform::Transform& to)
{
    // World space is the common step between the two transforms.
    return WorldToLocal(LocalToWorld(v, from), to);
}

} // namespace Ordvane
