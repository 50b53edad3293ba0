#pragma once
// A simulated body. Its solid box, sphere and capsule colliders (on this object and its children,
// down to the next Rigidbody) form one compound shape; the body's origin is the object's origin.
// Dynamic bodies write their pose to the transform after every fixed step; moving the transform
// by hand teleports the body. Kinematic bodies follow their transform (re-parenting under a moving
// object included) and push dynamic bodies without being pushed.
//
// Forces of mode Force/Acceleration accumulate until the next fixed step; Impulse/VelocityChange
// change the velocity at once. All values SI: kg, m/s, rad/s, N.
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;

namespace Platform {

class Collider;
class PhysicsWorld;

class Rigidbody final : public Component {
    HH_COMPONENT(Rigidbody)
public:
    Rigidbody(); // out of line: the Bullet members are incomplete here
    ~Rigidbody() override;

    float mass() const { return m_Mass; }
    void setMass(float kg); // > 0; applied at once (inertia recomputed)
    bool isKinematic() const { return m_IsKinematic; }
    void setIsKinematic(bool kinematic);
    bool useGravity() const { return m_UseGravity; }
    void setUseGravity(bool use);
    // Linear drag per second: velocity scales by 1 / (1 + drag × dt) each step.
    float drag() const { return m_Drag; }
    void setDrag(float d);
    float angularDrag() const { return m_AngularDrag; }
    void setAngularDrag(float d);

    // Speed limits applied before every physics step: m/s and rad/s, > 0. The angular limit keeps
    // a tumbling item from spinning up to thousands of radians per second under a big torque.
    float maxLinearVelocity() const { return m_MaxLinearVelocity; }
    void setMaxLinearVelocity(float v) { m_MaxLinearVelocity = v > 0.f ? v : m_MaxLinearVelocity; }
    float maxAngularVelocity() const { return m_MaxAngularVelocity; }
    void setMaxAngularVelocity(float w) { m_MaxAngularVelocity = w > 0.f ? w : m_MaxAngularVelocity; }
    // Bodies whose thinnest extent is below this many metres use continuous collision.
    static constexpr float ContinuousCollisionSize = 0.25f;

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const; // rad/s, world axes
    void setAngularVelocity(const Vector3& w);
    // World centre of mass (the object's origin).
    Vector3 worldCenterOfMass() const;
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    // Push away from `position`: magnitude `force` × (1 − d / radius), d the distance from the
    // centre to the body's closest point (full force when radius is 0; none beyond radius). The
    // centre is taken `upwardsModifier` metres below `position` to lift the body; the push acts
    // at the body's closest point, so it also spins the body.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    // Engine side --------------------------------------------------------------------------
    btRigidBody* body() const { return m_Body.get(); }
    // Colliders forming the compound shape; child i of the shape is entry i.
    const std::vector<Collider*>& compoundColliders() const { return m_Children; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void Ready();           // builds a body still waiting for the next flush
    void ApplyProperties(); // mass, gravity, damping, kinematic flags onto the body
    float m_Mass = 1.f;
    float m_Drag = 0.f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    float m_MaxLinearVelocity = 60.f;  // m/s: well above any throw, below tunnelling speeds
    float m_MaxAngularVelocity = 50.f; // rad/s (about 8 turns a second)
    float m_SweepRadius = 0.f;         // metres; > 0: swept against solids each step (small bodies)

    std::unique_ptr<btRigidBody> m_Body;
    std::unique_ptr<btCompoundShape> m_Compound;
    std::vector<Collider*> m_Children; // compound child i is m_Children[i]
    bool m_Registered = false;
    bool m_Dirty = false;
    Vector3 m_WrittenPosition{0.f};       // pose written to the transform after the last step
    Quaternion m_WrittenRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 m_PreStepVelocity{0.f};       // for collision relative velocities
    Vector3 m_PendingVelocity{0.f};       // set before the body exists
    Vector3 m_PendingAngular{0.f};
};

} // namespace Platform
