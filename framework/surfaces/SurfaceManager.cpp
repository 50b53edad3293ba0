/*
 * Loads the surfaces, builds pools for their effects and turns a ray hit into a played effect.
 * Awake clones the assets, caches the terrains and makes a pool for each pair of surface and
 * effect slot. The static SpawnEffect calls then find a surface by hit or by list index, and Spawn
 * fetches a copy from the pool whose id combines surface and effect. Pools exist only for the
 * private copies in m_Surfaces, so a surface from anywhere else plays nothing.
 */
#include "framework/surfaces/SurfaceManager.h"

#include "framework/pooling/PoolableObject.h"
#include "framework/pooling/PoolingManager.h"
#include "framework/surfaces/SurfaceEffect.h"
#include "framework/surfaces/SurfaceIdentity.h"
#include "framework/surfaces/Terrain.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"

namespace Ordvane {

HH_REGISTER_COMPONENT(SurfaceManager, Platform::Behaviour)
void SurfaceManager::RegisterType(Platform::TypeBuilder<SurfaceManager>& t)
{
    // These three are the settings scene data can give; the surface list and terrain map are
    // runtime state that Awake fills.
    t.Field("m_SpatializeAudio", &SurfaceManager::m_SpatializeAudio);
    t.Field("m_DefaultSurface", &SurfaceManager::m_DefaultSurface);
    t.Field("m_SurfacesPath", &SurfaceManager::m_SurfacesPath);
}

namespace {

// Sub-mesh of `mesh` holding a triangle with exactly the indices of collider triangle
// `triangle`, in that order; -1 when none does or the triangle is not the collider's.
int SubMeshOfTriangle(const Platform::MeshCollider& collider, int triangle, const Platform::Mesh& mesh)
{
    const std::vector<uint32_t>& indices = collider.indices();
    if (triangle < 0 || static_cast<size_t>(triangle) >= indices.size() / 3)
        return -1;
    // Three indices make a triangle, so triangle 4 starts at index 12.
    const size_t at = static_cast<size_t>(triangle) * 3;
    const uint32_t a = indices[at], b = indices[at + 1], c = indices[at + 2];
    // The first match wins, so a triangle listed in two sub-meshes counts for the earlier one.
    // Vertex indices are compared, not positions, so the collider and the drawn mesh must number
    // their vertices alike.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        // The mesh's own index list: no copy per hit.
        const std::vector<uint32_t>& t = mesh.subMeshIndices(s);
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            if (t[i] == a && t[i + 1] == b && t[i + 2] == c)
                return s;
    }
    return -1;
}

// The material drawn where the hit landed; null when the object has no renderer, no material
// there, the triangle lies in no sub-mesh, or its sub-mesh has no material of its own.
const Platform::Material* MaterialAtHit(const Platform::RayHit& hit)
{
    const Platform::Renderer* renderer = hit.collider->GetComponent<Platform::Renderer>();
    if (!renderer)
        return nullptr;
    const auto& materials = renderer->sharedMaterials();
    // Only a mesh collider is matched triangle by triangle; for another shape the first material
    // stands for the whole object.
    const auto* meshCollider = dynamic_cast<const Platform::MeshCollider*>(hit.collider);
    if (!meshCollider)
        return materials.empty() ? nullptr : materials.front().get();
    const Platform::MeshFilter* filter = hit.collider->GetComponent<Platform::MeshFilter>();
    const std::shared_ptr<Platform::Mesh> mesh = filter ? filter->sharedMesh() : nullptr;
    if (!mesh)
        return nullptr;
    const int subMesh = SubMeshOfTriangle(*meshCollider, hit.triangleIndex, *mesh);
    // A sub-mesh past the material list has no material of its own: no texture, so the
    // default surface (the renderer repeating its last material is a drawing fallback only).
    if (subMesh < 0 || subMesh >= static_cast<int>(materials.size()))
        return nullptr;
    return materials[static_cast<size_t>(subMesh)].get();
}

std::string FolderOf(const std::string& path)
{
    // "Surfaces//" becomes "Surfaces". A path of nothing but slashes ends up empty, which
    // LoadSurfaces reports as an empty path.
    std::string folder = path;
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

// Start-up ---------------------------------------------------------------------------------------

void SurfaceManager::Awake()
{
    // Surfaces come first because BuildPools walks m_Surfaces. Terrains are cached directly as
    // well as from the listener, so those already present are known without waiting for a scene
    // load.
    LoadSurfaces();
    Platform::SceneManager::AddSceneLoadedListener(this, [this](Platform::Scene&) { CacheTerrains(); });
    CacheTerrains();
    BuildPools();
}

// The listener captures this manager, so leaving it registered would let a later scene load call
// into a destroyed object.
void SurfaceManager::OnDestroy() { Platform::SceneManager::RemoveSceneLoadedListeners(this); }

void SurfaceManager::LoadSurfaces()
{
    m_Surfaces.clear();
    const std::string folder = FolderOf(m_SurfacesPath);
    if (folder.empty()) {
        Platform::Log::Error("[SurfaceManager] - The surfaces path is empty; no surfaces are loaded.");
        return;
    }
    for (const std::string& path : Platform::Resources::List(folder, ".json")) {
        std::shared_ptr<SurfaceInfo> asset = SurfaceInfo::Load(path);
        if (!asset)
            continue; // logged with the file; the other surfaces still load
        // The clone has its own instance id, from which its pool ids are built. Its lookup sets
        // start empty, so without CacheTextures no texture or material name would ever match.
        std::shared_ptr<SurfaceInfo> copy = asset->Clone();
        copy->CacheTextures();
        m_Surfaces.push_back(std::move(copy));
    }
    if (m_Surfaces.empty())
        Platform::Log::Warningf("[SurfaceManager] - No surfaces found under '{}'.", m_SurfacesPath);
}

void SurfaceManager::CacheTerrains()
{
    // Starting from empty drops terrains of scenes that are gone. The key is the collider's id
    // because the collider is what a hit reports; a terrain without one cannot be looked up and is
    // left out.
    m_SceneTerrains.clear();
    for (Terrain* terrain : Platform::FindObjectsOfType<Terrain>())
        if (Platform::Collider* collider = terrain->collider())
            m_SceneTerrains.insert_or_assign(collider->GetInstanceID(), TerrainInfo(terrain));
}

void SurfaceManager::BuildPools()
{
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools && !m_Surfaces.empty())
        Platform::Log::Error("[SurfaceManager] - There is no PoolingManager in the scene; surface effects will not play.");
    const std::string defaultName = m_DefaultSurface ? m_DefaultSurface->name() : std::string();
    // With no default configured there is nothing to find, so the search counts as done and no
    // warning follows.
    bool defaultFound = !m_DefaultSurface;
    for (const std::shared_ptr<SurfaceInfo>& surface : m_Surfaces) {
        for (SurfaceEffects effect : kSurfaceEffectSlots) {
            // Leaves only the effect loop, so the default surface is still matched below when
            // there are no pools.
            if (!pools)
                break;
            // Never null here: kSurfaceEffectSlots lists only effects that have a slot.
            const SurfaceInfo::EffectPair* pair = surface->GetEffectPair(effect);
            // The template is built asleep: nothing on it plays or wakes before a pool hands a
            // copy out.
            Platform::GameObject* temp = Platform::GameObject::Create(TemplateNameOf(*surface, effect), gameObject()->scene());
            temp->SetActive(false);
            // Init must finish before CreatePool, since the pool's copies take over the
            // initialised fields and do not run Init themselves.
            temp->AddComponent<SurfaceEffect>()->Init(pair->AudioEffect, pair->VisualEffect.get(), m_SpatializeAudio);
            const int size = effect == SurfaceEffects::BulletHit ? kBulletHitPoolSize : kPoolSize;
            // The size is both minimum and maximum. The release delay brings copies back by
            // itself, so code that spawns an effect does not have to release it.
            pools->CreatePool(temp, size, size, true, PoolIdOf(*surface, effect), kEffectLifetime);
            Platform::DestroyImmediate(temp);
        }
        if (!defaultFound && surface->name() == defaultName) {
            // Replaces the shared asset with this manager's copy of the same name. The pools were
            // made under the copy's instance id, so falling back to the shared asset would find
            // none.
            m_DefaultSurface = surface;
            defaultFound = true;
        }
    }
    if (!defaultFound)
        Platform::Log::Warningf("[SurfaceManager] - The default surface '{}' is not among the surfaces under '{}'; "
                                "unidentified hits play nothing.",
                                defaultName, m_SurfacesPath);
}

// Names ------------------------------------------------------------------------------------------

std::string SurfaceManager::PoolIdOf(const SurfaceInfo& surface, SurfaceEffects effect)
{
    // Instance id 42 with BulletHit gives "42BulletHit". BuildPools and Spawn both get their ids
    // here, and must, or a spawn would miss its pool. The id is used and not the name, so surfaces
    // with equal names keep separate pools.
    std::string id = std::to_string(surface.GetInstanceID());
    id += SurfaceEffectName(effect);
    return id;
}

std::string SurfaceManager::TemplateNameOf(const SurfaceInfo& surface, SurfaceEffects effect)
{
    std::string name = surface.name();
    name += '_';
    name += SurfaceEffectName(effect);
    return name;
}

// Resolution -------------------------------------------------------------------------------------

SurfaceInfo* SurfaceManager::GetSurfaceWithId(int surfaceId) const
{
    // A surface id is a position in m_Surfaces, in the order the files were listed and loaded, and
    // not the instance id used in pool ids. A file that fails to load shifts the later ones down.
    if (surfaceId < 0 || surfaceId >= static_cast<int>(m_Surfaces.size()))
        return nullptr;
    return m_Surfaces[static_cast<size_t>(surfaceId)].get();
}

const TerrainInfo* SurfaceManager::GetTerrainInfo(const Platform::Collider* collider) const
{
    if (!collider)
        return nullptr;
    // The result points into m_SceneTerrains, which CacheTerrains clears, so it must not be kept
    // across a scene load.
    auto it = m_SceneTerrains.find(collider->GetInstanceID());
    return it == m_SceneTerrains.end() ? nullptr : &it->second;
}

SurfaceInfo* SurfaceManager::GetSurfaceInfo(const Platform::RayHit& hitInfo) const
{
    if (m_Surfaces.empty() || !Platform::IsAlive(hitInfo.collider))
        return nullptr;

    // An explicit identity outranks texture and material. Names are compared because the identity
    // holds the shared asset while m_Surfaces holds copies. If no loaded surface has that name,
    // the search goes on below.
    if (const auto* identity = hitInfo.collider->GetComponent<SurfaceIdentity>())
        if (const SurfaceInfo* named = identity->Surface())
            for (const auto& surface : m_Surfaces)
                if (surface->name() == named->name())
                    return surface.get();

    const Platform::Texture2D* texture = nullptr;
    const Platform::Material* material = nullptr;
    // A terrain hit leaves material null, so terrain is identified by texture alone and
    // RegisteredMaterials is not consulted for it.
    if (const TerrainInfo* terrain = GetTerrainInfo(hitInfo.collider)) {
        texture = terrain->GetTextureAt(hitInfo.point).get();
    } else {
        material = MaterialAtHit(hitInfo);
        texture = material ? material->mainTexture.get() : nullptr;
    }
    // Every surface is tried by texture before any is tried by material name, so a texture match
    // in the last surface beats a name match in the first. Within one pass the earlier surface
    // wins.
    if (texture)
        for (const auto& surface : m_Surfaces)
            if (surface->HasTexture(texture))
                return surface.get();
    if (material)
        for (const auto& surface : m_Surfaces)
            if (surface->HasMaterial(material->name))
                return surface.get();
    // May be null when no default is set; Spawn then plays nothing.
    return m_DefaultSurface.get();
}

// Spawning ---------------------------------------------------------------------------------------

SurfaceEffect* SurfaceManager::Spawn(const SurfaceInfo* surface, SurfaceEffects effectType, float audioVolume,
                                     const Platform::Vector3& position, const Platform::Quaternion& rotation) const
{
    // Hit ends here, since it has no slot and BuildPools made no pool for it.
    if (!surface || !surface->GetEffectPair(effectType))
        return nullptr;
    PoolingManager* pools = PoolingManager::Instance();
    if (!pools)
        return nullptr;
    // The copy is placed before Play, so its sound and bursts start at the contact point. It still
    // belongs to the pool and can be reused for a later contact, so callers should not hold on to
    // it.
    PoolableObject* obj = pools->GetObject(PoolIdOf(*surface, effectType), position, rotation);
    SurfaceEffect* effect = obj ? obj->GetComponent<SurfaceEffect>() : nullptr;
    if (effect)
        effect->Play(audioVolume);
    return effect;
}

SurfaceEffect* SurfaceManager::SpawnEffect(const Platform::RayHit& hitInfo, SurfaceEffects effectType, float audioVolume)
{
    // The effect's forward axis follows the surface normal: on a level floor with normal (0, 1, 0)
    // it points straight up.
    return SpawnEffect(hitInfo, effectType, audioVolume, hitInfo.point, Platform::Math::LookRotation(hitInfo.normal));
}

SurfaceEffect* SurfaceManager::SpawnEffect(const Platform::RayHit& hitInfo, SurfaceEffects effectType, float audioVolume,
                                           const Platform::Vector3& position, const Platform::Quaternion& rotation)
{
    // Without a manager the call returns null and plays nothing, so callers can spawn effects in
    // scenes that have no surfaces.
    const SurfaceManager* manager = Instance();
    return manager ? manager->Spawn(manager->GetSurfaceInfo(hitInfo), effectType, audioVolume, position, rotation)
                   : nullptr;
}

SurfaceEffect* SurfaceManager::SpawnEffect(int surfaceId, SurfaceEffects effectType, float audioVolume,
                                           const Platform::Vector3& position, const Platform::Quaternion& rotation)
{
    const SurfaceManager* manager = Instance();
    // An id out of range resolves to a null surface, which Spawn answers with null.
    return manager ? manager->Spawn(manager->GetSurfaceWithId(surfaceId), effectType, audioVolume, position, rotation)
                   : nullptr;
}

} // namespace Ordvane
