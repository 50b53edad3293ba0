#pragma once
// The engine's kinematic capsule for walkers (the player). It moves only through Move(), which
// sweeps the capsule through the world and slides along what it touches (collide and slide): up
// by `stepOffset` to climb steps, then horizontally, then down. The capsule stays upright whatever
// the object's rotation; the object's position is its feet when `center` is (0, height / 2, 0).
//
// It rests `skinWidth` metres away from surfaces. It stops at rigid bodies but does not push them,
// and is never pushed (it is kinematic); dynamic bodies bounce off it. Triggers it enters send
// OnTriggerEnter/Stay/Exit after the next fixed step, like any collider.
//
// Its own capsule never blocks queries made from inside it: every query ignores a character
// controller whose capsule contains the query's origin (a ray start, or a sphere cast's first
// sphere overlapping it), so ground-snap rays and head-room sphere casts see through it. It also
// sits on its object's layer, so masks can leave it out.
//
// A collider marked as a moving agent's body (Collider::isMovingAgent) is a wall to it: never
// ground to stand on, never a step or ramp to climb, and its overlap pushes sideways only.
//
// Deterministic: the result depends only on the world, the capsule and the displacement.
#include "platform/physics/Collider.h"

namespace Platform {

class CharacterController final : public Collider {
    HH_COMPONENT(CharacterController)
public:
    CharacterController();
    ~CharacterController() override;
    // Moves by `displacement` (metres, world). Returns CollisionFlags bits of what was touched:
    // Sides, Above (ceiling while moving up), Below (walkable ground while moving down). Each
    // contact is reported to this object's components through OnControllerColliderHit after the
    // move. Moves shorter than minMoveDistance do nothing and return None.
    uint32_t Move(const Vector3& displacement);

    // Ground touched below by the last Move.
    bool isGrounded() const { return m_IsGrounded; }
    uint32_t collisionFlags() const { return m_Flags; }
    // Displacement actually moved by the last Move over Time::deltaTime() (zero when it is 0).
    Vector3 velocity() const { return m_Velocity; }

    float radius() const { return m_Radius; }
    void setRadius(float r);
    // Total height, caps included; never less than 2 × radius.
    float height() const { return m_Height; }
    void setHeight(float h);
    Vector3 center() const { return m_Center; }
    void setCenter(const Vector3& c);
    // Steepest walkable ground, degrees 0..90.
    float slopeLimit() const { return m_SlopeLimit; }
    void setSlopeLimit(float degrees) { m_SlopeLimit = Math::Clamp(degrees, 0.f, 90.f); }
    float stepOffset() const { return m_StepOffset; }
    void setStepOffset(float metres) { m_StepOffset = metres < 0.f ? 0.f : metres; }
    float skinWidth() const { return m_SkinWidth; }
    void setSkinWidth(float metres) { m_SkinWidth = metres < 0.0001f ? 0.0001f : metres; }
    float minMoveDistance() const { return m_MinMoveDistance; }
    void setMinMoveDistance(float metres) { m_MinMoveDistance = metres < 0.f ? 0.f : metres; }

    // World positions of the capsule's two cap centres (bottom, top).
    void GetCapsule(Vector3& bottom, Vector3& top) const;

    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const override;
    Vector3 ClosestPoint(const Vector3& point) const override;

private:
    friend class PhysicsWorld;
    struct Pass;
    struct Sweep;
    bool SweepCapsule(const Vector3& feet, const Vector3& delta, Sweep& out) const;
    float MoveAlong(Vector3& feet, const Vector3& delta, Pass& pass, bool& hitOut, Vector3& normalOut);
    void RunPass(Vector3 feet, const Vector3& horizontal, float vertical, bool step, Pass& pass);
    void Depenetrate(Vector3& feet);
    void PlaceObject(const Vector3& feet);
    bool Walkable(const Vector3& normal) const;

    float m_Radius = 0.5f;
    float m_Height = 2.f;
    float m_SlopeLimit = 45.f;
    float m_StepOffset = 0.3f;
    float m_SkinWidth = 0.08f;
    float m_MinMoveDistance = 0.001f;

    bool m_IsGrounded = false;
    uint32_t m_Flags = CollisionNone;
    Vector3 m_Velocity{0.f};
    bool m_NeedRecover = true; // resized, teleported or started a sweep overlapping something
    Vector3 m_LastFeet{0.f};
};

} // namespace Platform
