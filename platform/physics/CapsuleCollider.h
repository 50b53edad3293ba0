#pragma once
// Capsule collider: `m_Radius` and total `m_Height` (metres, caps included) along the local axis
// `m_Direction` (0 = x, 1 = y, 2 = z) through `m_Center`.
#include "platform/physics/Collider.h"

namespace Platform {

class CapsuleCollider final : public Collider {
    HH_COMPONENT(CapsuleCollider)
public:
    ~CapsuleCollider() override;
    float radius() const { return m_Radius; }
    void setRadius(float r) { m_Radius = r; MarkShapeDirty(); }
    float height() const { return m_Height; }
    void setHeight(float h) { m_Height = h; MarkShapeDirty(); }
    int direction() const { return m_Direction; }
    void setDirection(int d) { m_Direction = d < 0 ? 0 : (d > 2 ? 2 : d); MarkShapeDirty(); }
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 ClosestPoint(const Vector3& point) const override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.f;
    int m_Direction = 1;
};

} // namespace Platform
