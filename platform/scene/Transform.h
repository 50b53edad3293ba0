#pragma once
// Position, rotation and scale of a game object, relative to its parent; the hierarchy lives here.
// World values are cached: any local change marks this transform and its whole subtree dirty,
// and the next read recomputes from the parent's cache (one step, not the chain). Units: metres, degrees.
//
// Watchers: a component that mirrors the pose elsewhere (a collider in the physics world) watches
// its transform instead of polling it. Any change that may move the world pose (here, in an
// ancestor, a new parent) or the object's layer queues the transform once on the current world's
// change list; the list's reader drains it (TakeChanged) before it mirrors, so a transform that
// never changes costs its reader nothing.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;
    static const TypeInfo* StaticTypeInfo();

    Vector3 localPosition() const { return m_LocalPosition; }
    void setLocalPosition(const Vector3& p) { m_LocalPosition = p; MarkDirty(); }
    Quaternion localRotation() const { return m_LocalRotation; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return m_LocalScale; }
    void setLocalScale(const Vector3& s) { m_LocalScale = s; MarkDirty(); }
    Vector3 localEulerAngles() const { return Math::ToEuler(m_LocalRotation); }
    void setLocalEulerAngles(const Vector3& e) { setLocalRotation(Math::Euler(e)); }

    Vector3 position() const
    {
        return m_Parent ? Vector3(m_Parent->localToWorldMatrix() * Vector4(m_LocalPosition, 1.f)) : m_LocalPosition;
    }
    void setPosition(const Vector3& p);
    Quaternion rotation() const
    {
        if (m_Dirty)
            Refresh();
        return m_WorldRotation;
    }
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return Math::ToEuler(rotation()); }
    void setEulerAngles(const Vector3& e) { setRotation(Math::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) { setPosition(p); setRotation(q); }
    // Approximate world scale (exact without rotated non-uniform parents).
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Math::Forward(); }
    Vector3 right() const { return rotation() * Math::Right(); }
    Vector3 up() const { return rotation() * Math::Up(); }
    void setForward(const Vector3& f) { setRotation(Math::LookRotation(f)); }

    Matrix4 localToWorldMatrix() const
    {
        if (m_Dirty)
            Refresh();
        return m_LocalToWorld;
    }
    // Bumped whenever the world pose may have changed (a local change here or in any ancestor,
    // or a new parent); callers that mirror the pose elsewhere compare it to skip unchanged work.
    uint32_t worldVersion() const { return m_WorldVersion; }
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only (no scale).
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    // Rotation and scale, no translation.
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Math::Up());

    // Hierarchy ---------------------------------------------------------------------------
    Transform* parent() const { return m_Parent; }
    // Keeps the world pose by default; with worldPositionStays false keeps the local values.
    // Refuses (returns false) a parent that is this transform or one of its descendants.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_Children; }
    // Direct child by name, or by a path "a/b/c" of direct children.
    Transform* Find(std::string_view nameOrPath) const;
    // First descendant with this name, depth first in child order (paths work as in Find).
    Transform* FindDeepChild(std::string_view name) const;
    bool IsChildOf(const Transform* ancestor) const; // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Watchers ----------------------------------------------------------------------------
    // Not owned; a watcher removes itself before it goes. Order: first added first.
    void AddWatcher(Component* watcher);
    void RemoveWatcher(Component* watcher);
    const std::vector<Component*>& watchers() const { return m_Watchers; }
    // Queues this transform (when watched) for a change its watchers must see without a pose
    // change (the object's layer). Pose changes queue it themselves.
    void NoticeChange();
    // Moves the queued transforms into `out` (cleared first), in the order they were queued, and
    // empties the queue. Called by the one reader, the physics sync, before each fixed step.
    static void TakeChanged(std::vector<Transform*>& out);
    ~Transform() override;

private:
    friend class GameObject;
    friend class Lifecycle;
    // Invariant: a dirty transform has only dirty descendants, so marking stops at one that is.
    void MarkDirty();
    // Recomputes the caches; the parent is refreshed first, so the world matrix is one product.
    void Refresh() const;
    Vector3 m_LocalPosition{0.f};
    Quaternion m_LocalRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 m_LocalScale{1.f};
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    mutable Matrix4 m_LocalToWorld{1.f};
    mutable Quaternion m_WorldRotation{1.f, 0.f, 0.f, 0.f};
    mutable bool m_Dirty = true;
    bool m_ChangeQueued = false; // on the world's change list until its reader drains it
    uint32_t m_WorldVersion = 0;
    std::vector<Component*> m_Watchers;
};

} // namespace Platform
