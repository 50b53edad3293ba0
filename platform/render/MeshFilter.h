#pragma once
// Holds the mesh a MeshRenderer on the same object draws. Scenes name a generated primitive
// ("m_Primitive": "Box" | "Sphere" | "Capsule" | "Cylinder" | "Plane" | "Quad"), build a model
// from placed primitives ("m_Parts", below; takes precedence) or name one part of a generated
// model file ("m_Mesh": "models/Ghost.mesh", "m_MeshPart": "Head"; wins over both, loaded on first
// use, so headless runs never read it); code may set any mesh. sharedMesh() may be shared with other filters; mesh() gives this filter its own copy
// (once) so it can be edited without touching the others.
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// One primitive placed in a built model: scaled, then turned (Euler degrees), then moved
// (metres, the model's own space), tinted through the vertex colour and drawn with the
// renderer's material of index SubMesh (0..15).
struct MeshPart {
    HH_RECORD_TYPE(MeshPart);
    std::string Primitive = "Box";
    Vector3 Position{0.f};
    Vector3 Rotation{0.f};
    Vector3 Scale{1.f};
    Color Tint = Color::White();
    int SubMesh = 0;
};

// One mesh of all parts, a sub-mesh per material index used (empty indices stay empty). Parts
// with an unknown primitive or a sub-mesh index outside 0..15 are left out with an error.
std::shared_ptr<Mesh> BuildMeshFromParts(const std::vector<MeshPart>& parts, const std::string& name);

class MeshFilter : public Component {
    HH_COMPONENT(MeshFilter)
public:
    // The mesh drawn: the one set in code, else the shared primitive named by m_Primitive.
    std::shared_ptr<Mesh> sharedMesh() const;
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    // True when the mesh is built from placed parts (authored in metres, unscaled).
    bool HasParts() const { return !m_Parts.empty(); }
    // This filter's own editable copy.
    Mesh* mesh();

    void Awake() override;

private:
    std::string m_Primitive; // empty: no primitive
    std::vector<MeshPart> m_Parts; // built once, on first use, into the shared mesh
    std::string m_MeshFile;        // "m_Mesh": content path of a model file; empty: none
    std::string m_MeshPart;        // the part of that file this filter draws
    mutable bool m_MeshFileTried = false; // a missing file or part is looked up once, not every frame
    mutable std::shared_ptr<Mesh> m_Mesh;
    bool m_OwnCopy = false;
};

} // namespace Platform
