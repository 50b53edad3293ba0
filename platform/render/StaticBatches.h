#pragma once
// Still mesh renderers merged into few draws. Members are grouped by layer, by a coarse grid
// cell (about a room; the cell of their bounds' centre), by lit or unlit, one- or two-sided,
// and by the kind of their texture (size, filtering, wrap); everything else that tells their
// materials apart travels with the vertices: the material colour is folded into the vertex
// colour, tiling and offset into the texture coordinates, specular and emission are per-vertex
// constants, and each texture is one layer of an array texture of its kind. A batch is drawn in
// world space with the batch variant of the scene shader, which computes what the separate
// draws compute.
//
// A renderer joins once its world pose, mesh and materials have held still for a few frames;
// it leaves (and its batch is rebuilt) the frame any of them changes or it is disabled or
// destroyed, and is drawn on its own from that frame on. Blended materials and camera-facing
// or rebuilt renderers never join.
//
// Owned by the scene renderer on its GL context; Update runs once at the start of each drawn
// frame, after LateUpdate, so nothing moves between it and the draws. The merged vertices and
// the textures keep their CPU copies, so a lost context re-uploads them on the next draw.
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform {

class Light;
class Renderer;

class StaticBatches {
public:
    // One merged vertex (the batch shader's attributes 0..6).
    struct Vertex {
        float pos[3];       // world, metres
        float nrm[3];       // world, the inverse-transpose normal matrix applied, not normalised
        float uv[2];        // tiling and offset applied
        float col[4];       // vertex colour times the material colour
        float layer;        // of the batch's array texture
        float highlight[2]; // highlight strength 0..1, shininess 1..256
        float emission[3];  // display colour, added after the curve
    };
    struct Batch {
        int layer = 0;
        int cell[3] = {0, 0, 0};
        bool unlit = false;
        bool doubleSided = false;
        int texKind = -1; // index into the array textures
        // The point lights (lamps) in range of any member, by address, sorted; kept to at most
        // kMaxLamps so that with a moving light the batch still fits one light set. Compared,
        // never followed (a destroyed light's address may linger until the batch is rebuilt).
        std::vector<const Light*> lamps;
        // The room its members lie in, as the lamps whose room (Light::RoomBox) holds their
        // centres, by address, sorted; empty outside every lamp's room. Members of one room
        // share batches, so a batch is drawn with its own room's lamps and a room out of view
        // sends nothing. Compared, never followed.
        std::vector<const Light*> rooms;
        std::vector<Vertex> vertices;
        std::vector<uint32_t> indices; // clockwise front faces
        Bounds bounds;         // world, around the vertices
        float radius = 0.f;    // of the sphere around `bounds`
        std::vector<Vector4> spheres; // each member's bounds as it is lit on its own: centre, radius
        std::vector<Vector3> extents; // ... and their half sizes (world metres), as `spheres`
        // Where each member's triangles lie in `indices` (members in the order of `spheres`):
        // member i is [firsts[i], firsts[i + 1]); one entry more than there are members, so a
        // pass that sees part of the batch draws runs of neighbouring members as ranges.
        std::vector<uint32_t> firsts;
        std::vector<int> members;     // member slots
        bool dirty = true;            // rebuilt at the next Update
        bool drawnAlone = false;      // this camera draws its members one by one (set per camera)
        // GL copy: names, context generation, vertex data version uploaded.
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t generation = 0, uploaded = 0, version = 1;
    };

    // The large members of one layer's one-sided batches (walls, floors, ceilings, large
    // furniture) merged into one mesh of positions only, for a depth pass before the colour
    // pass: what they hide (the rooms behind a wall, the floor behind a wardrobe) then fails the
    // depth test before it is shaded. The positions are the batches' own values, so the colour
    // pass's depths are exactly equal.
    struct Occluders {
        int layer = 0;
        std::vector<float> positions;   // xyz, world metres
        std::vector<uint32_t> indices;  // clockwise front faces
        std::vector<int> batches;       // the batches whose members are in it
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t generation = 0, uploaded = 0, version = 1;
    };
    // A member is an occluder when at least this wide (metres) along two axes of its bounds and
    // made of at most this many triangles.
    static constexpr float kOccluderSize = 1.f;
    static constexpr uint32_t kOccluderTriangles = 256;

    StaticBatches() = default;
    ~StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    // Off: every batch is dropped and every renderer draws on its own.
    void SetEnabled(bool on);
    // Once per frame before any draw: drops members that changed or went, admits renderers
    // that held still, rebuilds the batches that changed.
    void Update();

    std::vector<Batch>& batches() { return m_Batches; }
    std::vector<Occluders>& occluders() { return m_Occluders; }
    // Binds its vertex array (uploading it first when needed): attribute 0 only.
    void Bind(Occluders& o);
    // The batch drawing sub-mesh `subMesh` of `r`, or -1 when that sub-mesh is drawn on its own.
    int BatchOf(const Renderer& r, int subMesh) const;
    // Every sub-mesh of `r` is drawn by a batch this camera draws whole.
    bool Covers(const Renderer& r) const;

    // Binds the batch's vertex array (uploading it first when needed) and its array texture
    // on the active texture unit. Needs the context current.
    void Bind(Batch& b);

    // Frames a renderer must hold still before it joins; after it left by moving or could not join.
    static constexpr int kSettleFrames = 2;
    static constexpr int kResettleFrames = 120;
    // Grid cell of a batch, metres (x and z about two rooms, y one storey): larger cells make
    // fewer draws but send more geometry that is out of view.
    static constexpr float kCellWidth = 8.f;
    static constexpr float kCellHeight = 3.f;
    // Lamps one batch may gather: one of the 8 lights of a set is left for a moving light.
    static constexpr size_t kMaxLamps = 7;

private:
    struct Part {
        int subMesh = 0;
        const Material* material = nullptr;
        Material look; // as it was when the member joined
        int batch = -1;
        float texLayer = 0.f;
    };
    struct Member {
        Renderer* renderer = nullptr; // null: a free slot
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        uint32_t worldVersion = 0;
        Matrix4 matrix{1.f};
        Vector4 sphere{0.f}; // world bounds: centre, radius
        Vector3 extents{0.f}; // world bounds: half size
        int layer = 0;
        std::vector<const Light*> lamps; // point lights in range when it joined, sorted
        std::vector<Part> parts; // index = sub-mesh; batch -1 for empty sub-meshes
    };
    // Textures of one size, filtering and wrap as the layers of one array texture.
    struct TexKind {
        int width = 1, height = 1;
        FilterMode filter = FilterMode::Bilinear;
        TextureWrapMode wrap = TextureWrapMode::Repeat;
        std::vector<std::shared_ptr<Texture2D>> textures; // layer order; kept alive here
        std::vector<uint64_t> versions;                   // uploaded per layer
        unsigned id = 0;
        uint64_t generation = 0;
        size_t uploadedLayers = 0;
    };

    // Whether `r` still draws exactly what member `m` baked (pose, mesh, materials, layer).
    bool Unchanged(Member& m) const;
    bool TryAdmit(Renderer& r);
    void Drop(int slot, bool moved);
    // The texture's kind and layer, added when new.
    void Place(const std::shared_ptr<Texture2D>& tex, int& kind, int& layer);
    int FindOrAddBatch(int layer, const int cell[3], bool unlit, bool doubleSided, int texKind, const std::vector<const Light*>& lamps,
                       const std::vector<const Light*>& rooms);
    void Rebuild(Batch& b);
    void RebuildOccluders();
    void UploadKind(TexKind& k);
    void FreeGl();
    void Clear();

    bool m_Enabled = true;
    std::vector<Member> m_Members;
    std::vector<int> m_FreeSlots;
    std::vector<Batch> m_Batches;
    std::vector<Occluders> m_Occluders;
    std::vector<TexKind> m_Kinds;
};

// Same appearance apart from texture tiling, offset and name.
bool SameLook(const Material& a, const Material& b);

} // namespace Platform
