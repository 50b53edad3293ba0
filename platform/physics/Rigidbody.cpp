/*
 * Wraps a Bullet body behind a component whose settings stay in its own fields and are copied to
 * the body when one exists. PhysicsWorld is told when the component comes and goes, and its Flush
 * is asked for a body that is still waiting. Calls that push or set velocity go through Ready()
 * first, then check m_Body again, because it can still be null. Reads never flush; without a body
 * they fall back to the pending velocities or the transform.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsConvertInternal.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/scene/GameObject.h"

#include <cmath>
#include <limits>

namespace Platform {

HH_REGISTER_COMPONENT(Platform::Rigidbody, Platform::Component)
void Rigidbody::RegisterType(TypeBuilder<Rigidbody>& t)
{
    t.Field("m_Mass", &Rigidbody::m_Mass).Range(0.001, 1000000).Unit("kg");
    t.Field("m_Drag", &Rigidbody::m_Drag).Range(0, 1000).Unit("1/s");
    t.Field("m_AngularDrag", &Rigidbody::m_AngularDrag).Range(0, 1000).Unit("1/s");
    t.Field("m_UseGravity", &Rigidbody::m_UseGravity);
    t.Field("m_IsKinematic", &Rigidbody::m_IsKinematic);
    t.Field("m_MaxLinearVelocity", &Rigidbody::m_MaxLinearVelocity).Range(0.01, 1000).Unit("m/s");
    t.Field("m_MaxAngularVelocity", &Rigidbody::m_MaxAngularVelocity).Range(0.01, 1000).Unit("rad/s");
}

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody()
{
    // The world may already be gone, hence the null test. OnDisable, OnDestroy and this destructor
    // can each unregister the same body, so Unregister has to accept one it no longer holds.
    if (PhysicsWorld* w = PhysicsWorld::Get())
        w->Unregister(this);
}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld* w = PhysicsWorld::Get())
        w->Register(this);
}

void Rigidbody::OnDisable()
{
    if (PhysicsWorld* w = PhysicsWorld::Get())
        w->Unregister(this);
}

void Rigidbody::OnDestroy() { OnDisable(); }

namespace {
// Bullet damps by (1 − d)^dt per step; drag here scales by 1 / (1 + drag × dt) per fixed step.
float BulletDamping(float drag)
{
    // Zero drag must give exactly zero damping, and a negative value must not reach the formula,
    // where it would speed the body up.
    if (drag <= 0.f)
        return 0.f;
    const float dt = Time::fixedDeltaTime();
    // Solves (1 − d)^dt = 1 / (1 + drag × dt) for d. With drag 1 and dt 0.02, d = 1 − (1 /
    // 1.02)^50 ≈ 0.628, and Bullet's 0.372^0.02 gives back 0.98 per step. The result depends on
    // the fixed step, so a changed step needs ApplyProperties() to run again.
    const float d = 1.f - std::pow(1.f / (1.f + drag * dt), 1.f / dt);
    return std::clamp(d, 0.f, 1.f);
}
} // namespace

void Rigidbody::Ready()
{
    // Two cases need a flush: a changed body marked dirty, and a registered one not built yet. A
    // disabled, clean component matches neither and stays without a body.
    if (m_Dirty || (m_Registered && !m_Body))
        if (PhysicsWorld* w = PhysicsWorld::Get())
            w->Flush();
}

void Rigidbody::ApplyProperties()
{
    if (!m_Body)
        return;
    PhysicsWorld* w = PhysicsWorld::Get();
    if (m_IsKinematic) {
        // A kinematic body moves by its transform, not by forces, so Bullet must not put it to
        // sleep for seeming still. Gravity and damping have no use here and are skipped.
        m_Body->setActivationState(DISABLE_DEACTIVATION);
        return;
    }
    int flags = m_Body->getFlags();
    if (m_UseGravity) {
        m_Body->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        // Turning gravity off zeroes the body's own gravity vector, so it has to be read from the
        // world again here. The flag only governs whether the world hands its gravity to the body;
        // flag and vector must change together.
        if (w)
            m_Body->setGravity(w->world()->getGravity());
    } else {
        m_Body->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        m_Body->setGravity(btVector3(0, 0, 0));
    }
    m_Body->setDamping(BulletDamping(m_Drag), BulletDamping(m_AngularDrag));
    // A sleeping body would not react to new gravity or drag until something touched it, so each
    // property change wakes it.
    m_Body->activate(true);
}

void Rigidbody::setMass(float kg)
{
    // The floor keeps the mass above zero, since Bullet treats mass 0 as an immovable body.
    m_Mass = kg > 1e-6f ? kg : 1e-6f;
    if (!m_Body || m_IsKinematic)
        return;
    btVector3 inertia(1, 1, 1);
    // Without child shapes there is no geometry to derive inertia from, so a uniform 0.1 × mass
    // stands in: 2 kg gives 0.2 on each axis.
    if (m_Compound && m_Compound->getNumChildShapes() > 0)
        m_Compound->calculateLocalInertia(m_Mass, inertia);
    else
        inertia *= 0.1f * m_Mass;
    m_Body->setMassProps(m_Mass, inertia);
    // setMassProps changes only the local inverse inertia; the world-space tensor used by torques
    // is refreshed here.
    m_Body->updateInertiaTensor();
    m_Body->activate(true);
}

void Rigidbody::setIsKinematic(bool kinematic)
{
    if (m_IsKinematic == kinematic)
        return;
    m_IsKinematic = kinematic;
    if (PhysicsWorld* w = PhysicsWorld::Get()) {
        // Drops velocities stored while the body was dynamic, so they do not linger as pending
        // values.
        if (kinematic)
            m_PendingVelocity = m_PendingAngular = Vector3(0.f);
        w->MarkDirty(this);
        w->Flush();
    }
}

void Rigidbody::setUseGravity(bool use)
{
    m_UseGravity = use;
    ApplyProperties();
}

void Rigidbody::setDrag(float d)
{
    m_Drag = d < 0.f ? 0.f : d;
    ApplyProperties();
}

void Rigidbody::setAngularDrag(float d)
{
    m_AngularDrag = d < 0.f ? 0.f : d;
    ApplyProperties();
}

Vector3 Rigidbody::velocity() const { return m_Body ? FromBt(m_Body->getLinearVelocity()) : m_PendingVelocity; }

void Rigidbody::setVelocity(const Vector3& v)
{
    Ready();
    // Kept even when no body exists, so velocity() can report it in the meantime. A kinematic body
    // stores the value but is not driven by it.
    m_PendingVelocity = v;
    if (m_Body && !m_IsKinematic) {
        m_Body->setLinearVelocity(ToBt(v));
        m_Body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const { return m_Body ? FromBt(m_Body->getAngularVelocity()) : m_PendingAngular; }

void Rigidbody::setAngularVelocity(const Vector3& w)
{
    Ready();
    m_PendingAngular = w;
    if (m_Body && !m_IsKinematic) {
        m_Body->setAngularVelocity(ToBt(w));
        m_Body->activate(true);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const
{
    return m_Body ? FromBt(m_Body->getCenterOfMassPosition()) : transform()->position();
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const
{
    if (!m_Body)
        return m_PendingVelocity;
    // Despite its name, Bullet's call wants an offset from the centre of mass in world axes and
    // returns v + ω × r. With ω = (0, 2, 0) and r = (1, 0, 0), spin adds (0, 0, −2).
    return FromBt(m_Body->getVelocityInLocalPoint(ToBt(p) - m_Body->getCenterOfMassPosition()));
}

Vector3 Rigidbody::position() const { return m_Body ? FromBt(m_Body->getWorldTransform().getOrigin()) : transform()->position(); }
Quaternion Rigidbody::rotation() const { return m_Body ? FromBt(m_Body->getWorldTransform().getRotation()) : transform()->rotation(); }

void Rigidbody::AddForce(const Vector3& force, ForceMode mode)
{
    Ready();
    if (!m_Body || m_IsKinematic)
        return;
    m_Body->activate(true);
    switch (mode) {
    case ForceMode::Force: m_Body->applyCentralForce(ToBt(force)); break;
    // Multiplying by mass cancels Bullet's division by it: 5 m/s² on 2 kg is applied as 10 N.
    // VelocityChange does the same with an impulse.
    case ForceMode::Acceleration: m_Body->applyCentralForce(ToBt(force * m_Mass)); break;
    case ForceMode::Impulse: m_Body->applyCentralImpulse(ToBt(force)); break;
    case ForceMode::VelocityChange: m_Body->applyCentralImpulse(ToBt(force * m_Mass)); break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode)
{
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode)
{
    Ready();
    if (!m_Body || m_IsKinematic)
        return;
    m_Body->activate(true);
    // The offset is in world axes, as is the force; its cross product with the force supplies the
    // spin.
    const btVector3 rel = ToBt(worldPoint) - m_Body->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force: m_Body->applyForce(ToBt(force), rel); break;
    case ForceMode::Acceleration: m_Body->applyForce(ToBt(force * m_Mass), rel); break;
    case ForceMode::Impulse: m_Body->applyImpulse(ToBt(force), rel); break;
    case ForceMode::VelocityChange: m_Body->applyImpulse(ToBt(force * m_Mass), rel); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode)
{
    Ready();
    if (!m_Body || m_IsKinematic)
        return;
    m_Body->activate(true);
    const btVector3 t = ToBt(torque);
    // Acceleration and VelocityChange ignore the inertia: turn them into torque via the tensor.
    const btMatrix3x3& invI = m_Body->getInvInertiaTensorWorld();
    // Bullet stores the inverse inertia, so inverting it again gives I, and torque = I ×
    // acceleration: 4 rad/s² about an axis with inertia 0.5 needs 2 N·m.
    auto throughInertia = [&](const btVector3& v) {
        const btScalar det = invI.determinant();
        return std::fabs(det) > 1e-12f ? invI.inverse() * v : v;
    };
    switch (mode) {
    case ForceMode::Force: m_Body->applyTorque(t); break;
    case ForceMode::Acceleration: m_Body->applyTorque(throughInertia(t)); break;
    case ForceMode::Impulse: m_Body->applyTorqueImpulse(t); break;
    // Added straight to the angular velocity, so no inertia enters.
    case ForceMode::VelocityChange: m_Body->setAngularVelocity(m_Body->getAngularVelocity() + t); break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode)
{
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier, ForceMode mode)
{
    Ready();
    if (!m_Body || m_IsKinematic)
        return;
    const Vector3 centre = position - Vector3(0.f, upwardsModifier, 0.f);
    // Closest point over this body's colliders (its origin when it has none).
    Vector3 closest = worldCenterOfMass();
    float best = std::numeric_limits<float>::max();
    for (Collider* c : m_Children) {
        const Vector3 p = c->ClosestPoint(position);
        const float d = glm::length(p - position);
        if (d < best) {
            best = d;
            closest = p;
        }
    }
    // Range and falloff are measured from `position`; only the push direction uses the lowered
    // centre. With force 100, radius 5 and distance 2, the magnitude is 60.
    const float distance = m_Children.empty() ? glm::length(closest - position) : best;
    if (radius > 0.f && distance > radius)
        return;
    const float magnitude = radius > 0.f ? force * (1.f - distance / radius) : force;
    Vector3 dir = closest - centre;
    // A blast inside a collider can make the closest point coincide with the centre. The direction
    // then comes from the centre of mass, and failing that is straight up, because normalizing a
    // zero vector gives NaN.
    if (glm::dot(dir, dir) < 1e-12f)
        dir = worldCenterOfMass() - centre;
    if (glm::dot(dir, dir) < 1e-12f)
        dir = Vector3(0.f, 1.f, 0.f);
    AddForceAtPosition(glm::normalize(dir) * magnitude, closest, mode);
}

bool Rigidbody::IsSleeping() const { return m_Body && !m_Body->isActive(); }
void Rigidbody::WakeUp()
{
    if (m_Body)
        m_Body->activate(true);
}
void Rigidbody::Sleep()
{
    if (m_Body && !m_IsKinematic) {
        // Velocities are cleared first so that a later wake-up does not resume the old motion.
        m_Body->setLinearVelocity(btVector3(0, 0, 0));
        m_Body->setAngularVelocity(btVector3(0, 0, 0));
        m_Body->setActivationState(ISLAND_SLEEPING);
    }
}

} // namespace Platform
