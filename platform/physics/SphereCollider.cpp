/*
 * Supplies a sphere's Bullet shape and its closest-point query, both sized by the largest scale
 * axis because a sphere cannot stretch.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/scene/Transform.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::SphereCollider, Platform::Collider)
void SphereCollider::RegisterType(TypeBuilder<SphereCollider>& t) { t.Field("m_Radius", &SphereCollider::m_Radius).Range(0, 1000).Unit("m"); }

SphereCollider::~SphereCollider() = default;

namespace {
float MaxAxis(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }
} // namespace

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale) const
{
    // Radius 0.5 at scale (1, 3, 2) gives 1.5; the 1 mm floor keeps a zero radius from making an
    // empty shape.
    return std::make_unique<btSphereShape>(std::max(0.001f, std::fabs(m_Radius) * MaxAxis(scale)));
}

Vector3 SphereCollider::ClosestPoint(const Vector3& point) const
{
    const Transform* t = transform();
    const Vector3 c = t->TransformPoint(m_Center);
    const float r = std::fabs(m_Radius) * MaxAxis(glm::abs(t->lossyScale()));
    const Vector3 d = point - c;
    const float len = glm::length(d);
    // Points inside are returned unchanged, which also catches len = 0 before the division.
    return len <= r ? point : c + d * (r / len);
}

} // namespace Platform
