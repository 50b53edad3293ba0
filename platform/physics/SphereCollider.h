#pragma once
// Sphere collider: `m_Radius` (metres) around `m_Center`; scaled by the largest world scale axis.
#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider final : public Collider {
    HH_COMPONENT(SphereCollider)
public:
    ~SphereCollider() override;
    float radius() const { return m_Radius; }
    void setRadius(float r) { m_Radius = r; MarkShapeDirty(); }
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 ClosestPoint(const Vector3& point) const override;

private:
    float m_Radius = 0.5f;
};

} // namespace Platform
