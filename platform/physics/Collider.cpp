/*
 * Ties a collider's lifetime to the physics world: enabling registers it, while disabling,
 * destroying or deleting it unregisters it. Setters only store the value and mark the shape dirty,
 * so queries such as GetBounds keep answering from the last built shape until the world rebuilds
 * it.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsConvertInternal.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace Platform {

HH_REGISTER_ABSTRACT(Platform::Collider, Platform::Behaviour)
void Collider::RegisterType(TypeBuilder<Collider>& t)
{
    t.Field("m_IsTrigger", &Collider::m_IsTrigger);
    t.Field("m_Center", &Collider::m_Center).Range(-1000, 1000).Unit("m");
}

Collider::Collider() = default;

Collider::~Collider()
{
    if (PhysicsWorld* w = PhysicsWorld::Get())
        w->Unregister(this);
}

void Collider::OnEnable()
{
    if (PhysicsWorld* w = PhysicsWorld::Get())
        w->Register(this);
}

void Collider::OnDisable()
{
    if (PhysicsWorld* w = PhysicsWorld::Get())
        w->Unregister(this);
}

void Collider::OnDestroy()
{
    if (PhysicsWorld* w = PhysicsWorld::Get())
        w->Unregister(this);
}

void Collider::setIsTrigger(bool trigger)
{
    if (m_IsTrigger == trigger)
        return;
    m_IsTrigger = trigger;
    MarkShapeDirty();
}

void Collider::setCenter(const Vector3& c)
{
    m_Center = c;
    MarkShapeDirty();
}

void Collider::MarkShapeDirty()
{
    if (PhysicsWorld* w = PhysicsWorld::Get())
        w->MarkDirty(this);
}

Rigidbody* Collider::attachedRigidbody() const
{
    // While registered, the body cached in m_Body is the answer, null included; the hierarchy is
    // walked only outside the world.
    if (m_Registered)
        return m_Body;
    // The walk starts at this object, so the nearest body wins; a disabled one is passed over and
    // the search goes on upwards.
    for (GameObject* go = gameObject(); go; go = go->ParentObject())
        if (auto* b = go->GetComponent<Rigidbody>(); b && b->isActiveAndEnabled())
            return b;
    return nullptr;
}

void Collider::GetBounds(Vector3& min, Vector3& max) const
{
    min = max = Vector3(0.f);
    if (!m_Shape || !m_Registered)
        return;
    btVector3 a, b;
    m_Shape->getAabb(ColliderWorldPose(this), a, b);
    min = FromBt(a);
    max = FromBt(b);
}

Vector3 Collider::ClosestPoint(const Vector3& point) const
{
    Vector3 min, max;
    GetBounds(min, max);
    // Clamps each axis separately: with a box from 0 to 1, (2, 0.5, -1) gives (1, 0.5, 0).
    return glm::clamp(point, min, max);
}

} // namespace Platform
