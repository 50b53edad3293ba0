/*
 * Looks up the MeshFilter on the same object when first drawn, keeps the reference, and draws its
 * shared mesh, or nothing without a filter.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/scene/GameObject.h"

namespace Platform {

HH_REGISTER_COMPONENT(Platform::MeshRenderer, Platform::Renderer)
void MeshRenderer::RegisterType(TypeBuilder<MeshRenderer>&) {}

const Mesh* MeshRenderer::drawMesh() const
{
    if (!m_Filter)
        m_Filter = GetComponent<MeshFilter>();
    if (!m_Filter)
        return nullptr;
    return m_Filter->sharedMesh().get();
}

} // namespace Platform
