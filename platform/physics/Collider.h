#pragma once
// Base of every collider. A collider joins the physics world while it is enabled and its object
// active, and leaves it in OnDisable/OnDestroy (sending the pending trigger and collision exits to
// the surviving partners: the side that goes away hears nothing more).
//
// A solid (non-trigger) box, sphere or capsule under a Rigidbody (same object or a parent) becomes
// part of that body's compound shape. Every other collider is a world object of its own that
// follows its transform before each fixed step: static colliders (moved doors included), triggers,
// mesh colliders and character controllers. A registered collider watches its transform, so only
// the colliders whose pose or layer changed are looked at; a still one costs nothing per step.
//
// Shapes take the object's world scale when built; a scale change rebuilds them at the next step.
#include "platform/core/Math.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <cstdint>
#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace Platform {

class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour {
    HH_COMPONENT(Collider)
public:
    ~Collider() override;

    bool isTrigger() const { return m_IsTrigger; }
    void setIsTrigger(bool trigger);
    Vector3 center() const { return m_Center; }
    void setCenter(const Vector3& c);
    // The body this collider moves with: the nearest active Rigidbody on this object or a parent.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider as last synchronised; zero box when not in the world.
    void GetBounds(Vector3& min, Vector3& max) const;
    // Closest point of the collider to `point` (the point itself when inside). Mesh colliders
    // answer with their bounds.
    virtual Vector3 ClosestPoint(const Vector3& point) const;

    // Engine side --------------------------------------------------------------------------
    // Builds the shape in the collider's own frame, scaled by `scale` (absolute world scale).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    virtual bool IsMesh() const { return false; }
    // Rebuild the shape at the next step (size or mesh changed).
    void MarkShapeDirty();
    // Registered with the physics world (enabled, active, world installed).
    bool inWorld() const { return m_Registered; }
    // A collider that walks about on its own (the body of a navigation agent). Character
    // controllers never stand or step on it and are pushed off it sideways only, so an agent
    // passing under or beside the player cannot lift the player onto a railing or a ledge.
    bool isMovingAgent() const { return m_MovingAgent; }
    void setIsMovingAgent(bool moving) { m_MovingAgent = moving; }
    // A CharacterController: asked for every candidate pair of the broadphase, so a flag, not a cast.
    bool isCharacterController() const { return m_IsController; }

protected:
    Collider(); // out of line: the Bullet members are incomplete here
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool m_IsTrigger = false;
    Vector3 m_Center{0.f}; // offset in the object's local frame, metres

private:
    friend class PhysicsWorld;
    friend class Physics;
    friend class CharacterController;
    std::unique_ptr<btCollisionShape> m_Shape;
    std::unique_ptr<btCollisionObject> m_Object; // standalone colliders only
    Rigidbody* m_Body = nullptr; // the body it belongs to (compound child when m_Object is null)
    int m_ChildIndex = -1;
    bool m_Registered = false;
    bool m_Dirty = false;
    bool m_MovingAgent = false; // set by the agent that carries it, not a data field
    bool m_IsController = false; // set by CharacterController's constructor
    int m_Layer = 0;
    Vector3 m_ShapeScale{1.f};
    Vector3 m_SyncedPosition{0.f};
    Quaternion m_SyncedRotation{1.f, 0.f, 0.f, 0.f};
    // The transform's world version at the last sync: equal means the pose cannot have moved.
    uint32_t m_SyncedVersion = 0;
    // Place in the world's registration order (set by Register): the order colliders are synced in.
    uint64_t m_SyncOrder = 0;
    // Index in the world's collider list while registered, so leaving it is O(1).
    size_t m_WorldIndex = 0;
    // A moving agent's body (standalone): the box last given to the broadphase, larger than the
    // collider by PhysicsWorld's agent margin, so a walk of a few centimetres a frame does not
    // move the broadphase entry every frame. Metres, world space; valid when m_AgentBoxHeld.
    bool m_AgentBoxHeld = false;
    Vector3 m_AgentBoxMin{0.f}, m_AgentBoxMax{0.f};
};

} // namespace Platform
