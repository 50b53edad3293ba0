/*
 * Supplies the mesh an object draws, made on demand from one of three authored sources or set by
 * code. sharedMesh() tries the model file, the placed parts and then the primitive, and keeps what
 * it finds in m_Mesh, which from then on wins over the sources. mesh() swaps m_Mesh for a private
 * copy, and setSharedMesh() replaces it and ends that ownership. BuildMeshFromParts bakes placed
 * primitives into a single mesh.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/Log.h"
#include "platform/render/MeshFile.h"
#include "platform/scene/GameObject.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::MeshFilter, Platform::Component)
void MeshFilter::RegisterType(TypeBuilder<MeshFilter>& t)
{
    t.Field("m_Primitive", &MeshFilter::m_Primitive);
    t.Field("m_Parts", &MeshFilter::m_Parts);
    // The scene key m_Mesh fills m_MeshFile, a path; the member m_Mesh holds the mesh in use and
    // isn't registered here.
    t.Field("m_Mesh", &MeshFilter::m_MeshFile);
    t.Field("m_MeshPart", &MeshFilter::m_MeshPart);
}

HH_REGISTER_RECORD(Platform::MeshPart, RegisterMeshPartFields)
{
    r.Field("Primitive", &MeshPart::Primitive);
    r.Field("Position", &MeshPart::Position).Unbounded("any point in the object's space").Unit("m");
    r.Field("Rotation", &MeshPart::Rotation).Range(-360, 360).Unit("degrees");
    r.Field("Scale", &MeshPart::Scale).Range(0, 1000).Unit("factor");
    r.Field("Tint", &MeshPart::Tint).Range(0, 1);
    r.Field("SubMesh", &MeshPart::SubMesh).Range(0, 255).Unit("index");
}

std::shared_ptr<Mesh> BuildMeshFromParts(const std::vector<MeshPart>& parts, const std::string& name)
{
    constexpr int kMaxSubMeshes = 16;
    auto mesh = std::make_shared<Mesh>(name);
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::vector<int>> triangles;
    for (const MeshPart& part : parts) {
        const std::shared_ptr<Mesh> primitive = Mesh::SharedPrimitive(part.Primitive);
        if (!primitive || part.SubMesh < 0 || part.SubMesh >= kMaxSubMeshes) {
            Log::Errorf("[MeshFilter] - '{}': part '{}' with sub-mesh {} left out (known primitives, sub-meshes 0..15)", name,
                        part.Primitive, part.SubMesh);
            continue;
        }
        const Quaternion rotation = Math::Euler(part.Rotation);
        // Taken before this part's vertices are added, to shift its indices. A box has 24
        // vertices, so index 0 of a second box becomes 24.
        const int base = static_cast<int>(vertices.size());
        const auto& pv = primitive->vertices();
        const auto& pn = primitive->normals();
        const auto& pu = primitive->uv();
        for (size_t i = 0; i < pv.size(); ++i) {
            vertices.push_back(part.Position + rotation * (pv[i] * part.Scale));
            // Normals go through the inverse scale so flattened boxes keep square edges lit right.
            const Vector3 n = i < pn.size() ? pn[i] : Vector3(0.f, 1.f, 0.f);
            // A zero scale counts as 1 here, which avoids dividing by zero. With scale (2, 1, 1)
            // the normal (0.6, 0.8, 0) becomes (0.3, 0.8, 0) before it is normalised.
            const Vector3 scaled(n.x / (part.Scale.x != 0.f ? part.Scale.x : 1.f), n.y / (part.Scale.y != 0.f ? part.Scale.y : 1.f),
                                 n.z / (part.Scale.z != 0.f ? part.Scale.z : 1.f));
            const float len = glm::length(scaled);
            normals.push_back(rotation * (len > 0.f ? scaled / len : n));
            uv.push_back(i < pu.size() ? pu[i] : Vector2(0.f));
            colors.push_back(part.Tint);
        }
        // A first part with SubMesh 3 makes four lists and leaves 0..2 empty, so list positions
        // stay equal to material indices.
        if (static_cast<int>(triangles.size()) <= part.SubMesh)
            triangles.resize(static_cast<size_t>(part.SubMesh) + 1);
        for (int sub = 0; sub < primitive->subMeshCount(); ++sub)
            for (int index : primitive->GetTriangles(sub))
                triangles[static_cast<size_t>(part.SubMesh)].push_back(base + index);
    }
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setUv(std::move(uv));
    mesh->setColors(std::move(colors));
    mesh->setSubMeshCount(static_cast<int>(triangles.size()));
    for (size_t sub = 0; sub < triangles.size(); ++sub)
        mesh->SetTriangles(triangles[sub], static_cast<int>(sub));
    mesh->RecalculateBounds();
    return mesh;
}

void MeshFilter::Awake()
{
    // Reports only when the primitive is the source that would be used.
    if (!m_Mesh && m_MeshFile.empty() && m_Parts.empty() && !m_Primitive.empty() && !Mesh::SharedPrimitive(m_Primitive))
        Log::Errorf("[MeshFilter] - '{}': unknown primitive '{}' (Box, Sphere, Capsule, Cylinder, Plane or Quad); nothing is drawn",
                    name(), m_Primitive);
}

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const
{
    // Templates never wake, and skins read their mesh from a template: build on first use.
    if (!m_Mesh && !m_MeshFile.empty() && !m_MeshFileTried) {
        // Set before the load, so a failed one isn't repeated. m_Mesh then stays null and the
        // parts or the primitive below get their turn.
        m_MeshFileTried = true;
        m_Mesh = MeshFile::LoadPart(m_MeshFile, m_MeshPart); // logged when missing
    }
    if (!m_Mesh && !m_Parts.empty())
        m_Mesh = BuildMeshFromParts(m_Parts, gameObject() ? gameObject()->name() : std::string("Model"));
    if (!m_Mesh && !m_Primitive.empty())
        m_Mesh = Mesh::SharedPrimitive(m_Primitive);
    return m_Mesh;
}

void MeshFilter::setSharedMesh(std::shared_ptr<Mesh> mesh)
{
    m_Mesh = std::move(mesh);
    // The new mesh may be shared, so the next mesh() call must copy again.
    m_OwnCopy = false;
    // If the sources were kept, the next sharedMesh() could bring a mesh back.
    if (!m_Mesh) {
        m_Primitive.clear();
        m_Parts.clear();
        m_MeshFile.clear();
    }
}

Mesh* MeshFilter::mesh()
{
    if (!m_OwnCopy) {
        auto shared = sharedMesh();
        // Copies what sharedMesh() found or starts an empty mesh, so the result is never null. The
        // filter keeps ownership; don't hold the raw pointer across setSharedMesh().
        m_Mesh = shared ? std::make_shared<Mesh>(*shared) : std::make_shared<Mesh>("Mesh");
        m_OwnCopy = true;
    }
    return m_Mesh.get();
}

} // namespace Platform
