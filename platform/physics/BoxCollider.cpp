/*
 * Turns the box's size into a Bullet shape and answers closest-point queries in the object's local
 * space.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/physics/PhysicsConvertInternal.h"
#include "platform/scene/Transform.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::BoxCollider, Platform::Collider)
void BoxCollider::RegisterType(TypeBuilder<BoxCollider>& t) { t.Field("m_Size", &BoxCollider::m_Size).Range(0.001, 1000).Unit("m"); }

BoxCollider::~BoxCollider() = default;

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale) const
{
    // A negative size counts as positive, and a flat box keeps 1 mm half extents.
    const Vector3 half = glm::max(glm::abs(m_Size) * scale * 0.5f, Vector3(0.001f));
    auto shape = std::make_unique<btBoxShape>(ToBt(half));
    // The margin stays at or below half the thinnest half extent: 0.01 gives 0.005.
    shape->setMargin(std::min(0.01f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
    return shape;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& point) const
{
    const Transform* t = transform();
    const Vector3 half = glm::abs(m_Size) * 0.5f;
    // Clamping in local space handles rotation; a point inside comes back unchanged, up to
    // rounding.
    const Vector3 local = t->InverseTransformPoint(point) - m_Center;
    return t->TransformPoint(glm::clamp(local, -half, half) + m_Center);
}

} // namespace Platform
