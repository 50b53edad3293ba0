/*
 * Keeps a renderer's registration and its materials. Enabling and disabling add it to and remove
 * it from the list the frame walks. m_Instanced runs parallel to m_Materials and marks the slots
 * that already hold a private copy, so the setters clear the flags of what they replace.
 */
#include "platform/render/Renderer.h"

#include "platform/render/RenderRegistry.h"
#include "platform/scene/GameObject.h"

namespace Platform {

HH_REGISTER_ABSTRACT(Platform::Renderer, Platform::Behaviour)
void Renderer::RegisterType(TypeBuilder<Renderer>& t) { t.Field("m_Materials", &Renderer::m_Materials); }

// Safe after an earlier OnDisable: removing an absent entry does nothing, and the slot is already
// -1, so it is not reported twice.
Renderer::~Renderer() { Renderer::OnDisable(); }

void Renderer::OnEnable() { RenderRegistry::Add(RenderRegistry::Renderers(), this); }
void Renderer::OnDisable()
{
    RenderRegistry::Remove(RenderRegistry::Renderers(), this);
    // Its batch drops it at the next frame (by slot: this object may be gone by then).
    if (m_StaticSlot >= 0)
        RenderRegistry::LeftBatches().push_back(m_StaticSlot);
    m_StaticSlot = -1;
    m_StillFrames = 0;
}

void Renderer::setSharedMaterial(std::shared_ptr<Material> m)
{
    if (m_Materials.empty())
        m_Materials.resize(1);
    m_Materials[0] = std::move(m);
    m_Instanced.resize(m_Materials.size(), false);
    m_Instanced[0] = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m)
{
    m_Materials = std::move(m);
    m_Instanced.assign(m_Materials.size(), false);
}

Material* Renderer::material()
{
    if (m_Materials.empty())
        m_Materials.resize(1);
    return materials()[0];
}

// The pointers stay owned by m_Materials and last until their slot is replaced. A null slot
// becomes a copy of the default material; an empty list yields an empty result, which is why
// material() adds a slot first.
std::vector<Material*> Renderer::materials()
{
    m_Instanced.resize(m_Materials.size(), false);
    std::vector<Material*> out;
    for (size_t i = 0; i < m_Materials.size(); ++i) {
        if (!m_Instanced[i]) {
            const Material& from = m_Materials[i] ? *m_Materials[i] : *Material::Default();
            auto own = std::make_shared<Material>(from);
            own->name = from.name + " (Instance)";
            m_Materials[i] = std::move(own);
            m_Instanced[i] = true;
        }
        out.push_back(m_Materials[i].get());
    }
    return out;
}

const Material& Renderer::materialFor(int subMesh) const
{
    if (m_Materials.empty())
        return *Material::Default();
    // With two materials, sub-mesh 5 uses index 1; a negative index uses 0.
    size_t i = std::min(static_cast<size_t>(std::max(subMesh, 0)), m_Materials.size() - 1);
    return m_Materials[i] ? *m_Materials[i] : *Material::Default();
}

Matrix4 Renderer::drawMatrix() const { return transform()->localToWorldMatrix(); }

Bounds Renderer::bounds() const
{
    const Mesh* mesh = drawMesh();
    if (!mesh)
        return {transform()->position(), Vector3(0.f)};
    const Bounds& b = mesh->bounds();
    Matrix4 m = drawMatrix();
    Vector3 c = Vector3(m * Vector4(b.center, 1.f));
    // Extents of a transformed box: |M| applied to the local extents.
    Vector3 e(0.f);
    // A unit-extent cube turned 45 degrees about y gets x and z extents of about 1.41, and y stays
    // 1.
    for (int i = 0; i < 3; ++i)
        e += glm::abs(Vector3(m[i])) * b.extents[i];
    return {c, e};
}

} // namespace Platform
