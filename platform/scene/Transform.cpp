/*
 * Keeps a tree of local poses and works out world poses from it on demand. World setters convert
 * their value through the parent into local space, and pose changes go through MarkDirty, which
 * flags the subtree and queues watched transforms. Refresh rebuilds the cached matrix and rotation
 * at the next read that needs them. Code that changes links must therefore read the old world pose
 * first, as SetParent does. The change queue is reached through RunState and holds raw pointers,
 * so a transform is taken off it when it dies or loses its last watcher.
 */
#include "platform/scene/Transform.h"

#include "platform/core/RunState.h"
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

namespace {
// The world's queue of watched transforms that changed since its reader last drained it.
struct ChangedTransforms {
    static constexpr RunArea kArea = RunArea::Transforms;
    std::vector<Transform*> queue;
};
std::vector<Transform*>& ChangeQueue() { return RunState::Of<ChangedTransforms>().queue; }
} // namespace

Transform::~Transform()
{
    // A pointer left in the queue would dangle when the reader drains it. A list already handed
    // out by TakeChanged is not touched here, so its pointers are good only while those transforms
    // live.
    if (m_ChangeQueued) {
        auto& q = ChangeQueue();
        q.erase(std::remove(q.begin(), q.end(), this), q.end());
    }
}

void Transform::AddWatcher(Component* watcher)
{
    if (std::find(m_Watchers.begin(), m_Watchers.end(), watcher) == m_Watchers.end())
        m_Watchers.push_back(watcher);
}

void Transform::RemoveWatcher(Component* watcher)
{
    m_Watchers.erase(std::remove(m_Watchers.begin(), m_Watchers.end(), watcher), m_Watchers.end());
    // With nobody watching, a queued entry has no reader to serve, so it goes at once and the flag
    // is reset to match the queue.
    if (m_Watchers.empty() && m_ChangeQueued) {
        auto& q = ChangeQueue();
        q.erase(std::remove(q.begin(), q.end(), this), q.end());
        m_ChangeQueued = false;
    }
}

void Transform::NoticeChange()
{
    // The flag keeps a transform in the queue at most once, however often it changes between two
    // drains.
    if (m_Watchers.empty() || m_ChangeQueued)
        return;
    m_ChangeQueued = true;
    ChangeQueue().push_back(this);
}

void Transform::TakeChanged(std::vector<Transform*>& out)
{
    out.clear();
    out.swap(ChangeQueue()); // the reader's buffer becomes the next queue: no allocation once both have grown
    // Until its flag is cleared, NoticeChange would ignore further changes to a drained transform.
    for (Transform* t : out)
        t->m_ChangeQueued = false;
}

void Transform::setLocalRotation(const Quaternion& q)
{
    float len = glm::length(q);
    // Stored rotations have unit length. A zero, infinite or NaN length (NaN fails the comparison)
    // gives the identity; (0, 0, 2, 0) has length 2 and becomes (0, 0, 1, 0).
    m_LocalRotation = len > 1e-6f && std::isfinite(len) ? q / len : Quaternion(1, 0, 0, 0);
    MarkDirty();
}

void Transform::MarkDirty()
{
    // Before the early return: a dirty transform that its reader already drained must queue again.
    NoticeChange();
    ++m_WorldVersion;
    if (m_Dirty)
        return;
    m_Dirty = true;
    for (Transform* c : m_Children)
        c->MarkDirty();
}

void Transform::Refresh() const
{
    // Climbs through dirty ancestors and cleans them from the top down. This keeps the rule
    // MarkDirty's early stop depends on: no clean transform below a dirty one.
    if (m_Parent && m_Parent->m_Dirty)
        m_Parent->Refresh();
    // Read right to left: a point is scaled, then rotated, then moved.
    const Matrix4 local = glm::translate(Matrix4(1.f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                          glm::scale(Matrix4(1.f), m_LocalScale);
    m_LocalToWorld = m_Parent ? m_Parent->m_LocalToWorld * local : local;
    // Composed child-outwards along the chain, the order every caller has always seen; folding
    // the parent's cached rotation instead would round differently and move replays.
    Quaternion q = m_LocalRotation;
    for (const Transform* t = m_Parent; t; t = t->m_Parent)
        q = t->m_LocalRotation * q;
    m_WorldRotation = q;
    m_Dirty = false;
}

void Transform::setPosition(const Vector3& p)
{
    // The local position is measured in the parent's space, so a world point goes through the
    // parent's inverse matrix; for a root the two are the same.
    m_LocalPosition = m_Parent ? m_Parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

void Transform::setRotation(const Quaternion& q)
{
    // Solves parent * local = q for local; setLocalRotation then normalises the result and marks
    // the change.
    setLocalRotation(m_Parent ? glm::inverse(m_Parent->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const
{
    Vector3 s = m_LocalScale;
    for (const Transform* t = m_Parent; t; t = t->m_Parent)
        s *= t->m_LocalScale;
    return s;
}

// The inverse is computed on each call, not cached; a caller with many points can fetch the matrix
// once.
Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// A fourth component of 1 lets the matrix's translation act on points; the vector versions pass 0,
// which cancels it.
Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1.f)); }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.f)); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return Vector3(worldToLocalMatrix() * Vector4(v, 0.f)); }

void Transform::Translate(const Vector3& d, Space space)
{
    // In Self space the step is turned by the rotation but not scaled, so its length stays in
    // world units.
    setPosition(position() + (space == Space::Self ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& euler, Space space)
{
    Quaternion q = Math::Euler(euler);
    if (space == Space::Self)
        setLocalRotation(m_LocalRotation * q);
    else
        setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space)
{
    if (space == Space::Self)
        setLocalRotation(m_LocalRotation * Math::AngleAxis(degrees, axis));
    else
        setRotation(Math::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    Quaternion q = Math::AngleAxis(degrees, axis);
    // Swings the offset from the pivot: a position (3, 0, 0) turned 180 degrees about the y axis
    // through (1, 0, 0) has offset (2, 0, 0), which becomes (-2, 0, 0), so it lands on (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp)
{
    Vector3 d = worldPoint - position();
    // A target within a millionth of a unit gives no usable direction, so the rotation is kept.
    if (Math::SqrMagnitude(d) > 1e-12f)
        setRotation(Math::LookRotation(d, worldUp));
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_Parent)
        return true;
    // A cycle would make the loops that follow m_Parent upwards run for ever.
    if (parent && parent->IsChildOf(this))
        return false;
    // These must be read before the link changes, since they are derived from the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    if (m_Parent) {
        auto& sib = m_Parent->m_Children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    m_Parent = parent;
    if (parent)
        parent->m_Children.push_back(this);
    MarkDirty();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1.f);
        // Divides out the new parent's scale per axis: world scale 2 under a parent of 4 gives
        // local 0.5. On an axis where the parent's scale is 0, the old world scale is used as the
        // local one.
        setLocalScale(Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Called last, so the object sees the finished links and pose, along with its active state
    // from before the move.
    gameObject()->OnParentChanged(wasActive);
    return true;
}

Transform* Transform::root() const
{
    const Transform* t = this;
    while (t->m_Parent)
        t = t->m_Parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const
{
    return index >= 0 && index < childCount() ? m_Children[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* cur = this;
    while (cur && !path.empty()) {
        size_t slash = path.find('/');
        // For "a/b" the first pass looks for "a" and leaves "b"; the second finds no slash and
        // leaves nothing, which ends the loop. A missing part sets cur to null.
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_Children)
            if (!c->gameObject()->IsDestroyRequested() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and counts as not found.
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::FindDeepChild(std::string_view name) const
{
    // Direct children are tried before going deeper, so one of them wins over a deeper match under
    // an earlier sibling.
    if (Transform* t = Find(name))
        return t;
    for (Transform* c : m_Children)
        if (Transform* t = c->FindDeepChild(name))
            return t;
    return nullptr;
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == ancestor)
            return true;
    return false;
}

int Transform::GetSiblingIndex() const
{
    if (!m_Parent)
        return 0;
    auto& sib = m_Parent->m_Children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_Parent)
        return;
    auto& sib = m_Parent->m_Children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after removal, when the list is one shorter: with 3 children, index 3 from
    // SetAsLastSibling becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, const_cast<Transform*>(this));
}

void Transform::SetAsLastSibling()
{
    if (m_Parent)
        SetSiblingIndex(static_cast<int>(m_Parent->m_Children.size()));
}

void Transform::DetachChildren()
{
    // Iterates over a copy because SetParent removes each child from m_Children.
    auto kids = m_Children;
    for (Transform* c : kids)
        c->SetParent(nullptr, true);
}

} // namespace Platform
