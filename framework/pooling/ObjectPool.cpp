/*
 * Keeps copies of one template in two lists and moves them between available and in use instead of
 * creating and destroying them. GetObject tries an available copy, then a new one while there is
 * room, then the one in use longest; TryPoolObject brings a copy back. The two list sizes add up
 * to m_CurrentSize, which stays within m_MaxSize, so each change to a list has to keep that count
 * right. Timed releases are left to the manager's queue.
 */
#include "framework/pooling/ObjectPool.h"

#include "framework/pooling/PoolableObject.h"
#include "framework/pooling/PoolingManager.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/SceneLoader.h"

#include <algorithm>
#include <cmath>

namespace Ordvane {

namespace {

constexpr const char* kNotInitialized = "This pool can not be used, it's not initialized properly!";

// A copy that stays asleep: made and deactivated inside one batch, so it gets no Awake or
// OnEnable until a pool activates it for a use.
Platform::GameObject* InactiveCopy(Platform::GameObject* original, Platform::Transform* parent)
{
    Platform::Lifecycle::BeginBatch();
    Platform::GameObject* copy = Platform::Instantiate(original, parent, false);
    if (copy)
        copy->SetActive(false);
    Platform::Lifecycle::EndBatch();
    return copy;
}

} // namespace

ObjectPool::ObjectPool(std::string id, Platform::GameObject* templateObject, int minSize, int maxSize, bool autoShrink,
                       float autoReleaseDelay, Platform::Transform* parent, PoolingManager* manager)
    : m_Parent(parent), m_Manager(manager), m_Id(std::move(id))
{
    if (!Platform::IsAlive(templateObject)) {
        Platform::Log::Error("You want to create an object pool for an object that is null!!");
        return;
    }
    // New copies are made from this private one, so the pool keeps working after the caller's
    // object is destroyed or changed.
    m_Template = InactiveCopy(templateObject, parent);
    m_MinSize = std::max(minSize, 0);
    m_MaxSize = std::max(maxSize, m_MinSize);
    m_CurrentSize = 0;
    if (m_MaxSize == 0)
        Platform::Log::Warningf("[ObjectPool] - The pool '{}' has a maximum size of 0 and hands out nothing.", m_Id);

    // Neither list can outgrow the maximum, so reserving it here avoids reallocation during play.
    m_AvailableObjects.reserve(static_cast<size_t>(m_MaxSize));
    m_InUseObjects.reserve(static_cast<size_t>(m_MaxSize));
    for (int i = 0; i < m_MinSize; ++i) {
        PoolableObject* obj = CreateNewObject(m_Template.get(), parent, m_Id);
        if (!obj)
            break;
        obj->gameObject()->SetActive(false);
        m_AvailableObjects.emplace_back(obj);
        ++m_CurrentSize;
    }
    m_AutoReleaseDelay = autoReleaseDelay;
    m_AutoShrink = autoShrink;
    // Set last: the early return for a missing template leaves it false, and GetObject and
    // TryPoolObject refuse to work until it is true.
    m_Initialized = true;
}

PoolableObject* ObjectPool::CreateNewObject(Platform::GameObject* templateObject, Platform::Transform* parent,
                                            const std::string& poolId)
{
    if (!Platform::IsAlive(templateObject))
        return nullptr;
    Platform::GameObject* copy = InactiveCopy(templateObject, parent);
    if (!copy)
        return nullptr;
    // A template that already carries the component keeps its own call-backs; adding a second one
    // would leave the copy with two.
    auto* poolable = copy->GetComponent<PoolableObject>();
    if (!poolable)
        poolable = copy->AddComponent<PoolableObject>();
    poolable->Init(poolId);
    return poolable;
}

bool ObjectPool::IsInUse(const PoolableObject* obj) const
{
    return obj && std::any_of(m_InUseObjects.begin(), m_InUseObjects.end(),
                              [obj](const Platform::Ref<PoolableObject>& r) { return r.get() == obj; });
}

// The result can still be null when the stored manager is gone and there is no instance, so
// GetObject checks it and then hands the copy out without a timed release.
PoolingManager* ObjectPool::Manager() const
{
    if (PoolingManager* m = m_Manager.get())
        return m;
    return PoolingManager::Instance();
}

PoolableObject* ObjectPool::TakeAvailable()
{
    // Copies destroyed by others (a flash parented under a gun that went away) are forgotten,
    // which makes room for new ones.
    while (!m_AvailableObjects.empty()) {
        PoolableObject* obj = m_AvailableObjects.back().get();
        m_AvailableObjects.pop_back();
        if (obj) {
            // Appending keeps the in-use list in hand-out order, which Recycle relies on to find
            // the oldest at the front.
            m_InUseObjects.emplace_back(obj);
            return obj;
        }
        // The destroyed copy was still counted: with a maximum of 30 and 30 counted, finding two
        // dead ones here leaves 28 and room for two new copies.
        --m_CurrentSize;
    }
    return nullptr;
}

PoolableObject* ObjectPool::Recycle()
{
    // The copy in use longest goes to the back, so the rest keep their order and the next
    // recycle takes the next oldest.
    if (m_InUseObjects.empty())
        return nullptr;
    // With A, B, C in use, A is returned and the list becomes B, C, A. The number of copies does
    // not change, so m_CurrentSize is left alone.
    Platform::Ref<PoolableObject> oldest = std::move(m_InUseObjects.front());
    m_InUseObjects.erase(m_InUseObjects.begin());
    m_InUseObjects.push_back(std::move(oldest));
    return m_InUseObjects.back().get();
}

PoolableObject* ObjectPool::GetObject()
{
    if (!m_Initialized) {
        Platform::Log::Error(kNotInitialized);
        return nullptr;
    }
    PoolableObject* obj = TakeAvailable();
    if (!obj) {
        // Copies destroyed while in use are noticed only here, when nothing is available. Dropping
        // them makes room under the maximum, and it also means that Recycle below cannot pick a
        // dead entry.
        const auto dead = std::erase_if(m_InUseObjects, [](const Platform::Ref<PoolableObject>& r) { return !r; });
        m_CurrentSize -= static_cast<int>(dead);
        if (m_CurrentSize < m_MaxSize) {
            obj = CreateNewObject(m_Template.get(), m_Parent.get(), m_Id);
            if (obj) {
                ++m_CurrentSize;
                m_InUseObjects.emplace_back(obj);
            }
        }
    }
    // A recycled copy does not go through TryPoolObject: its OnReleased call-backs do not run, and
    // OnUse finds it as its earlier use left it.
    if (!obj)
        obj = Recycle();
    if (!obj)
        return nullptr; // maximum size 0, or the pool's own template copy is gone

    m_LastObjectGetTime = Platform::Time::time();
    obj->gameObject()->SetActive(true);
    obj->OnUse();
    if (PoolingManager* manager = Manager()) {
        // A release still queued for an earlier use of this copy must not cut this use short.
        manager->CancelQueuedRelease(obj);
        // Queued after the cancel above, which removes every entry for this copy and would
        // otherwise take the new one too.
        if (m_AutoReleaseDelay != kNeverRelease)
            manager->QueueObjectRelease(obj, m_AutoReleaseDelay);
    }
    return obj;
}

bool ObjectPool::TryPoolObject(PoolableObject* obj)
{
    if (!m_Initialized) {
        Platform::Log::Error(kNotInitialized);
        return false;
    }
    if (!Platform::IsAlive(obj)) {
        Platform::Log::Error("The object you want to pool is null!!");
        return false;
    }
    if (obj->PoolId() != m_Id) {
        Platform::Log::Error("You want to put an object back in this pool, but it doesn't belong here!!");
        return false;
    }
    auto it = std::find_if(m_InUseObjects.begin(), m_InUseObjects.end(),
                           [obj](const Platform::Ref<PoolableObject>& r) { return r.get() == obj; });
    if (it == m_InUseObjects.end()) {
        // Already back (released twice): a second entry would hand the copy out twice.
        Platform::Log::Warningf("[ObjectPool] - '{}' is not in use and can not be put back in the pool '{}' again.",
                                obj->name(), m_Id);
        return false;
    }
    // The lists change before OnReleased runs, so a call-back that releases the same copy again is
    // refused above instead of adding it twice.
    m_InUseObjects.erase(it);
    m_AvailableObjects.emplace_back(obj);
    obj->OnReleased();
    // Undoes any parent the caller gave the copy, so that it does not go away with that object
    // while it waits in the pool.
    if (Platform::Transform* parent = m_Parent.get())
        obj->transform()->SetParent(parent);
    obj->gameObject()->SetActive(false);
    return true;
}

} // namespace Ordvane
