/*
 * Bakes renderers that hold still into shared world-space vertex and index lists and keeps those
 * lists current. Update works in a fixed order: drop members that left or changed, admit settled
 * renderers, rebuild dirty batches, then rebuild the occluder meshes from them. A slot number ties
 * a renderer to its entry in m_Members, and each part there names its batch by index; batches and
 * texture kinds are only appended until Clear, so those indices stay valid. Update makes no GL
 * calls: the Bind methods upload when the context generation or the data version differs from what
 * was last sent.
 */
#include "platform/render/StaticBatches.h"

#include "platform/render/GpuContext.h"
#include "platform/render/Light.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace Platform {

bool SameLook(const Material& a, const Material& b)
{
    // Textures are compared by pointer, so new pixels in the same texture do not count as a change
    // here; UploadKind notices those by version.
    return a.color == b.color && a.mainTexture == b.mainTexture && a.emissionColor == b.emissionColor &&
           a.specular == b.specular && a.shininess == b.shininess && a.unlit == b.unlit && a.doubleSided == b.doubleSided &&
           a.blend == b.blend && a.mainTextureScale == b.mainTextureScale && a.mainTextureOffset == b.mainTextureOffset;
}

StaticBatches::~StaticBatches()
{
    // GL names go first, because Clear discards the only record of them.
    FreeGl();
    Clear();
}

// Deletes names only while the context generation they were made in is live; in another context
// the same number could belong to some other object.
void StaticBatches::FreeGl()
{
    for (Batch& b : m_Batches)
        if (b.vao && GpuContext::IsLive(b.generation)) {
            glDeleteVertexArrays(1, &b.vao);
            glDeleteBuffers(1, &b.vbo);
            glDeleteBuffers(1, &b.ibo);
        }
    for (Occluders& o : m_Occluders)
        if (o.vao && GpuContext::IsLive(o.generation)) {
            glDeleteVertexArrays(1, &o.vao);
            glDeleteBuffers(1, &o.vbo);
            glDeleteBuffers(1, &o.ibo);
        }
    for (TexKind& k : m_Kinds)
        if (k.id && GpuContext::IsLive(k.generation))
            glDeleteTextures(1, &k.id);
}

void StaticBatches::SetEnabled(bool on)
{
    if (on == m_Enabled)
        return;
    m_Enabled = on;
    if (!on) {
        FreeGl();
        Clear();
    }
}

void StaticBatches::Clear()
{
    // Renderers that went since the last frame are no longer ours to touch.
    for (int slot : RenderRegistry::LeftBatches())
        if (slot >= 0 && static_cast<size_t>(slot) < m_Members.size())
            m_Members[static_cast<size_t>(slot)].renderer = nullptr;
    // These slots refer to the member list about to be emptied. Left in place, they would later
    // drop whichever members take the same numbers.
    RenderRegistry::LeftBatches().clear();
    for (Member& m : m_Members)
        if (m.renderer)
            m.renderer->m_StaticSlot = -1;
    m_Members.clear();
    // The free slots have to go together with the members, or TryAdmit would index past the end of
    // the new list.
    m_FreeSlots.clear();
    m_Batches.clear();
    m_Occluders.clear();
    m_Kinds.clear();
}

int StaticBatches::BatchOf(const Renderer& r, int subMesh) const
{
    if (r.m_StaticSlot < 0)
        return -1;
    const Member& m = m_Members[static_cast<size_t>(r.m_StaticSlot)];
    // Parts are indexed by sub-mesh, so the range check is all the lookup needs; an empty sub-mesh
    // has a part too, with batch -1.
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= m.parts.size())
        return -1;
    return m.parts[static_cast<size_t>(subMesh)].batch;
}

bool StaticBatches::Covers(const Renderer& r) const
{
    if (r.m_StaticSlot < 0)
        return false;
    // Parts without a batch are passed over, since they have no triangles to draw. The answer
    // holds for one camera only, as drawnAlone is set per camera.
    for (const Part& p : m_Members[static_cast<size_t>(r.m_StaticSlot)].parts)
        if (p.batch >= 0 && m_Batches[static_cast<size_t>(p.batch)].drawnAlone)
            return false;
    return true;
}

bool StaticBatches::Unchanged(Member& m) const
{
    Renderer& r = *m.renderer;
    // The pointers are compared first, so m.mesh is followed only when it is the mesh the renderer
    // draws now; a mesh that has been replaced may no longer exist.
    if (r.gameObject()->layer() != m.layer || r.drawMesh() != m.mesh || m.mesh->version() != m.meshVersion)
        return false;
    const uint32_t version = r.transform()->worldVersion();
    if (version != m.worldVersion) {
        // Touched, perhaps to the same pose (a script writing its position every frame).
        if (r.drawMatrix() != m.matrix)
            return false;
        // Taking over the new version spares the matrix comparison in the following frames until
        // the transform is touched again.
        m.worldVersion = version;
    }
    for (const Part& p : m.parts) {
        if (p.batch < 0)
            continue;
        const Material& now = r.materialFor(p.subMesh);
        // The address catches a material that was swapped, the look one that was edited in place.
        if (&now != p.material || !SameLook(now, p.look))
            return false;
    }
    return true;
}

// Takes the member out of its batches and frees its slot. `moved` means that the renderer still
// exists and may join again later. An emptied batch stays in the list, because removing it would
// shift the indices held by other members' parts.
void StaticBatches::Drop(int slot, bool moved)
{
    Member& m = m_Members[static_cast<size_t>(slot)];
    for (const Part& p : m.parts) {
        if (p.batch < 0)
            continue;
        Batch& b = m_Batches[static_cast<size_t>(p.batch)];
        b.members.erase(std::remove(b.members.begin(), b.members.end(), slot), b.members.end());
        b.dirty = true;
    }
    if (moved && m.renderer) {
        m.renderer->m_StaticSlot = -1;
        // From now on it waits the long time, so that an object moving now and then does not cause
        // a rebuild at each short rest. With the seen version set to the current one, the
        // admission loop of this same Update already counts still frame 1, and frame 120 comes 119
        // updates later.
        m.renderer->m_WaitLong = true;
        m.renderer->m_StillFrames = 0;
        m.renderer->m_SeenVersion = m.renderer->transform()->worldVersion();
    }
    // The null renderer marks the slot as free, and the copied materials are released with the
    // rest.
    m = Member{};
    m_FreeSlots.push_back(slot);
}

// Kinds and layers are only appended, so the kind index in a batch and the layer number baked into
// its vertices stay right as more textures arrive.
void StaticBatches::Place(const std::shared_ptr<Texture2D>& tex, int& kind, int& layer)
{
    for (size_t k = 0; k < m_Kinds.size(); ++k) {
        TexKind& tk = m_Kinds[k];
        if (tk.width != tex->width() || tk.height != tex->height() || tk.filter != tex->filterMode || tk.wrap != tex->wrapMode)
            continue;
        kind = static_cast<int>(k);
        const auto at = std::find(tk.textures.begin(), tk.textures.end(), tex);
        // For a texture not found, this is the current count, which is the layer it gets below:
        // with three textures present, the new one becomes layer 3.
        layer = static_cast<int>(at - tk.textures.begin());
        if (at == tk.textures.end()) {
            tk.textures.push_back(tex);
            tk.versions.push_back(0);
        }
        return;
    }
    TexKind tk;
    tk.width = tex->width();
    tk.height = tex->height();
    tk.filter = tex->filterMode;
    tk.wrap = tex->wrapMode;
    tk.textures.push_back(tex);
    tk.versions.push_back(0);
    m_Kinds.push_back(std::move(tk));
    kind = static_cast<int>(m_Kinds.size()) - 1;
    layer = 0;
}

namespace {
// Both lists must be sorted by address. The result is sorted and free of duplicates, so its size
// is the true number of lamps: {A, B} with {B, C} gives three, not four.
std::vector<const Light*> Union(const std::vector<const Light*>& a, const std::vector<const Light*>& b)
{
    std::vector<const Light*> out;
    std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}
} // namespace

// Takes the first batch whose key matches and whose lamp set still has room, otherwise appends
// one. Several batches can therefore share a key and differ only in their lamps.
int StaticBatches::FindOrAddBatch(int layer, const int cell[3], bool unlit, bool doubleSided, int texKind,
                                  const std::vector<const Light*>& lamps, const std::vector<const Light*>& rooms)
{
    for (size_t i = 0; i < m_Batches.size(); ++i) {
        Batch& b = m_Batches[i];
        if (b.layer != layer || b.cell[0] != cell[0] || b.cell[1] != cell[1] || b.cell[2] != cell[2] || b.unlit != unlit ||
            b.doubleSided != doubleSided || b.texKind != texKind)
            continue;
        // Only into a batch of its own room: each fragment loops over the batch's lights, so a
        // room's members keep to the room's lamps, and a wall between two rooms (lit from both)
        // does not add the second room's lamps to every pixel of the first.
        if (b.rooms != rooms)
            continue;
        if (unlit) // lights do not matter
            return static_cast<int>(i);
        std::vector<const Light*> both = Union(b.lamps, lamps);
        // With 5 lamps in the batch and 4 on the newcomer, 2 of them shared, the union is 7 and
        // fits. With 1 shared it is 8, and the search goes on.
        if (both.size() <= kMaxLamps) {
            b.lamps = std::move(both);
            return static_cast<int>(i);
        }
    }
    Batch b;
    // A new batch starts within the limit, because TryAdmit turns away renderers with more than
    // kMaxLamps lamps.
    if (!unlit)
        b.lamps = lamps;
    b.rooms = rooms;
    b.layer = layer;
    for (int k = 0; k < 3; ++k)
        b.cell[k] = cell[k];
    b.unlit = unlit;
    b.doubleSided = doubleSided;
    b.texKind = texKind;
    // Appending may move the whole list, so a Batch reference taken before this call must not be
    // used after it.
    m_Batches.push_back(std::move(b));
    return static_cast<int>(m_Batches.size()) - 1;
}

// Every refusal comes before a slot is taken, so a false return leaves members, batches and
// renderer as they were; Update then sets the long wait.
bool StaticBatches::TryAdmit(Renderer& r)
{
    const Mesh* mesh = r.drawMesh();
    if (!mesh || mesh->triangleCount() == 0 || r.translucent())
        return false;
    for (int s = 0; s < mesh->subMeshCount(); ++s)
        if (!mesh->subMeshIndices(s).empty() && r.materialFor(s).IsTransparent())
            return false; // blended: sorted back to front on its own
    const Matrix4 matrix = r.drawMatrix();
    // A NaN or infinity would spread into the baked vertices and through them into the bounds of
    // the whole batch.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            if (!std::isfinite(matrix[c][k]))
                return false;
    const Bounds bounds = r.bounds();
    // Rounds down rather than towards zero, so the cells on both sides of the origin stay
    // separate. A centre at (-3, 4, 10) lies in cell (-1, 1, 1); truncation would put x = -3 and x
    // = 3 together in cell 0.
    int cell[3] = {static_cast<int>(std::floor(bounds.center.x / kCellWidth)),
                         static_cast<int>(std::floor(bounds.center.y / kCellHeight)),
                         static_cast<int>(std::floor(bounds.center.z / kCellWidth))};
    // Lamps that reach it: in range and in their room (switched off or not: a flickering bulb
    // keeps its batch).
    std::vector<const Light*> lamps;
    const float radius = glm::length(bounds.extents);
    for (const Light* l : RenderRegistry::Lights())
        if (l->type() == LightType::Point && l->Reaches(bounds.center, bounds.extents))
            lamps.push_back(l);
    if (lamps.size() > kMaxLamps)
        return false; // lit by more lamps than a set holds (a long wall, a hall floor): it chooses its own 8
    // Union needs this order, and the same goes for the room list below, which FindOrAddBatch
    // compares element by element.
    std::sort(lamps.begin(), lamps.end());
    // Its room: the lamps whose room holds its centre (a wall's half on the room's side of
    // the wall line goes with that room).
    std::vector<const Light*> rooms;
    for (const Light* l : RenderRegistry::Lights()) {
        Vector3 lo, hi;
        if (l->type() == LightType::Point && l->RoomBox(lo, hi) && glm::all(glm::greaterThanEqual(bounds.center, lo)) &&
            glm::all(glm::lessThanEqual(bounds.center, hi)))
            rooms.push_back(l);
    }
    std::sort(rooms.begin(), rooms.end());
    if (!rooms.empty()) // a room is one group however the grid cuts it
        cell[0] = cell[1] = cell[2] = 0;
    int slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<int>(m_Members.size());
        m_Members.emplace_back();
    }
    // Taken only after the list has grown, since emplace_back may move the members.
    Member& m = m_Members[static_cast<size_t>(slot)];
    m.renderer = &r;
    m.mesh = mesh;
    m.meshVersion = mesh->version();
    m.worldVersion = r.transform()->worldVersion();
    m.matrix = matrix;
    m.sphere = Vector4(bounds.center, radius);
    m.extents = bounds.extents;
    m.lamps = lamps;
    m.layer = r.gameObject()->layer();
    // Empty sub-meshes get a part as well, so that a part's index is its sub-mesh number.
    m.parts.resize(static_cast<size_t>(mesh->subMeshCount()));
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        Part& p = m.parts[static_cast<size_t>(s)];
        p.subMesh = s;
        if (mesh->subMeshIndices(s).empty())
            continue;
        const Material& mat = r.materialFor(s);
        p.material = &mat;
        // A copy, because the material can be edited in place. Rebuild bakes this copy and
        // Unchanged compares the live material with it.
        p.look = mat;
        int kind = 0, layer = 0;
        // A material without a texture uses the white one, so its vertices need a layer number
        // like any other and no separate case in the batch.
        Place(mat.mainTexture ? mat.mainTexture : Texture2D::White(), kind, layer);
        p.texLayer = static_cast<float>(layer);
        p.batch = FindOrAddBatch(m.layer, cell, mat.unlit, mat.doubleSided, kind, lamps, rooms);
        // Looked up anew in each round, since the call above may have moved the list.
        Batch& b = m_Batches[static_cast<size_t>(p.batch)];
        // Two sub-meshes of one renderer can land in the same batch. The slot is listed once,
        // because Rebuild goes through all parts of each listed member and would bake the
        // triangles twice.
        if (std::find(b.members.begin(), b.members.end(), slot) == b.members.end())
            b.members.push_back(slot);
        b.dirty = true;
    }
    r.m_StaticSlot = slot;
    return true;
}

// The members' sub-meshes of this batch in world space, with the same arithmetic the shader
// applies per draw (model matrix, inverse-transpose normal matrix left unnormalised, tiling and
// offset, material colour), and mirrored members' triangles turned back to clockwise.
void StaticBatches::Rebuild(Batch& b)
{
    // Found from the address, so `b` has to be an element of m_Batches and not a copy.
    const int index = static_cast<int>(&b - m_Batches.data());
    b.vertices.clear();
    b.indices.clear();
    b.spheres.clear();
    b.extents.clear();
    b.firsts.clear();
    // Gathered again from the members still here, so the lamps of those that left no longer count
    // against the limit.
    if (!b.unlit)
        b.lamps.clear();
    std::vector<int> remap;
    Vector3 lo(0.f), hi(0.f);
    for (int slot : b.members) {
        const Member& m = m_Members[static_cast<size_t>(slot)];
        b.spheres.push_back(m.sphere);
        b.extents.push_back(m.extents);
        b.firsts.push_back(static_cast<uint32_t>(b.indices.size()));
        if (!b.unlit)
            b.lamps = Union(b.lamps, m.lamps);
        const Mesh& mesh = *m.mesh;
        const glm::mat3 m3(m.matrix);
        const float det = glm::determinant(m3);
        // A scale of (2, 1, 1) gives normals the factors (0.5, 1, 1), which keeps them
        // perpendicular to the stretched surface. A matrix flattened to almost no volume has no
        // usable inverse and is applied as it is.
        const glm::mat3 normalMatrix = std::fabs(det) > 1e-12f ? glm::transpose(glm::inverse(m3)) : m3;
        const auto& mp = mesh.vertices();
        const auto& mn = mesh.normals();
        const auto& mu = mesh.uv();
        const auto& mc = mesh.colors();
        for (const Part& p : m.parts) {
            // The member's other sub-meshes may belong to other batches, which bake them on their
            // own.
            if (p.batch != index)
                continue;
            const Material& mat = p.look;
            const Color tint = mat.color;
            const float highlight[2] = {Math::Clamp01(mat.specular), std::clamp(mat.shininess, 1.f, 256.f)};
            // Started afresh for each part: a mesh vertex used by two sub-meshes needs two copies,
            // as tint, layer and highlight are baked into it.
            remap.assign(mp.size(), -1);
            const size_t firstIndex = b.indices.size();
            for (uint32_t i : mesh.subMeshIndices(p.subMesh)) {
                int& at = remap[i];
                // A vertex is baked at its first use and shared afterwards, and unused ones are
                // left out. In an empty batch the mesh indices 4, 5, 4 become 0, 1, 0.
                if (at < 0) {
                    at = static_cast<int>(b.vertices.size());
                    const Vector3 w(m.matrix * Vector4(mp[i], 1.f));
                    // Meshes may lack normals, texture coordinates or colours; the gaps are filled
                    // with an upward normal, zero coordinates and white.
                    const Vector3 n = normalMatrix * (i < mn.size() ? mn[i] : Vector3(0.f, 1.f, 0.f));
                    const Vector2 t = (i < mu.size() ? mu[i] : Vector2(0.f)) * mat.mainTextureScale + mat.mainTextureOffset;
                    const Color c = i < mc.size() ? mc[i] : Color::White();
                    Vertex v{{w.x, w.y, w.z}, {n.x, n.y, n.z}, {t.x, t.y}, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a},
                             p.texLayer, {highlight[0], highlight[1]}, {mat.emissionColor.r, mat.emissionColor.g, mat.emissionColor.b}};
                    b.vertices.push_back(v);
                    // The first vertex starts the box. Starting from the zeros above would stretch
                    // the bounds to the world origin.
                    if (b.vertices.size() == 1) {
                        lo = hi = w;
                    } else {
                        lo = glm::min(lo, w);
                        hi = glm::max(hi, w);
                    }
                }
                b.indices.push_back(static_cast<uint32_t>(at));
            }
            // A negative determinant means the matrix mirrors and so reverses the winding.
            // Swapping the last two corners turns (0, 1, 2) into (0, 2, 1); starting at firstIndex
            // leaves the parts baked earlier alone.
            if (det < 0.f)
                for (size_t t = firstIndex; t + 2 < b.indices.size(); t += 3)
                    std::swap(b.indices[t + 1], b.indices[t + 2]);
        }
    }
    // Closes the last range: members with 36 and 12 indices give 0, 36, 48.
    b.firsts.push_back(static_cast<uint32_t>(b.indices.size()));
    // Kept for the occluders and a lost context's upload: only as much as they hold, not the
    // growth room of the appends (up to twice the data, several MB for the house).
    b.vertices.shrink_to_fit();
    b.indices.shrink_to_fit();
    b.bounds = Bounds::FromMinMax(lo, hi);
    b.radius = glm::length(b.bounds.extents);
    // Only marks the data as newer than the GL copy; the upload waits until the batch is bound.
    ++b.version;
    b.dirty = false;
}

void StaticBatches::UploadKind(TexKind& k)
{
    const uint64_t gen = GpuContext::Generation();
    // The storage is allocated for a fixed number of layers, so one more texture means a new array
    // and sending the layers again.
    if (k.generation != gen || k.uploadedLayers != k.textures.size()) {
        // A name from an earlier generation is not deleted, as it does not belong to the current
        // context.
        if (k.id && k.generation == gen)
            glDeleteTextures(1, &k.id);
        glGenTextures(1, &k.id);
        k.generation = gen;
        k.uploadedLayers = k.textures.size();
        // The new storage holds no pixels yet, so what was recorded as sent to the old one no
        // longer counts.
        std::fill(k.versions.begin(), k.versions.end(), 0);
        glBindTexture(GL_TEXTURE_2D_ARRAY, k.id);
        glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, k.width, k.height, static_cast<GLsizei>(k.textures.size()), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        // The same sampling as a single texture of this kind (SceneRenderer::BindTexture).
        const bool point = k.filter == FilterMode::Point;
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = k.wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, wrap);
    } else {
        glBindTexture(GL_TEXTURE_2D_ARRAY, k.id);
    }
    bool changed = false;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t i = 0; i < k.textures.size(); ++i) {
        const Texture2D& t = *k.textures[i];
        if (k.versions[i] == t.version())
            continue;
        // Recorded before the size check, so a texture without matching pixels is looked at again
        // only once its version changes.
        k.versions[i] = t.version();
        if (t.pixels().size() != static_cast<size_t>(k.width) * static_cast<size_t>(k.height))
            continue; // no pixels made (nothing to show): the layer stays as it was
        glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, static_cast<GLint>(i), k.width, k.height, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        t.pixels().data());
        changed = true;
    }
    // Done once after the loop, because one call rebuilds the smaller levels of every layer.
    if (changed)
        glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
}

void StaticBatches::Bind(Batch& b)
{
    const uint64_t gen = GpuContext::Generation();
    if (b.generation != gen) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        b.generation = gen;
        // Data versions start at 1, so 0 forces the upload below into the new buffers.
        b.uploaded = 0;
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        // The vertex array remembers its index buffer, so this has to follow glBindVertexArray.
        // The index upload below relies on that and binds no index buffer itself.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        // A vertex is 18 floats, 72 bytes; the layer, for instance, follows 12 floats and sits at
        // byte 48.
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        auto attrib = [&](GLuint at, GLint n, size_t offset) {
            glEnableVertexAttribArray(at);
            glVertexAttribPointer(at, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        };
        attrib(0, 3, offsetof(Vertex, pos));
        attrib(1, 3, offsetof(Vertex, nrm));
        attrib(2, 2, offsetof(Vertex, uv));
        attrib(3, 4, offsetof(Vertex, col));
        attrib(4, 1, offsetof(Vertex, layer));
        attrib(5, 2, offsetof(Vertex, highlight));
        attrib(6, 3, offsetof(Vertex, emission));
    } else {
        glBindVertexArray(b.vao);
    }
    if (b.uploaded != b.version) {
        b.uploaded = b.version;
        // Unlike the index buffer, the array buffer binding is not part of the vertex array, so it
        // is set again before each upload.
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(Vertex)), b.vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)), b.indices.data(),
                     GL_STATIC_DRAW);
    }
    if (b.texKind >= 0)
        UploadKind(m_Kinds[static_cast<size_t>(b.texKind)]);
}

void StaticBatches::Update()
{
    if (!m_Enabled) {
        RenderRegistry::LeftBatches().clear();
        return;
    }
    // These come first: their renderers may be destroyed, and the pass after this one follows the
    // pointer of every member that still has one.
    for (int slot : RenderRegistry::LeftBatches())
        if (slot >= 0 && static_cast<size_t>(slot) < m_Members.size() && m_Members[static_cast<size_t>(slot)].renderer) {
            m_Members[static_cast<size_t>(slot)].renderer = nullptr; // gone or disabled: never touched again
            Drop(slot, false);
        }
    RenderRegistry::LeftBatches().clear();
    for (size_t slot = 0; slot < m_Members.size(); ++slot)
        if (m_Members[slot].renderer && !Unchanged(m_Members[slot]))
            Drop(static_cast<int>(slot), true);
    for (Renderer* r : RenderRegistry::Renderers()) {
        if (r->m_StaticSlot >= 0 || !r->staticBatchable())
            continue;
        const uint32_t version = r->transform()->worldVersion();
        // Any new world version restarts the count, even when the pose came out the same.
        if (version != r->m_SeenVersion) {
            r->m_SeenVersion = version;
            r->m_StillFrames = 0;
            continue;
        }
        if (r->m_StillFrames < kResettleFrames)
            ++r->m_StillFrames;
        // A pose first seen in one Update counts 1 in the next and 2 in the one after, when a new
        // renderer is first tried. After a refusal it is tried again only after kResettleFrames,
        // which keeps the walk over all lights from running every frame.
        if (r->m_StillFrames >= (r->m_WaitLong ? kResettleFrames : kSettleFrames) && !TryAdmit(*r)) {
            r->m_WaitLong = true;
            r->m_StillFrames = 0;
        }
    }
    bool rebuilt = false;
    for (Batch& b : m_Batches)
        if (b.dirty) {
            Rebuild(b);
            rebuilt = true;
        }
    // Waits until all batches are rebuilt, since one occluder mesh copies vertices from several
    // batches of its layer.
    if (rebuilt)
        RebuildOccluders();
}

void StaticBatches::RebuildOccluders()
{
    // The entries are emptied but kept, so their GL names and version counters carry on.
    for (Occluders& o : m_Occluders) {
        o.positions.clear();
        o.indices.clear();
        o.batches.clear();
    }
    std::vector<int> remap;
    for (size_t bi = 0; bi < m_Batches.size(); ++bi) {
        const Batch& b = m_Batches[bi];
        // The ranges read below are only there when firsts has one entry more than there are
        // members, as Rebuild leaves it.
        if (b.doubleSided || b.indices.empty() || b.firsts.size() != b.extents.size() + 1)
            continue;
        Occluders* o = nullptr;
        remap.assign(b.vertices.size(), -1);
        for (size_t i = 0; i < b.extents.size(); ++i) {
            // Large and simple: walls, floors, ceilings, a wardrobe's box, not a chair's rails
            // (a detailed model costs more to send twice than the little it hides).
            const Vector3 e = b.extents[i] * 2.f;
            // Counts the axes that are wide enough. A wall of 4 x 2.5 x 0.1 m has two and
            // qualifies; a post of 0.1 x 2 x 0.1 m has one and does not.
            const int wide = (e.x >= kOccluderSize) + (e.y >= kOccluderSize) + (e.z >= kOccluderSize);
            // The range counts indices, three to a triangle, so the limit is 768.
            if (wide < 2 || b.firsts[i + 1] - b.firsts[i] > 3 * kOccluderTriangles)
                continue;
            // Looked up at the batch's first large member, so a batch without any is not listed
            // and one with several is listed once. The pointer stays good for the rest of the
            // batch, because the list grows only while it is still null.
            if (!o) {
                auto at = std::find_if(m_Occluders.begin(), m_Occluders.end(), [&](const Occluders& x) { return x.layer == b.layer; });
                if (at == m_Occluders.end()) {
                    m_Occluders.emplace_back();
                    m_Occluders.back().layer = b.layer;
                    at = m_Occluders.end() - 1;
                }
                o = &*at;
                o->batches.push_back(static_cast<int>(bi));
            }
            for (uint32_t k = b.firsts[i]; k < b.firsts[i + 1]; ++k) {
                int& v = remap[b.indices[k]];
                if (v < 0) {
                    // Three floats make one position, so with 12 floats stored the next vertex is
                    // number 4.
                    v = static_cast<int>(o->positions.size() / 3);
                    const float* p = b.vertices[b.indices[k]].pos;
                    o->positions.insert(o->positions.end(), p, p + 3);
                }
                o->indices.push_back(static_cast<uint32_t>(v));
            }
        }
    }
    // Emptied meshes are counted up too, so that Bind replaces their old triangles.
    for (Occluders& o : m_Occluders)
        ++o.version;
}

void StaticBatches::Bind(Occluders& o)
{
    const uint64_t gen = GpuContext::Generation();
    // Works like the batch's Bind: new names for a new context generation, then an upload whenever
    // the version differs.
    if (o.generation != gen) {
        glGenVertexArrays(1, &o.vao);
        glGenBuffers(1, &o.vbo);
        glGenBuffers(1, &o.ibo);
        o.generation = gen;
        o.uploaded = 0;
        glBindVertexArray(o.vao);
        glBindBuffer(GL_ARRAY_BUFFER, o.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, o.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    } else {
        glBindVertexArray(o.vao);
    }
    if (o.uploaded != o.version) {
        o.uploaded = o.version;
        glBindBuffer(GL_ARRAY_BUFFER, o.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(o.positions.size() * sizeof(float)), o.positions.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(o.indices.size() * sizeof(uint32_t)), o.indices.data(),
                     GL_STATIC_DRAW);
    }
}

} // namespace Platform
