#pragma once
// The scene-wide owner of every object pool, by pool id, and of the queue of timed releases.
// Pools are made on demand for template objects (id: the template's instance id) or created
// explicitly by their users (surface effects, gun effects) and live as long as the manager.
// Reached through PoolingManager::Instance(). Releases due are handed back in Update, at most
// one per frame, on the scaled game clock. Main thread only.
#include "framework/core/Singleton.h"
#include "framework/pooling/ObjectPool.h"
#include "platform/core/Math.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace Ordvane {

class PoolableObject;

class PoolingManager : public Singleton<PoolingManager> {
    HH_COMPONENT(PoolingManager)

public:
    PoolingManager();

    // The pool under `poolId`, made now (parented under this manager) if there is none; an
    // existing pool is returned unchanged and the other arguments are ignored.
    ObjectPool* CreatePool(Platform::GameObject* templateObject, int minSize, int maxSize, bool autoShrink,
                           const std::string& poolId, float autoReleaseDelay = ObjectPool::kNeverRelease);
    // A copy of `templateObject` placed at the world pose (then put under `parent` keeping it);
    // its pool (10 copies, up to 30, never auto-released) is made on the first request.
    // Null without a template.
    PoolableObject* GetObject(Platform::GameObject* templateObject, const Platform::Vector3& position,
                              const Platform::Quaternion& rotation, Platform::Transform* parent = nullptr);
    // A copy from the pool under `poolId`, placed as above; null when no pool has that id.
    PoolableObject* GetObject(const std::string& poolId, const Platform::Vector3& position,
                              const Platform::Quaternion& rotation, Platform::Transform* parent = nullptr);
    // A copy from the pool under `poolId`, left where it is; null when no pool has that id.
    PoolableObject* GetObject(const std::string& poolId);
    ObjectPool* GetPool(const std::string& poolId) const;

    // Puts a copy back into its pool now; false (logged) when it has no pool or is refused.
    // A release still queued for it is dropped.
    bool ReleaseObject(PoolableObject* obj);
    // Releases `obj` after `delay` seconds of game time. Two releases due at the same moment
    // are both kept, the later one shifted by 0.05..0.5 s. A delay that is not finite queues
    // nothing (the copy stays out until released or recycled).
    void QueueObjectRelease(PoolableObject* obj, float delay);
    // Drops every queued release of `obj`; returns how many there were.
    int CancelQueuedRelease(const PoolableObject* obj);
    int QueuedReleaseCount() const { return static_cast<int>(m_ObjectsToRelease.size()); }

    // The pool id of a template object: its instance id as decimal text.
    static std::string PoolIdOf(const Platform::GameObject* templateObject);

    void Update() override;

private:
    static void Place(PoolableObject* obj, const Platform::Vector3& position, const Platform::Quaternion& rotation,
                      Platform::Transform* parent);

    std::unordered_map<std::string, std::unique_ptr<ObjectPool>> m_Pools;
    std::map<float, Platform::Ref<PoolableObject>> m_ObjectsToRelease; // game-clock due time, ascending
};

} // namespace Ordvane
