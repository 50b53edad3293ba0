#pragma once
// Static triangle mesh (level geometry). Vertices in the object's local frame (metres); every
// three indices make one triangle, and a hit's triangleIndex is that triangle's position in
// `m_Indices` / 3. Never part of a dynamic body: under a Rigidbody it follows the transform like
// a kinematic collider.
#include "platform/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace Platform {

class MeshCollider final : public Collider {
    HH_COMPONENT(MeshCollider)
public:
    ~MeshCollider() override;
    // Replaces the mesh. A triangle with an index out of range is logged and made degenerate, so
// the triangle numbering stays that of `indices`.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return m_Vertices; }
    const std::vector<uint32_t>& indices() const { return m_Indices; }
    int triangleCount() const { return static_cast<int>(m_Indices.size() / 3); }

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    bool IsMesh() const override { return true; }

private:
    std::vector<Vector3> m_Vertices;
    std::vector<uint32_t> m_Indices;
};

} // namespace Platform
