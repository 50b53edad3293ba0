/*
 * Spawns batches of pickups at random points in a box, with delays, sounds and an optional
 * particle effect. SpawnItems checks whether a batch may start, ListBatch picks its templates, and
 * the coroutine C_SpawnItems creates them one by one through SpawnOne. The picked list belongs to
 * the coroutine, so later changes to the entries do not affect a batch under way.
 */
#include "framework/demo/ItemSpawner.h"

#include "framework/interactables/ItemPickup.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Ordvane {

HH_REGISTER_RECORD(ItemSpawner::ItemToSpawn, RegisterItemToSpawnFields)
{
    // The data key is "ItemPickup" although the member is called Pickup; scene data is matched by
    // the key.
    r.Field("ItemPickup", &ItemSpawner::ItemToSpawn::Pickup);
    r.Field("Amount", &ItemSpawner::ItemToSpawn::Amount).Range(0, 1000).Unit("pickups");
}

HH_REGISTER_COMPONENT(ItemSpawner, Platform::Behaviour)
void ItemSpawner::RegisterType(Platform::TypeBuilder<ItemSpawner>& t)
{
    t.Field("OneTimeSpawn", &ItemSpawner::OneTimeSpawn);
    t.Field("m_SpawnType", &ItemSpawner::m_SpawnType);
    t.Field("m_ItemsToSpawn", &ItemSpawner::m_ItemsToSpawn);
    t.Field("m_RandomRotation", &ItemSpawner::m_RandomRotation).Range(0, 360).Unit("degrees");
    t.Field("m_ParticleEffects", &ItemSpawner::m_ParticleEffects);
    t.Field("m_CanSpawnDelay", &ItemSpawner::m_CanSpawnDelay).Range(0, 3600).Unit("s");
    t.Field("m_InitialItemSpawnDelay", &ItemSpawner::m_InitialItemSpawnDelay).Range(0, 3600).Unit("s");
    t.Field("m_DelayBetweenItemSpawns", &ItemSpawner::m_DelayBetweenItemSpawns).Range(0, 3600).Unit("s");
    t.Field("m_ItemDestroyDelay", &ItemSpawner::m_ItemDestroyDelay).Range(0, 3600).Unit("s");
    t.Field("m_StartSpawnAudio", &ItemSpawner::m_StartSpawnAudio);
    t.Field("m_EndSpawnAudio", &ItemSpawner::m_EndSpawnAudio);
    // Persistent calls take no argument: the largest batch the entries allow.
    t.Method("SpawnItems", [](ItemSpawner& s) { s.SpawnItems(static_cast<int>(s.m_ItemsToSpawn.size())); });
}

void ItemSpawner::Start()
{
    m_Collider = GetComponent<Platform::BoxCollider>();
    m_AudioSource = GetComponent<Platform::AudioSource>();
    if (!m_Collider)
        Platform::Log::Warning("[ItemSpawner] - No BoxCollider on '" + gameObject()->name() +
                               "', items will spawn at its position.");
    // Copied once, so changing m_DelayBetweenItemSpawns after Start does not alter the pace.
    m_TimeBetweenSpawns = m_DelayBetweenItemSpawns;
}

Platform::Vector3 ItemSpawner::RandomPointInBounds(const Platform::Vector3& min, const Platform::Vector3& max)
{
    return {Platform::Random::Range(min.x, max.x), Platform::Random::Range(min.y, max.y),
            Platform::Random::Range(min.z, max.z)};
}

void ItemSpawner::SpawnItems(int maxSpawnCount)
{
    const float now = Platform::Time::time();
    // A refused call is dropped, not queued. The wait counts from the start of the last accepted
    // batch, not from its end.
    if (now <= m_NextTimeCanSpawn || !m_CanSpawn)
        return;
    m_NextTimeCanSpawn = now + m_CanSpawnDelay;
    std::vector<Platform::Ref<ItemPickup>> batch = ListBatch(maxSpawnCount);
    // Counts the whole batch, including entries without a template, and stays at that value until
    // the coroutine resets it.
    m_ItemsToSpawnCount = static_cast<int>(batch.size());
    StartCoroutine(C_SpawnItems(std::move(batch)));
}

std::vector<Platform::Ref<ItemPickup>> ItemSpawner::ListBatch(int maxSpawnCount)
{
    const int entries = static_cast<int>(m_ItemsToSpawn.size());
    // The limit is the number of entries, not the sum of their Amounts: with 3 entries, a request
    // for 10 gives 3 and a negative one gives 0.
    const int limit = std::clamp(maxSpawnCount, 0, entries);
    std::vector<Platform::Ref<ItemPickup>> batch;
    if (m_SpawnType == ItemSpawnSuccesion::InOrder) {
        // Repeats each entry Amount times until the limit is reached. Three entries A, B, C with
        // Amount 2 and limit 3 give A, A, B.
        for (const ItemToSpawn& entry : m_ItemsToSpawn)
            for (int k = 0; k < entry.Amount && static_cast<int>(batch.size()) < limit; ++k)
                batch.push_back(entry.Pickup);
    } else {
        // A partial shuffle: the array keeps the new order for later batches.
        for (int i = 0; i < limit; ++i) {
            // Positions before i are already picked, so drawing from i on keeps an entry from
            // being used twice in a batch. Amount plays no part in this mode.
            const int j = Platform::Random::Range(i, entries);
            std::swap(m_ItemsToSpawn[static_cast<size_t>(i)], m_ItemsToSpawn[static_cast<size_t>(j)]);
            batch.push_back(m_ItemsToSpawn[static_cast<size_t>(i)].Pickup);
        }
    }
    return batch;
}

// The list is taken by value because the coroutine outlives the call that started it; a reference
// would dangle after the first wait.
Platform::Routine ItemSpawner::C_SpawnItems(std::vector<Platform::Ref<ItemPickup>> pickups)
{
    co_await Platform::WaitForSeconds(m_InitialItemSpawnDelay);
    m_StartSpawnAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.f);
    for (const Platform::Ref<ItemPickup>& pickup : pickups) {
        if (!pickup)
            continue; // an entry without a template
        SpawnOne(pickup.get());
        // Also waits after the last pickup, before the end sound. With an initial delay of 1 s and
        // 0.5 s between spawns, three pickups appear at about 1, 1.5 and 2 s and the end sound
        // plays at about 2.5 s.
        co_await Platform::WaitForSeconds(m_TimeBetweenSpawns);
    }
    // Set at the end of the batch; from then on SpawnItems refuses every call.
    if (OneTimeSpawn)
        m_CanSpawn = false;
    m_ItemsToSpawnCount = 0;
    m_EndSpawnAudio.Play(ItemSelection::Method::RandomExcludeLast, m_AudioSource.get(), 1.f);
}

void ItemSpawner::SpawnOne(ItemPickup* pickupTemplate)
{
    const Platform::Vector3 turn = m_RandomRotation;
    // The absolute value keeps each range in order for negative settings too. A turn of (0, 90, 0)
    // gives a yaw between -90 and 90 degrees and no tilt.
    const Platform::Quaternion rotation = Platform::Math::Euler(
        Platform::Random::Range(-std::abs(turn.x), std::abs(turn.x)),
        Platform::Random::Range(-std::abs(turn.y), std::abs(turn.y)),
        Platform::Random::Range(-std::abs(turn.z), std::abs(turn.z)));

    Platform::Vector3 position = transform()->position();
    Platform::BoxCollider* box = m_Collider.get();
    // Without a box in the physics world there are no bounds to draw from, so the spawner's own
    // position is kept.
    if (box && box->inWorld()) {
        Platform::Vector3 min, max;
        box->GetBounds(min, max);
        position = RandomPointInBounds(min, max);
    }

    ItemPickup* spawned = Platform::Instantiate(pickupTemplate, position, rotation);
    if (!spawned) {
        Platform::Log::Error("[ItemSpawner] - A pickup template could not be created.");
        return;
    }
    // Started on the new pickup, not on the spawner, so each pickup runs its own removal timer.
    spawned->StartCoroutine(spawned->C_DelayedDestroy(m_ItemDestroyDelay));
    // The effect is optional and shares the pickup's position and rotation.
    if (Platform::ParticleSystem* effect = m_ParticleEffects.get())
        Platform::Instantiate(effect, position, rotation);
}

} // namespace Ordvane
