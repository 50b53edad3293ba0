#pragma once
// Small value types of the physics layer: hit records, contacts, modes and flags. World units are
// metres, seconds and kilograms; directions are in world space unless named local.
#include "platform/core/Math.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Platform {

class Collider;
class Rigidbody;
class Transform;
class CharacterController;

// Every layer (bits 0..31 of a mask test 1 << GameObject::layer()).
constexpr uint32_t AllLayers = 0xFFFFFFFFu;

// How a query treats trigger colliders. UseGlobal reads Physics::queriesHitTriggers (default true).
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// How AddForce-style calls interpret their vector. Force (N) and Acceleration (m/s²) act over the
// next fixed step; Impulse (N·s) and VelocityChange (m/s) act at once.
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// Bits returned by CharacterController::Move: what the capsule touched during the move.
enum CollisionFlags : uint32_t { CollisionNone = 0, CollisionSides = 1, CollisionAbove = 2, CollisionBelow = 4 };

// One query hit. `collider` is null when nothing was hit (test with `if (hit)`).
struct RayHit {
    Vector3 point{0.f};
    Vector3 normal{0.f};
    float distance = 0.f;           // metres along the query from its origin
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // body the collider belongs to, or null
    Transform* transform = nullptr; // the rigid body's transform, else the collider's
    int triangleIndex = -1;         // triangle of a MeshCollider, in the mesh's index order; else -1
    explicit operator bool() const { return collider != nullptr; }
};

struct ContactPoint {
    Vector3 point{0.f};
    Vector3 normal{0.f}; // points from the other collider towards this one
    float separation = 0.f; // negative when penetrating (metres)
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter/Exit, seen from the receiving object: `collider` is the other one.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector3 relativeVelocity{0.f}; // other body's velocity minus this body's at the contact, m/s
    std::vector<ContactPoint> contacts; // empty on exit
};

// Handed to OnControllerColliderHit for each surface the capsule touched during one Move.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0.f};
    Vector3 normal{0.f};
    Vector3 moveDirection{0.f}; // unit direction of the part of the move that hit
    float moveLength = 0.f;     // metres moved along that part before touching
};

} // namespace Platform
