#pragma once
// Draws the mesh of the MeshFilter on the same object with its materials, lit by up to 8
// lights, in the opaque or blended pass by material.
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace Platform {

class MeshRenderer : public Renderer {
    HH_COMPONENT(MeshRenderer)
public:
    const Mesh* drawMesh() const override;
    bool staticBatchable() const override { return true; }

private:
    mutable Ref<MeshFilter> m_Filter; // found on first draw, looked up again if it goes
};

} // namespace Platform
