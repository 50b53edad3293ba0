#pragma once
// Spawns a batch of pickups from templates at random points of its box collider, one after the
// other, each destroying itself after m_ItemDestroyDelay seconds unless collected. A batch starts
// from an authored event (SpawnItems); another may start m_CanSpawnDelay seconds after it, even
// while the earlier one is still spawning. Needs a BoxCollider (where) and an AudioSource (the
// start and end sounds) on its own object, found before the first frame.
#include "framework/audio/SoundPlayer.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"

#include <vector>

namespace Platform {
class AudioSource;
class BoxCollider;
class ParticleSystem;
} // namespace Platform

namespace Ordvane {

class ItemPickup;

class ItemSpawner : public Platform::Behaviour {
    HH_COMPONENT(ItemSpawner)
public:
    enum class ItemSpawnSuccesion : int32_t { InOrder = 0, Random = 1 };

    struct ItemToSpawn {
        HH_RECORD_TYPE(ItemToSpawn);
        Platform::Ref<Ordvane::ItemPickup> Pickup; // a pickup template; "ItemPickup" in data
        int Amount = 1;                            // pickups of it per batch (InOrder only)
    };

    // Starts a batch of at most `maxSpawnCount` pickups (clamped to 0..number of entries) once
    // the cool-down has passed. In data, the method "SpawnItems" asks for every entry.
    void SpawnItems(int maxSpawnCount);
    // A point with each coordinate uniform between the box's minimum and maximum on that axis.
    static Platform::Vector3 RandomPointInBounds(const Platform::Vector3& min, const Platform::Vector3& max);

    // Pickups listed for the batch being spawned; 0 between batches.
    int ItemsToSpawnCount() const { return m_ItemsToSpawnCount; }
    const std::vector<ItemToSpawn>& ItemsToSpawn() const { return m_ItemsToSpawn; }

    void Start() override;

private:
    // The templates listed for one batch, in spawn order (entries may be empty).
    std::vector<Platform::Ref<ItemPickup>> ListBatch(int maxSpawnCount);
    Platform::Routine C_SpawnItems(std::vector<Platform::Ref<ItemPickup>> pickups);
    void SpawnOne(ItemPickup* pickupTemplate);

    // Data -------------------------------------------------------------------------------------
    bool OneTimeSpawn = false; // after one batch the spawner never spawns again
    ItemSpawnSuccesion m_SpawnType = ItemSpawnSuccesion::InOrder;
    std::vector<ItemToSpawn> m_ItemsToSpawn;
    Platform::Vector3 m_RandomRotation{0.f}; // degrees, largest random turn per axis either way
    Platform::Ref<Platform::ParticleSystem> m_ParticleEffects; // template copied at each pickup
    float m_CanSpawnDelay = 10.f;          // s from the start of a batch to the next one
    float m_InitialItemSpawnDelay = 0.5f;  // s before the first pickup of a batch
    float m_DelayBetweenItemSpawns = 0.1f; // s between two pickups
    float m_ItemDestroyDelay = 15.f;       // s a spawned pickup lives uncollected
    SoundPlayer m_StartSpawnAudio;
    SoundPlayer m_EndSpawnAudio;

    // Run-time state ---------------------------------------------------------------------------
    Platform::Ref<Platform::BoxCollider> m_Collider;
    Platform::Ref<Platform::AudioSource> m_AudioSource;
    int m_ItemsToSpawnCount = 0;
    float m_NextTimeCanSpawn = 0.f; // game clock
    bool m_CanSpawn = true;
    float m_TimeBetweenSpawns = 0.1f; // s, m_DelayBetweenItemSpawns as of the first frame
};

HH_ENUM_NAMES(ItemSpawner::ItemSpawnSuccesion, "InOrder", "Random");

} // namespace Ordvane
