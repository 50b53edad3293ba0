#pragma once
// Turns triangle soup into a tiled navigation mesh with a tile cache (so obstacles can carve it).
// Gathers the static level geometry of loaded scenes: mesh colliders and solid box colliders that
// no dynamic body moves. Colliders on objects carrying a NavMeshObstacle (doors) are left out:
// the obstacle stands for them and can be switched off. Internal to platform/navigation.
#include "platform/navigation/NavigationTypes.h"

#include <memory>
#include <vector>

class dtNavMesh;
class dtTileCache;
struct dtTileCacheAlloc;
struct dtTileCacheCompressor;
struct dtTileCacheMeshProcess;

namespace Platform {

struct NavGeometry {
    std::vector<float> vertices; // x, y, z per vertex
    std::vector<int> triangles;  // three vertex indices per triangle
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    bool empty() const { return triangles.empty(); }
};

// What a build produces; owns the Detour objects (the tile cache refers to the helpers).
struct NavMeshData {
    NavMeshData();
    ~NavMeshData();
    std::unique_ptr<dtTileCacheAlloc> alloc;
    std::unique_ptr<dtTileCacheCompressor> compressor;
    std::unique_ptr<dtTileCacheMeshProcess> process;
    dtTileCache* tileCache = nullptr;
    dtNavMesh* navMesh = nullptr;
};

class NavMeshBuilder {
public:
    // The static geometry of every loaded scene (enabled colliders on active objects).
    static NavGeometry GatherSceneGeometry();
    // Null (and a warning) when the geometry is empty or Recast fails.
    static std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavMeshSettings& settings);
};

} // namespace Platform
