/*
 * Builds Bullet capsules along the chosen local axis and finds closest points in world space, both
 * from the same scaled dimensions.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/scene/Transform.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::CapsuleCollider, Platform::Collider)
void CapsuleCollider::RegisterType(TypeBuilder<CapsuleCollider>& t)
{
    t.Field("m_Radius", &CapsuleCollider::m_Radius).Range(0, 1000).Unit("m");
    t.Field("m_Height", &CapsuleCollider::m_Height).Range(0, 1000).Unit("m");
    t.Field("m_Direction", &CapsuleCollider::m_Direction).Range(0, 2).Unit("axis");
}

CapsuleCollider::~CapsuleCollider() = default;

namespace {
// Radius scale from the two axes across the capsule, length scale from its own axis.
void ScaledDims(float radius, float height, int dir, const Vector3& scale, float& r, float& half)
{
    const int a = (dir + 1) % 3, b = (dir + 2) % 3;
    r = std::max(0.001f, std::fabs(radius) * std::max(scale[a], scale[b]));
    const float h = std::fabs(height) * scale[dir];
    // `half` is the distance from the centre to a cap's centre. Radius 0.5 and height 2 at scale 1
    // give 0.5; a height below the diameter gives 0, a sphere.
    half = std::max(0.f, h * 0.5f - r);
}
} // namespace

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale) const
{
    float r, half;
    const int dir = std::clamp(m_Direction, 0, 2);
    ScaledDims(m_Radius, m_Height, dir, scale, r, half);
    // Bullet takes the distance between the cap centres, not the total height, hence half * 2.
    if (dir == 0)
        return std::make_unique<btCapsuleShapeX>(r, half * 2.f);
    if (dir == 2)
        return std::make_unique<btCapsuleShapeZ>(r, half * 2.f);
    return std::make_unique<btCapsuleShape>(r, half * 2.f);
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& point) const
{
    const Transform* t = transform();
    float r, half;
    const int dir = std::clamp(m_Direction, 0, 2);
    ScaledDims(m_Radius, m_Height, dir, glm::abs(t->lossyScale()), r, half);
    Vector3 axis(0.f);
    axis[dir] = 1.f;
    axis = t->rotation() * axis;
    const Vector3 c = t->TransformPoint(m_Center);
    // Projects the point onto the segment between the cap centres, so beyond either end the cap's
    // centre is the reference.
    const float s = std::clamp(glm::dot(point - c, axis), -half, half);
    const Vector3 onAxis = c + axis * s;
    const Vector3 d = point - onAxis;
    const float len = glm::length(d);
    // Points inside come back unchanged; since r is at least 0.001, this also keeps the division
    // away from zero.
    return len <= r ? point : onAxis + d * (r / len);
}

} // namespace Platform
