/*
 * Collects level colliders as world-space triangles and turns them into a Detour navigation mesh
 * that can be carved later. Triangles pass tile by tile through Recast: voxels, walkability
 * filters, erosion by the agent's radius, then flat layers. The layers go into the tile cache,
 * which builds the mesh tiles from them. The tile cache and the mesh share one origin and tile
 * size, and both end up owned by the returned NavMeshData along with the helpers the cache points
 * to. Gathering reads the live scenes, while building works from the copied triangles alone.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include "platform/core/Log.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {
// Tiles are stored as they are: memory is cheap at house size and rebuilds stay fast.
struct PlainCompressor final : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int maxSize,
                      int* compressedSize) override
    {
        // Tile data is copied whole, so the target must hold the full source; a short one fails
        // here before memcpy could write past its end.
        if (bufferSize > maxSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, bufferSize);
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer, const int maxSize,
                        int* bufferSize) override
    {
        if (compressedSize > maxSize)
            return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, compressedSize);
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// Every polygon is plain walkable ground (area 0, flag 1: what the query filter includes).
struct WalkableProcess final : dtTileCacheMeshProcess {
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override
    {
        for (int i = 0; i < params->polyCount; ++i) {
            polyAreas[i] = 0;
            // The query filter passes a polygon that shares a flag bit with its include mask; a
            // flag of 0 would hide the ground from path searches.
            polyFlags[i] = 1;
        }
    }
};

constexpr int MaxLayersPerTile = 8;
// Tiles in the grid, at most: with MaxLayersPerTile layers each this fills the 14 tile bits of a
// Detour tile reference (the rest address polygons). At the default 6.4 m tiles that is a square
// of about 290 m, far more than a house.
constexpr int MaxTiles = (1 << 14) / MaxLayersPerTile;

// Walkable by slope whatever the winding: meshes from different tools disagree on it, and the
// merge of spans keeps the top surface's mark.
void MarkWalkable(const NavGeometry& g, const std::vector<int>& tris, float slopeDegrees, std::vector<unsigned char>& areas)
{
    // The limit as the vertical part of a unit normal: a 45 degree slope gives about 0.707, and
    // flatter ground has a larger value.
    const float minY = std::cos(slopeDegrees * 0.017453292f);
    areas.assign(tris.size() / 3, RC_NULL_AREA);
    for (size_t i = 0; i < areas.size(); ++i) {
        const float* a = &g.vertices[tris[i * 3] * 3];
        const float* b = &g.vertices[tris[i * 3 + 1] * 3];
        const float* c = &g.vertices[tris[i * 3 + 2] * 3];
        const Vector3 e0(b[0] - a[0], b[1] - a[1], b[2] - a[2]), e1(c[0] - a[0], c[1] - a[1], c[2] - a[2]);
        const Vector3 n = glm::cross(e0, e1);
        const float len = glm::length(n);
        // Degenerate triangles have a cross product near zero and stay unwalkable, which also
        // avoids the division by zero. The absolute value makes an upside-down winding count like
        // an upright one.
        if (len > 1e-12f && std::fabs(n.y / len) >= minY)
            areas[i] = RC_WALKABLE_AREA;
    }
}

// Smallest power of two not below v: 100 gives 128, and values up to 1 give 1.
int NextPow2(int v)
{
    int p = 1;
    while (p < v)
        p <<= 1;
    return p;
}
// Whole part of the base-2 logarithm for v of 1 or more: 128 gives 7, 100 gives 6.
int Log2(int v)
{
    int r = 0;
    while ((1 << (r + 1)) <= v)
        ++r;
    return r;
}
} // namespace

NavMeshData::NavMeshData() = default;
NavMeshData::~NavMeshData()
{
    // This body runs before the members are destroyed, so the helpers still exist while the cache
    // goes. Either pointer may be null after a build that stopped early; Detour's free functions
    // accept that.
    dtFreeTileCache(tileCache);
    dtFreeNavMesh(navMesh);
}

void NavGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // Vertices are not shared: each call appends three new ones, so the second triangle gets
    // indices 3, 4 and 5.
    const int base = static_cast<int>(vertices.size() / 3);
    for (const Vector3& v : {a, b, c}) {
        vertices.push_back(v.x);
        vertices.push_back(v.y);
        vertices.push_back(v.z);
    }
    triangles.insert(triangles.end(), {base, base + 1, base + 2});
}

NavGeometry NavMeshBuilder::GatherSceneGeometry()
{
    NavGeometry g;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* go : scene->AllObjects()) {
            // An obstacle on a parent leaves out the colliders of the objects below it too, so a
            // door's panels don't become permanent walls that switching the obstacle off could not
            // open.
            if (!go->activeInHierarchy() || go->GetComponentInParent<NavMeshObstacle>())
                continue;
            Transform* t = go->transform();
            for (MeshCollider* m : go->GetComponents<MeshCollider>()) {
                if (!m->enabled() || m->isTrigger())
                    continue;
                const auto& v = m->vertices();
                const auto& idx = m->indices();
                // Leftover indices that don't fill a triangle are ignored, and a triangle pointing
                // past the vertex list is dropped while the others are kept.
                for (size_t i = 0; i + 2 < idx.size(); i += 3) {
                    if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size())
                        continue;
                    g.AddTriangle(t->TransformPoint(v[idx[i]]), t->TransformPoint(v[idx[i + 1]]), t->TransformPoint(v[idx[i + 2]]));
                }
            }
            for (BoxCollider* b : go->GetComponents<BoxCollider>()) {
                if (!b->enabled() || b->isTrigger())
                    continue;
                // A box pushed about by physics would leave a stale shape in the mesh. Kinematic
                // bodies stay in at the place they hold now.
                if (Rigidbody* rb = b->attachedRigidbody(); rb && !rb->isKinematic())
                    continue;
                const Vector3 h = b->size() * 0.5f, c = b->center();
                Vector3 p[8];
                // The bits of i choose the corner's side: bit 0 for x, bit 1 for y, bit 2 for z.
                // Corner 5 is +x, -y, +z. Transforming the corners one by one carries the object's
                // rotation and scale into the mesh.
                for (int i = 0; i < 8; ++i)
                    p[i] = t->TransformPoint(c + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
                // Corners are listed in order around each face, so the triangles 0-1-2 and 0-2-3
                // of a row split it along one diagonal; a box gives 12 triangles.
                static const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
                for (const auto& f : faces) {
                    g.AddTriangle(p[f[0]], p[f[1]], p[f[2]]);
                    g.AddTriangle(p[f[0]], p[f[2]], p[f[3]]);
                }
            }
        }
    return g;
}

std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavGeometry& geo, const NavMeshSettings& s)
{
    if (geo.empty()) {
        // Menus and loading screens have nothing to walk on: ordinary, not a fault.
        Log::Message("Navigation: no static geometry to build a navigation mesh from");
        return nullptr;
    }
    const int nv = static_cast<int>(geo.vertices.size() / 3);
    const int nt = static_cast<int>(geo.triangles.size() / 3);
    // A NaN or infinity would spoil the bounds and the grid size computed from them, so it is
    // refused before either is worked out.
    for (float c : geo.vertices)
        if (!std::isfinite(c)) {
            Log::Error("Navigation: the static geometry holds a vertex that is not a finite number; no navigation mesh");
            return nullptr;
        }
    float bmin[3], bmax[3];
    rcCalcBounds(geo.vertices.data(), nv, bmin, bmax);
    // The tile grid covers the geometry's extent; a stray object far away would make it huge
    // (memory grows with the tile count), so the count is checked in wide arithmetic first.
    const double tileMetres = double(s.tileSize) * double(s.cellSize);
    const double tilesX = std::ceil((double(bmax[0]) - bmin[0]) / tileMetres);
    const double tilesZ = std::ceil((double(bmax[2]) - bmin[2]) / tileMetres);
    // An extent of 20 x 10 m with 6.4 m tiles needs 4 x 2 = 8 tiles. Geometry flat in x or z gives
    // 0 tiles on that axis, so it counts as 1 and can't hide a huge length on the other.
    if (std::max(tilesX, 1.0) * std::max(tilesZ, 1.0) > MaxTiles) {
        Log::Errorf("Navigation: the static geometry spans {:.0f} x {:.0f} m ({} to {}), {:.0f} tiles of {:.1f} m; "
                    "at most {} tiles are built: move or remove the far-away objects. No navigation mesh",
            double(bmax[0]) - bmin[0], double(bmax[2]) - bmin[2],
            fmt::format("{:.1f}, {:.1f}", bmin[0], bmin[2]), fmt::format("{:.1f}, {:.1f}", bmax[0], bmax[2]),
            tilesX * tilesZ, tileMetres, MaxTiles);
        return nullptr;
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // Recast wants these in cells, rounded to the cautious side: height and radius up, climb down.
    // A 0.5 m radius with 0.2 m cells is 2.5, so 3 cells; a 0.4 m climb with 0.15 m cells is 2.67,
    // so 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Each tile is voxelised with a margin around it. Erosion eats inward from the edge of the
    // grid, and the margin takes that loss; without it gaps would open along the seams. With a
    // radius of 3 cells the border is 6, and a 32 cell tile becomes 44 wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.f;
    cfg.detailSampleMaxError = cfg.ch;

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    // Rounds up so a partly filled tile at the far edge is built as well: 70 cells in tiles of 32
    // give (70 + 31) / 32 = 3.
    const int tw = (gw + cfg.tileSize - 1) / cfg.tileSize;
    const int th = (gh + cfg.tileSize - 1) / cfg.tileSize;

    // The cache keeps plain pointers to the helpers, so they are made first and live in the same
    // object. From here an early return lets data free whatever has been created.
    auto data = std::make_unique<NavMeshData>();
    data->alloc = std::make_unique<dtTileCacheAlloc>();
    data->compressor = std::make_unique<PlainCompressor>();
    data->process = std::make_unique<WalkableProcess>();

    dtTileCacheParams tcp{};
    rcVcopy(tcp.orig, bmin);
    tcp.cs = cfg.cs;
    tcp.ch = cfg.ch;
    tcp.width = cfg.tileSize;
    tcp.height = cfg.tileSize;
    // Unlike the Recast settings above, the tile cache takes the agent's sizes in metres.
    tcp.walkableHeight = s.agentHeight;
    tcp.walkableRadius = s.agentRadius;
    tcp.walkableClimb = s.agentClimb;
    tcp.maxSimplificationError = cfg.maxSimplificationError;
    // The cache counts each layer as a tile, hence the factor for stacked floors.
    tcp.maxTiles = tw * th * MaxLayersPerTile;
    tcp.maxObstacles = 256;
    data->tileCache = dtAllocTileCache();
    if (dtStatusFailed(data->tileCache->init(&tcp, data->alloc.get(), data->compressor.get(), data->process.get()))) {
        Log::Error("Navigation: tile cache initialisation failed");
        return nullptr;
    }
    // Tile and polygon numbers share 22 bits of a reference; the rest is the salt that exposes
    // outdated references. A grid of 4 x 2 tiles with 8 layers needs 64 slots: 6 bits, which
    // leaves 16 bits or 65536 polygons per tile. At the cap of 14 bits, 8 remain, or 256 polygons.
    const int tileBits = std::min(Log2(NextPow2(tw * th * MaxLayersPerTile)), 14);
    dtNavMeshParams nmp{};
    rcVcopy(nmp.orig, bmin);
    nmp.tileWidth = cfg.tileSize * cfg.cs;
    nmp.tileHeight = cfg.tileSize * cfg.cs;
    nmp.maxTiles = 1 << tileBits;
    nmp.maxPolys = 1 << (22 - tileBits);
    data->navMesh = dtAllocNavMesh();
    if (dtStatusFailed(data->navMesh->init(&nmp))) {
        Log::Error("Navigation: navigation mesh initialisation failed");
        return nullptr;
    }

    rcContext ctx(false);
    std::vector<int> tileTris;
    std::vector<unsigned char> areas;
    const float tcs = cfg.tileSize * cfg.cs;
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx) {
            // The tile's bounds span the full height and grow sideways by the border, so geometry
            // just outside the tile still shapes its edge.
            float tbmin[3] = {bmin[0] + tx * tcs, bmin[1], bmin[2] + ty * tcs};
            float tbmax[3] = {bmin[0] + (tx + 1) * tcs, bmax[1], bmin[2] + (ty + 1) * tcs};
            tbmin[0] -= cfg.borderSize * cfg.cs;
            tbmin[2] -= cfg.borderSize * cfg.cs;
            tbmax[0] += cfg.borderSize * cfg.cs;
            tbmax[2] += cfg.borderSize * cfg.cs;
            tileTris.clear();
            // Picks triangles whose x-z bounds touch the tile; one that crosses a seam goes into
            // each tile it meets. Every tile scans the whole list, so the cost grows with tiles
            // times triangles.
            for (int i = 0; i < nt; ++i) {
                const int* t = &geo.triangles[i * 3];
                float mn[2] = {1e30f, 1e30f}, mx[2] = {-1e30f, -1e30f};
                for (int k = 0; k < 3; ++k) {
                    const float* v = &geo.vertices[t[k] * 3];
                    mn[0] = std::min(mn[0], v[0]);
                    mx[0] = std::max(mx[0], v[0]);
                    mn[1] = std::min(mn[1], v[2]);
                    mx[1] = std::max(mx[1], v[2]);
                }
                if (mx[0] < tbmin[0] || mn[0] > tbmax[0] || mx[1] < tbmin[2] || mn[1] > tbmax[2])
                    continue;
                tileTris.insert(tileTris.end(), t, t + 3);
            }
            const int ntt = static_cast<int>(tileTris.size() / 3);
            // Nothing has been allocated yet, so an empty tile can be left here.
            if (ntt == 0)
                continue;
            rcHeightfield* solid = rcAllocHeightfield();
            rcCompactHeightfield* chf = rcAllocCompactHeightfield();
            rcHeightfieldLayerSet* lset = rcAllocHeightfieldLayerSet();
            bool ok = rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, tbmin, tbmax, cfg.cs, cfg.ch);
            if (ok) {
                // The marks follow the order of tileTris, one per triangle, while the indices
                // still point into the full vertex array.
                MarkWalkable(geo, tileTris, cfg.walkableSlopeAngle, areas);
                ok = rcRasterizeTriangles(&ctx, geo.vertices.data(), nv, tileTris.data(), areas.data(), ntt, *solid, cfg.walkableClimb);
            }
            if (ok) {
                // The order matters: the first filter makes low steps walkable again and could
                // undo the ledge filter if it ran later. The last one removes floor without enough
                // headroom for the agent.
                rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
                rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
                rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
                // Each step needs the previous result, so the chain stops at the first failure.
                // Erosion keeps the agent's centre a radius from walls, and layers separate floors
                // lying above each other.
                ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
                     rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
                     rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset);
            }
            // Layers past the limit are dropped, since the cache was sized for that many per tile.
            for (int i = 0; ok && i < std::min(lset->nlayers, MaxLayersPerTile); ++i) {
                const rcHeightfieldLayer& layer = lset->layers[i];
                dtTileCacheLayerHeader header{};
                header.magic = DT_TILECACHE_MAGIC;
                header.version = DT_TILECACHE_VERSION;
                header.tx = tx;
                header.ty = ty;
                header.tlayer = i;
                rcVcopy(header.bmin, layer.bmin);
                rcVcopy(header.bmax, layer.bmax);
                // A layer is tileSize cells wide without the border, so these byte fields hold as
                // long as tileSize is at most 255.
                header.width = static_cast<unsigned char>(layer.width);
                header.height = static_cast<unsigned char>(layer.height);
                header.minx = static_cast<unsigned char>(layer.minx);
                header.maxx = static_cast<unsigned char>(layer.maxx);
                header.miny = static_cast<unsigned char>(layer.miny);
                header.maxy = static_cast<unsigned char>(layer.maxy);
                header.hmin = static_cast<unsigned short>(layer.hmin);
                header.hmax = static_cast<unsigned short>(layer.hmax);
                unsigned char* tile = nullptr;
                int size = 0;
                if (dtStatusFailed(dtBuildTileCacheLayer(data->compressor.get(), &header, layer.heights, layer.areas, layer.cons, &tile, &size)))
                    continue;
                // With this flag the cache owns the data once it accepts the tile; if it refuses,
                // the buffer is still ours to free.
                if (dtStatusFailed(data->tileCache->addTile(tile, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr)))
                    dtFree(tile);
            }
            rcFreeHeightfieldLayerSet(lset);
            rcFreeCompactHeightfield(chf);
            rcFreeHeightField(solid);
            // A failed tile costs only its own area; the loop goes on with the others.
            if (!ok)
                Log::Warning("Navigation: tile " + std::to_string(tx) + "," + std::to_string(ty) + " failed to build");
            // Needs the layers stored above: the cache turns those it holds at this position into
            // mesh polygons, calling WalkableProcess on the way.
            data->tileCache->buildNavMeshTilesAt(tx, ty, data->navMesh);
        }
    return data;
}

} // namespace Platform
