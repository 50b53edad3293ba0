#pragma once
// Box collider: `m_Size` (metres, full extents in the object's local axes) around `m_Center`.
#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider final : public Collider {
    HH_COMPONENT(BoxCollider)
public:
    ~BoxCollider() override;
    Vector3 size() const { return m_Size; }
    void setSize(const Vector3& s) { m_Size = s; MarkShapeDirty(); }
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 ClosestPoint(const Vector3& point) const override;

private:
    Vector3 m_Size{1.f};
};

} // namespace Platform
