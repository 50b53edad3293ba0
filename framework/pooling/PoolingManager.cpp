/*
 * Maps ids to pools, places the copies they hand out and gives copies back when their time is up.
 * A request by template finds or creates the pool under the template's instance id; a request by
 * id only uses a pool that exists. Pools queue timed releases here under the game time they are
 * due, and Update works through that queue from its first entry. Releasing a copy by hand also
 * clears its queued entries.
 */
#include "framework/pooling/PoolingManager.h"

#include "framework/pooling/PoolableObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/scene/GameObject.h"

#include <cmath>

namespace Ordvane {

HH_REGISTER_COMPONENT(PoolingManager, Platform::Behaviour)
void PoolingManager::RegisterType(Platform::TypeBuilder<PoolingManager>&) {}

namespace {

// Pools made on demand for a template object.
constexpr int kTemplatePoolMinSize = 10;
// With 30 copies of one template in use, the next request gets the oldest of them again.
constexpr int kTemplatePoolMaxSize = 30;

} // namespace

PoolingManager::PoolingManager() { m_Pools.reserve(50); }

std::string PoolingManager::PoolIdOf(const Platform::GameObject* templateObject)
{
    return templateObject ? std::to_string(templateObject->GetInstanceID()) : std::string();
}

ObjectPool* PoolingManager::CreatePool(Platform::GameObject* templateObject, int minSize, int maxSize, bool autoShrink,
                                       const std::string& poolId, float autoReleaseDelay)
{
    // An existing pool is returned unchanged; the template, sizes and delay of this call are then
    // ignored.
    if (ObjectPool* existing = GetPool(poolId))
        return existing;
    auto pool = std::make_unique<ObjectPool>(poolId, templateObject, minSize, maxSize, autoShrink, autoReleaseDelay,
                                             transform(), this);
    // Taken before the move, which leaves the local pointer empty.
    ObjectPool* raw = pool.get();
    m_Pools.emplace(poolId, std::move(pool));
    return raw;
}

ObjectPool* PoolingManager::GetPool(const std::string& poolId) const
{
    auto it = m_Pools.find(poolId);
    return it == m_Pools.end() ? nullptr : it->second.get();
}

void PoolingManager::Place(PoolableObject* obj, const Platform::Vector3& position, const Platform::Quaternion& rotation,
                           Platform::Transform* parent)
{
    // The pool has already activated the copy and run its OnUse call-backs, so those see the pose
    // from before this placement.
    obj->transform()->SetPositionAndRotation(position, rotation);
    if (parent)
        obj->transform()->SetParent(parent, true);
}

PoolableObject* PoolingManager::GetObject(Platform::GameObject* templateObject, const Platform::Vector3& position,
                                          const Platform::Quaternion& rotation, Platform::Transform* parent)
{
    if (!Platform::IsAlive(templateObject))
        return nullptr;
    const std::string poolId = PoolIdOf(templateObject);
    ObjectPool* pool = GetPool(poolId);
    if (!pool)
        pool = CreatePool(templateObject, kTemplatePoolMinSize, kTemplatePoolMaxSize, true, poolId,
                          ObjectPool::kNeverRelease);
    PoolableObject* obj = pool->GetObject();
    if (obj)
        Place(obj, position, rotation, parent);
    return obj;
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId, const Platform::Vector3& position,
                                          const Platform::Quaternion& rotation, Platform::Transform* parent)
{
    PoolableObject* obj = GetObject(poolId);
    if (obj)
        Place(obj, position, rotation, parent);
    return obj;
}

PoolableObject* PoolingManager::GetObject(const std::string& poolId)
{
    ObjectPool* pool = GetPool(poolId);
    return pool ? pool->GetObject() : nullptr;
}

bool PoolingManager::ReleaseObject(PoolableObject* obj)
{
    if (!Platform::IsAlive(obj))
        return false;
    ObjectPool* pool = GetPool(obj->PoolId());
    if (!pool) {
        Platform::Log::Message("key not found: " + obj->PoolId());
        return false;
    }
    if (!pool->TryPoolObject(obj))
        return false;
    // Otherwise the queue would try to release the copy a second time when its delay runs out. A
    // release the pool refused leaves the queue as it was.
    CancelQueuedRelease(obj);
    return true;
}

void PoolingManager::QueueObjectRelease(PoolableObject* obj, float delay)
{
    // Also filters out kNeverRelease, which is infinite and has no due time.
    if (!Platform::IsAlive(obj) || !std::isfinite(delay))
        return;
    float key = Platform::Time::time() + delay;
    // Keys stay unique: shift again until the slot is free.
    while (m_ObjectsToRelease.contains(key)) {
        const float shifted = key + Platform::Random::Range(0.05f, 0.5f);
        // Far into a run the shift can be rounded away: at 16777216 s adding 0.5 gives the same
        // float, and the loop would not end without stepping to the next one. Keys only move
        // later, so a release is not early.
        key = shifted > key ? shifted : std::nextafter(key, INFINITY); // late in a long run
    }
    m_ObjectsToRelease.emplace(key, obj);
}

int PoolingManager::CancelQueuedRelease(const PoolableObject* obj)
{
    return static_cast<int>(std::erase_if(m_ObjectsToRelease, [obj](const auto& entry) { return entry.second.get() == obj; }));
}

void PoolingManager::Update()
{
    const float now = Platform::Time::time();
    while (!m_ObjectsToRelease.empty()) {
        auto first = m_ObjectsToRelease.begin();
        // The first entry is the earliest due, so if its time has not passed, none has.
        if (!(now > first->first))
            return;
        // Taken out and erased before the release, because ReleaseObject erases from this same
        // queue and runs call-backs that may change it.
        Platform::Ref<PoolableObject> obj = std::move(first->second);
        m_ObjectsToRelease.erase(first);
        // A copy destroyed meanwhile needs no release; the next one due may go this frame.
        if (obj) {
            // One live copy per frame: five that fall due together are given back over five
            // frames.
            ReleaseObject(obj.get());
            return;
        }
    }
}

} // namespace Ordvane
