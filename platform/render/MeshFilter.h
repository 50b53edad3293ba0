#pragma once
// Holds the mesh a MeshRenderer on the same object draws. Scenes name a generated primitive
// ("m_Primitive": "Box" | "Sphere" | "Capsule" | "Cylinder" | "Plane" | "Quad"); code may set
// any mesh. sharedMesh() may be shared with other filters; mesh() gives this filter its own copy
// (once) so it can be edited without touching the others.
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <string>

namespace Platform {

class MeshFilter : public Component {
    HH_COMPONENT(MeshFilter)
public:
    // The mesh drawn: the one set in code, else the shared primitive named by m_Primitive.
    std::shared_ptr<Mesh> sharedMesh() const;
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    // This filter's own editable copy.
    Mesh* mesh();

    void Awake() override;

private:
    std::string m_Primitive; // empty: no primitive
    mutable std::shared_ptr<Mesh> m_Mesh;
    bool m_OwnCopy = false;
};

} // namespace Platform
