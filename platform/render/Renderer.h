#pragma once
// Base of everything drawn in the world (MeshRenderer, TextMesh, ParticleSystem): its
// materials, one per sub-mesh, and the enabled switch. A renderer is drawn while it is enabled
// and its object active in the hierarchy.
//
// Shared and instanced materials: sharedMaterial()/sharedMaterials() are the materials as
// authored, possibly shared with other renderers; material()/materials() first replace them
// with this renderer's own copies (once), so colour changes touch this renderer only.
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

namespace Platform {

class Renderer : public Behaviour {
    HH_COMPONENT(Renderer)
public:
    ~Renderer() override;

    // First material, or null when none is set (drawn with Material::Default()).
    std::shared_ptr<Material> sharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials[0]; }
    void setSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return m_Materials; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of the first material (made from the shared one, or from the
    // default, on first call). Never null.
    Material* material();
    // Own copies of every material.
    std::vector<Material*> materials();

    // Draw data (renderer side) ----------------------------------------------------------------
    // Mesh to draw, or null for nothing; its sub-mesh i uses material i (the last one repeats).
    virtual const Mesh* drawMesh() const = 0;
    // Object-to-world matrix of drawMesh()'s vertices.
    virtual Matrix4 drawMatrix() const;
    // Called once per camera before its pass: camera-facing geometry rebuilds here.
    virtual void PrepareForCamera(const Vector3& /*cameraPosition*/, const Vector3& /*right*/, const Vector3& /*up*/) {}
    // Blended regardless of the material (vertex alpha: particles, faded text).
    virtual bool translucent() const { return false; }
    // May be merged with still renderers of the same look into one draw (plain meshes; not
    // camera-facing or rebuilt geometry).
    virtual bool staticBatchable() const { return false; }
    // The material drawn for sub-mesh `i`.
    const Material& materialFor(int subMesh) const;
    // World-space bounds of the drawn mesh (a box around the transformed local box).
    Bounds bounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<std::shared_ptr<Material>> m_Materials;

private:
    friend class StaticBatches;
    std::vector<bool> m_Instanced; // per material: already this renderer's own copy
    // Kept by StaticBatches (render thread, once per frame): the member slot while this
    // renderer is part of a batch (-1 not), the world-pose version last seen, how many frames
    // it has held still, and whether it must hold still longer before it tries again (it left
    // a batch by moving, or could not join).
    int m_StaticSlot = -1;
    uint32_t m_SeenVersion = 0;
    int m_StillFrames = 0;
    bool m_WaitLong = false;
};

} // namespace Platform
