/*
 * Turns vertex and index lists into a static Bullet triangle shape with a bounding volume tree.
 * SetMesh stores the lists and marks the shape dirty; CreateShape later copies them, scaled, into
 * buffers that the returned shape owns. Unusable triangles are replaced by zero-area ones instead
 * of being dropped.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"

#include <btBulletDynamicsCommon.h>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::MeshCollider, Platform::Collider)
void MeshCollider::RegisterType(TypeBuilder<MeshCollider>& t)
{
    t.Field("m_Vertices", &MeshCollider::m_Vertices).Unbounded("points in its own space: any is valid").Unit("m");
    t.Field("m_Indices", &MeshCollider::m_Indices).Unbounded("indices into m_Vertices; a triangle past the end is ignored");
}

MeshCollider::~MeshCollider() = default;

namespace {
// A BVH mesh shape that owns the arrays Bullet reads in place.
struct MeshData {
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};
class OwnedMeshShape final : public btBvhTriangleMeshShape {
public:
    // The base is constructed before m_Data, so `data` still holds the arrays while the tree is
    // built from them. Moving the pointer afterwards leaves the heap block, and the addresses
    // Bullet keeps, unchanged.
    explicit OwnedMeshShape(std::unique_ptr<MeshData> data) : btBvhTriangleMeshShape(&data->array, true), m_Data(std::move(data)) {}

private:
    std::unique_ptr<MeshData> m_Data;
};
} // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices)
{
    m_Vertices = std::move(vertices);
    m_Indices = std::move(indices);
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale) const
{
    auto data = std::make_unique<MeshData>();
    const size_t triangles = m_Indices.size() / 3;
    if (m_Indices.size() % 3 != 0)
        Log::Warning("MeshCollider '" + name() + "': index count is not a multiple of 3; the last indices are ignored");
    data->vertices.reserve(std::max<size_t>(m_Vertices.size(), 1) * 3);
    for (const Vector3& v : m_Vertices) {
        data->vertices.push_back(v.x * scale.x);
        data->vertices.push_back(v.y * scale.y);
        data->vertices.push_back(v.z * scale.z);
    }
    // Gives the placeholder index 0 a vertex to refer to: an empty mesh becomes one point and one
    // triangle 0, 0, 0.
    if (m_Vertices.empty())
        data->vertices.assign(3, 0.f);
    bool reported = false;
    data->indices.reserve(std::max<size_t>(triangles, 1) * 3);
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t a = m_Indices[t * 3], b = m_Indices[t * 3 + 1], c = m_Indices[t * 3 + 2];
        if (a >= m_Vertices.size() || b >= m_Vertices.size() || c >= m_Vertices.size()) {
            if (!reported)
                Log::Error("MeshCollider '" + name() + "': triangle " + std::to_string(t) + " has an index out of range; such triangles are ignored");
            reported = true;
            // Keeps later triangles in place: if the second of three is bad, the third is still
            // number 2 in Bullet's hits.
            data->indices.insert(data->indices.end(), {0, 0, 0});
            continue;
        }
        data->indices.insert(data->indices.end(), {int(a), int(b), int(c)});
    }
    if (triangles == 0)
        data->indices.assign(3, 0);
    btIndexedMesh mesh;
    mesh.m_numTriangles = static_cast<int>(data->indices.size() / 3);
    // Bullet keeps these raw pointers, so both vectors must be complete by now; growing one later
    // could reallocate it and leave the shape reading freed memory.
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    mesh.m_triangleIndexStride = 3 * sizeof(int);
    mesh.m_numVertices = static_cast<int>(data->vertices.size() / 3);
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    mesh.m_vertexStride = 3 * sizeof(btScalar);
    data->array.addIndexedMesh(mesh, PHY_INTEGER);
    return std::make_unique<OwnedMeshShape>(std::move(data));
}

} // namespace Platform
