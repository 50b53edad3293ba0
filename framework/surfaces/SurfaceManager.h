#pragma once
// The scene-wide surface service: loads every surface asset under m_SurfacesPath when it is
// created, builds one effect pool per surface and effect kind (through the PoolingManager,
// which must already be in the scene), resolves the surface of a physics hit and spawns the
// matching effect there. Reached through SurfaceManager::Instance(); the SpawnEffect calls are
// static and do nothing without a manager. Main thread only.
//
// Resolution of a hit, first match wins:
//   1. a SurfaceIdentity on the hit collider's object: the loaded surface of the same name;
//   2. the texture at the hit — on a terrain collider the dominant layer's texture at the
//      point; otherwise the renderer's material (on a mesh collider, the material of the
//      sub-mesh holding the hit triangle): the first surface registering that texture;
//   3. that material's name: the first surface registering the name;
//   4. m_DefaultSurface (null when unset: nothing plays).
#include "framework/core/Singleton.h"
#include "framework/surfaces/SurfaceEffects.h"
#include "framework/surfaces/SurfaceInfo.h"
#include "framework/surfaces/TerrainInfo.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Platform {
class Collider;
class Material;
} // namespace Platform

namespace Ordvane {

class SurfaceEffect;

class SurfaceManager : public Singleton<SurfaceManager> {
    HH_COMPONENT(SurfaceManager)

public:
    // Copies per pool, made at start; when all are out the oldest is taken again.
    static constexpr int kPoolSize = 25;
    static constexpr int kBulletHitPoolSize = 50;
    // Seconds after a spawn at which the pool takes the effect back (game clock).
    static constexpr float kEffectLifetime = 5.f;

    // Spawns the hit surface's effect at the hit point, its forward axis along the hit normal.
    // Returns the effect played, or null when nothing played (no manager, no surface, no hit,
    // Hit, or no pool).
    static SurfaceEffect* SpawnEffect(const Platform::RayHit& hitInfo, SurfaceEffects effectType, float audioVolume);
    // The same at a given world pose.
    static SurfaceEffect* SpawnEffect(const Platform::RayHit& hitInfo, SurfaceEffects effectType, float audioVolume,
                                      const Platform::Vector3& position, const Platform::Quaternion& rotation);
    // For the surface with index `surfaceId` in Surfaces(); an id outside it spawns nothing.
    static SurfaceEffect* SpawnEffect(int surfaceId, SurfaceEffects effectType, float audioVolume,
                                      const Platform::Vector3& position, const Platform::Quaternion& rotation);

    // The resolved surface (see the header comment); null for an empty hit or no surfaces.
    SurfaceInfo* GetSurfaceInfo(const Platform::RayHit& hitInfo) const;
    // Surfaces()[surfaceId], or null when the id is negative or too large.
    SurfaceInfo* GetSurfaceWithId(int surfaceId) const;
    const std::vector<std::shared_ptr<SurfaceInfo>>& Surfaces() const { return m_Surfaces; }
    SurfaceInfo* DefaultSurface() const { return m_DefaultSurface.get(); }

    // The cached terrain of a terrain collider, or null.
    const TerrainInfo* GetTerrainInfo(const Platform::Collider* collider) const;
    int TerrainCount() const { return static_cast<int>(m_SceneTerrains.size()); }

    // Pool id: the surface's instance id in decimal, then the effect's name ("812BulletHit").
    static std::string PoolIdOf(const SurfaceInfo& surface, SurfaceEffects effect);
    // Name of a pool's template object: "Wood_BulletHit".
    static std::string TemplateNameOf(const SurfaceInfo& surface, SurfaceEffects effect);

    // Start-up: surfaces, terrain cache and its scene-loaded registration, effect pools.
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadSurfaces();
    void CacheTerrains();
    void BuildPools();
    SurfaceEffect* Spawn(const SurfaceInfo* surface, SurfaceEffects effectType, float audioVolume,
                         const Platform::Vector3& position, const Platform::Quaternion& rotation) const;

    bool m_SpatializeAudio = false;
    std::shared_ptr<SurfaceInfo> m_DefaultSurface; // the asset as set, then its private copy
    std::string m_SurfacesPath = "Surfaces/";     // content folder, searched recursively
    std::vector<std::shared_ptr<SurfaceInfo>> m_Surfaces; // private copies; index = surface id
    std::unordered_map<uint64_t, TerrainInfo> m_SceneTerrains; // by terrain collider instance id
};

} // namespace Ordvane
