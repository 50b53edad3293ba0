#pragma once
// One pool of ready copies of one template object. Copies are either available (inactive,
// under the pool's parent) or in use (active, possibly re-parented by the caller). When every
// copy is in use and the pool is at its maximum size, the copy in use longest is handed out
// again. Owned by the PoolingManager; lives as long as the scene. Main thread only.
#include "platform/core/Math.h"
#include "platform/scene/Object.h"

#include <limits>
#include <string>
#include <vector>

namespace Platform {
class GameObject;
class Transform;
} // namespace Platform

namespace Ordvane {

class PoolableObject;
class PoolingManager;

class ObjectPool {
public:
    static constexpr float kNeverRelease = std::numeric_limits<float>::infinity();

    // Makes the pool's own inactive copy of `templateObject` under `parent`, then `minSize`
    // copies ready for use. maxSize below minSize is raised to it; negative sizes count as 0.
    // autoReleaseDelay: seconds after a hand-out at which the copy comes back on its own
    // (kNeverRelease = never). `manager` queues those releases (null: the scene's manager).
    // A missing template logs an error and leaves the pool unusable.
    ObjectPool(std::string id, Platform::GameObject* templateObject, int minSize, int maxSize, bool autoShrink,
               float autoReleaseDelay, Platform::Transform* parent, PoolingManager* manager = nullptr);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // A copy, activated and told OnUse; null when the pool is unusable or its maximum is 0.
    PoolableObject* GetObject();
    // Takes a copy in use back: OnReleased, re-parented under the pool's parent, deactivated.
    // Refuses (false, logged) a null copy, a copy of another pool, and one not in use.
    bool TryPoolObject(PoolableObject* obj);
    // One new copy of `templateObject` under `parent` carrying an initialised PoolableObject;
    // null without a template. Copies of an inactive template are inactive.
    static PoolableObject* CreateNewObject(Platform::GameObject* templateObject, Platform::Transform* parent,
                                           const std::string& poolId);

    const std::string& Id() const { return m_Id; }
    bool IsInitialized() const { return m_Initialized; }
    int MinSize() const { return m_MinSize; }
    int MaxSize() const { return m_MaxSize; }
    int CurrentSize() const { return m_CurrentSize; }
    int AvailableCount() const { return static_cast<int>(m_AvailableObjects.size()); }
    int InUseCount() const { return static_cast<int>(m_InUseObjects.size()); }
    bool IsInUse(const PoolableObject* obj) const;
    // Copies in use, oldest hand-out first (the next to be recycled at index 0).
    const std::vector<Platform::Ref<PoolableObject>>& InUseObjects() const { return m_InUseObjects; }
    float AutoReleaseDelay() const { return m_AutoReleaseDelay; }
    bool AutoShrink() const { return m_AutoShrink; }
    float LastObjectGetTime() const { return m_LastObjectGetTime; }
    Platform::GameObject* Template() const { return m_Template.get(); }

private:
    PoolableObject* TakeAvailable();
    PoolableObject* Recycle();
    PoolingManager* Manager() const;

    Platform::Ref<Platform::GameObject> m_Template; // the pool's own inactive copy
    Platform::Ref<Platform::Transform> m_Parent;
    Platform::Ref<PoolingManager> m_Manager;
    std::string m_Id;
    std::vector<Platform::Ref<PoolableObject>> m_AvailableObjects; // the last is handed out first
    std::vector<Platform::Ref<PoolableObject>> m_InUseObjects;     // oldest hand-out first
    int m_MinSize = 0;
    int m_MaxSize = 0;
    int m_CurrentSize = 0; // copies made and still alive
    bool m_Initialized = false;
    float m_LastObjectGetTime = 0.f; // game-clock seconds
    bool m_AutoShrink = false;       // kept with the pool; pools never shrink during the game
    float m_AutoReleaseDelay = kNeverRelease;
};

} // namespace Ordvane
