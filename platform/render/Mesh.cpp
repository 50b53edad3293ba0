/*
 * Holds a mesh's vertex streams and index lists on the CPU and raises the version through Touch
 * when they change, which is how the renderer knows its GPU copy is stale. Vertices have to be set
 * before triangles, because SetTriangles checks indices against the current vertex count, and
 * normals are computed from both. Bounds follow setVertices by themselves.
 */
#include "platform/render/Mesh.h"

#include "platform/core/Log.h"
#include "platform/render/GpuContext.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace Platform {

Mesh::~Mesh()
{
    // GL names mean something only in the context that made them; in a later one the same numbers
    // could belong to other objects.
    if (GpuContext::IsLive(m_Gpu.generation)) {
        glDeleteVertexArrays(1, &m_Gpu.vao);
        glDeleteBuffers(1, &m_Gpu.vbo);
        glDeleteBuffers(1, &m_Gpu.ibo);
    }
}

// The version restarts at 1 and the GPU record at 0, so the copy counts as not yet uploaded.
Mesh::Mesh(const Mesh& o)
    : m_Name(o.m_Name), m_Vertices(o.m_Vertices), m_Normals(o.m_Normals), m_Uv(o.m_Uv), m_Colors(o.m_Colors),
      m_SubMeshes(o.m_SubMeshes), m_Bounds(o.m_Bounds)
{
}

void Mesh::setVertices(std::vector<Vector3> v)
{
    m_Vertices = std::move(v);
    // Going from 24 to 30 vertices drops 24 normals; another 24 vertices would keep them, even if
    // the shape changed.
    if (m_Normals.size() != m_Vertices.size()) m_Normals.clear();
    if (m_Uv.size() != m_Vertices.size()) m_Uv.clear();
    if (m_Colors.size() != m_Vertices.size()) m_Colors.clear();
    RecalculateBounds();
    Touch();
}

void Mesh::setNormals(std::vector<Vector3> n) { m_Normals = std::move(n); Touch(); }
void Mesh::setUv(std::vector<Vector2> uv) { m_Uv = std::move(uv); Touch(); }
void Mesh::setColors(std::vector<Color> c) { m_Colors = std::move(c); Touch(); }

void Mesh::setSubMeshCount(int count)
{
    m_SubMeshes.resize(static_cast<size_t>(std::max(0, count)));
    Touch();
}

std::vector<int> Mesh::GetTriangles(int subMesh) const
{
    if (subMesh < 0 || subMesh >= subMeshCount())
        return {};
    const auto& s = m_SubMeshes[static_cast<size_t>(subMesh)];
    return std::vector<int>(s.begin(), s.end());
}

std::vector<int> Mesh::triangles() const
{
    std::vector<int> all;
    for (const auto& s : m_SubMeshes)
        all.insert(all.end(), s.begin(), s.end());
    return all;
}

bool Mesh::SetTriangles(const std::vector<int>& indices, int subMesh)
{
    if (subMesh < 0 || indices.size() % 3 != 0) {
        Log::Errorf("[Mesh] - '{}': triangles need a sub-mesh index >= 0 and a multiple of 3 indices", m_Name);
        return false;
    }
    // The whole list is checked before anything is stored, so a refused call leaves the mesh as it
    // was.
    for (int i : indices)
        if (i < 0 || i >= vertexCount()) {
            Log::Errorf("[Mesh] - '{}': triangle index {} is outside the {} vertices; set the vertices first", m_Name, i,
                        vertexCount());
            return false;
        }
    // Setting sub-mesh 2 on a mesh with one makes three, with number 1 left empty.
    if (subMesh >= subMeshCount())
        m_SubMeshes.resize(static_cast<size_t>(subMesh) + 1);
    m_SubMeshes[static_cast<size_t>(subMesh)].assign(indices.begin(), indices.end());
    Touch();
    return true;
}

int Mesh::triangleCount() const
{
    size_t n = 0;
    for (const auto& s : m_SubMeshes)
        n += s.size();
    return static_cast<int>(n / 3);
}

void Mesh::RecalculateNormals()
{
    std::vector<Vector3> n(m_Vertices.size(), Vector3(0.f));
    for (const auto& s : m_SubMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3& a = m_Vertices[s[i]];
            const Vector3& b = m_Vertices[s[i + 1]];
            const Vector3& c = m_Vertices[s[i + 2]];
            // Clockwise front faces in left-handed space: (b - a) x (c - a) points out.
            Vector3 f = Math::Cross(b - a, c - a);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger triangles pull the shared normal harder.
            n[s[i]] += f;
            n[s[i + 1]] += f;
            n[s[i + 2]] += f;
        }
    for (auto& v : n)
        v = Math::Normalize(v);
    m_Normals = std::move(n);
    Touch();
}

void Mesh::RecalculateBounds()
{
    if (m_Vertices.empty()) {
        m_Bounds = {};
        return;
    }
    Vector3 lo = m_Vertices[0], hi = m_Vertices[0];
    for (const auto& v : m_Vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    m_Bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear()
{
    m_Vertices.clear();
    m_Normals.clear();
    m_Uv.clear();
    m_Colors.clear();
    // The lists are emptied but not removed, so the sub-mesh count stays the same.
    for (auto& s : m_SubMeshes)
        s.clear();
    m_Bounds = {};
    Touch();
}

} // namespace Platform
