#include "platform/render/MeshFilter.h"

#include "platform/scene/GameObject.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::MeshFilter, Platform::Component)
void MeshFilter::RegisterType(TypeBuilder<MeshFilter>& t) { t.Field("m_Primitive", &MeshFilter::m_Primitive); }

void MeshFilter::Awake()
{
    if (!m_Mesh && !m_Primitive.empty() && !Mesh::SharedPrimitive(m_Primitive))
        Log::Errorf("[MeshFilter] - '{}': unknown primitive '{}' (Box, Sphere, Capsule, Cylinder, Plane or Quad); nothing is drawn",
                    name(), m_Primitive);
}

std::shared_ptr<Mesh> MeshFilter::sharedMesh() const
{
    if (!m_Mesh && !m_Primitive.empty())
        m_Mesh = Mesh::SharedPrimitive(m_Primitive);
    return m_Mesh;
}

void MeshFilter::setSharedMesh(std::shared_ptr<Mesh> mesh)
{
    m_Mesh = std::move(mesh);
    m_OwnCopy = false;
    if (!m_Mesh)
        m_Primitive.clear();
}

Mesh* MeshFilter::mesh()
{
    if (!m_OwnCopy) {
        auto shared = sharedMesh();
        m_Mesh = shared ? std::make_shared<Mesh>(*shared) : std::make_shared<Mesh>("Mesh");
        m_OwnCopy = true;
    }
    return m_Mesh.get();
}

} // namespace Platform
