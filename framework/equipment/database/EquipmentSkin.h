#pragma once
// A replacement look for the handler's item model: the mesh of FPMesh's filter and a list of
// materials. FPMesh is a renderer on a template object (its MeshFilter supplies the mesh).
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <vector>

namespace Ordvane {

struct EquipmentSkin {
    HH_RECORD_TYPE(EquipmentSkin);
    Platform::Ref<Platform::MeshRenderer> FPMesh;               // {"asset": template path}; may be null
    std::vector<std::shared_ptr<Platform::Material>> FPMaterials;

    // The mesh of FPMesh's filter, or null.
    std::shared_ptr<Platform::Mesh> Mesh() const;
};

} // namespace Ordvane
