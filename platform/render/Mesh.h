#pragma once
// Triangle mesh data: vertex streams (positions, normals, uvs, colours) and sub-meshes of
// triangle indices (one material each). Plain data, usable headless (surface look-ups read the
// triangles); the renderer uploads a GPU copy on first draw and again after each change.
// Front faces wind clockwise as seen from the side the normal points to (left-handed world).
// Meshes are shared through std::shared_ptr; the GPU copy is freed with the last owner.
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Axis-aligned box, local to whatever space it was computed in.
struct Bounds {
    Vector3 center{0.f};
    Vector3 extents{0.f}; // half size
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.f; }
    static Bounds FromMinMax(const Vector3& lo, const Vector3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

// GL objects of one mesh (owned by Mesh, filled by the renderer).
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    uint64_t generation = 0;    // GpuContext generation of these objects
    uint64_t version = 0;       // Mesh::version() uploaded
    std::vector<uint32_t> first; // per sub-mesh: first index in the shared index buffer
};

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : m_Name(std::move(name)) {}
    ~Mesh();
    // Copies the data, not the GPU copy.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh&) = delete;

    // Generated primitives (name exact): "Box" (1 m cube), "Sphere" (1 m diameter), "Capsule"
    // (2 m tall, 0.5 m radius, along y), "Cylinder" (2 m tall, 0.5 m radius), "Plane" (10 x 10 m
    // in xz, facing up, 10 x 10 cells), "Quad" (1 x 1 m in xy, facing -z). A new mesh per call;
    // null for an unknown name.
    static std::shared_ptr<Mesh> CreatePrimitive(std::string_view name);
    // One shared, never-modified copy per primitive name (what scene fields use); null if unknown.
    static std::shared_ptr<Mesh> SharedPrimitive(std::string_view name);
    static const std::vector<std::string>& PrimitiveNames();

    const std::string& name() const { return m_Name; }
    void setName(std::string n) { m_Name = std::move(n); }

    const std::vector<Vector3>& vertices() const { return m_Vertices; }
    const std::vector<Vector3>& normals() const { return m_Normals; }
    const std::vector<Vector2>& uv() const { return m_Uv; }
    const std::vector<Color>& colors() const { return m_Colors; }
    int vertexCount() const { return static_cast<int>(m_Vertices.size()); }
    // Setting vertices keeps the other streams only when their length still matches.
    void setVertices(std::vector<Vector3> v);
    void setNormals(std::vector<Vector3> n);
    void setUv(std::vector<Vector2> uv);
    void setColors(std::vector<Color> c);

    int subMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
    void setSubMeshCount(int count);
    // Triangle indices of one sub-mesh (three per triangle); empty for a bad index.
    std::vector<int> GetTriangles(int subMesh) const;
    // All sub-meshes' triangles, in sub-mesh order.
    std::vector<int> triangles() const;
    // Replaces one sub-mesh's triangles (growing the sub-mesh count as needed). Indices outside
    // the vertex list and counts not a multiple of 3 are refused with an error (false).
    bool SetTriangles(const std::vector<int>& indices, int subMesh = 0);
    const std::vector<uint32_t>& subMeshIndices(int subMesh) const { return m_SubMeshes[static_cast<size_t>(subMesh)]; }
    int triangleCount() const;

    // Smooth normals from the triangles (area weighted); bounds from the vertices.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return m_Bounds; }
    void Clear();

    // Increases on every change; the renderer re-uploads when it differs from the GPU copy.
    uint64_t version() const { return m_Version; }
    GpuMesh& gpu() const { return m_Gpu; }

private:
    void Touch() { ++m_Version; }
    std::string m_Name;
    std::vector<Vector3> m_Vertices;
    std::vector<Vector3> m_Normals;
    std::vector<Vector2> m_Uv;
    std::vector<Color> m_Colors;
    std::vector<std::vector<uint32_t>> m_SubMeshes;
    Bounds m_Bounds;
    uint64_t m_Version = 1;
    mutable GpuMesh m_Gpu;
};

} // namespace Platform
