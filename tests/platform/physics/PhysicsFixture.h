/*
 * Gives physics tests a fresh headless physics set-up, a recorder for call-backs and builders for
 * simple colliders. A test builds its objects, adds a ContactLog to those it wants to watch, steps
 * the simulation and then reads what the log collected. The builders return plain pointers to the
 * new components, whose objects are reached through them.
 */
#pragma once
// Headless scene with the physics world installed, plus builders for small test levels.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/Headless.h"

#include <string>
#include <vector>

namespace TestSupport {

// Records the physics call-backs its object receives, as "<event>:<other object name>".
class ContactLog : public Platform::Behaviour {
    HH_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;
    // Filled by enters only, in the order they arrive. Exits appear in `events` alone.
    std::vector<Platform::Collision> collisions;
    // Controller hits are kept here only and add no string to `events`, so tests may compare that
    // list exactly.
    std::vector<Platform::ControllerColliderHit> hits;
    void OnTriggerEnter(Platform::Collider* c) override { events.push_back("TriggerEnter:" + c->name()); }
    void OnTriggerExit(Platform::Collider* c) override { events.push_back("TriggerExit:" + c->name()); }
    void OnCollisionEnter(const Platform::Collision& c) override
    {
        events.push_back("CollisionEnter:" + c.collider->name());
        // Stores a copy, since the reference is only handed over for the call and tests read it
        // after stepping.
        collisions.push_back(c);
    }
    void OnCollisionExit(const Platform::Collision& c) override { events.push_back("CollisionExit:" + c.collider->name()); }
    void OnControllerColliderHit(const Platform::ControllerColliderHit& h) override { hits.push_back(h); }
};

class PhysicsTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Platform::Physics::Install();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        // Comes after the base tear-down, so physics stays installed while that runs.
        Platform::Physics::Uninstall();
    }

public:
    // Public and static, so tests outside this fixture can build with it too. `size` is the full
    // edge length: a height of 1 centred at y = -0.5 has its top at y = 0. The default rotation is
    // the identity, w first.
    static Platform::BoxCollider* Box(const std::string& name, const Platform::Vector3& centre, const Platform::Vector3& size,
                                      bool trigger = false, const Platform::Quaternion& rot = Platform::Quaternion(1, 0, 0, 0))
    {
        auto* go = Platform::GameObject::Create(name);
        go->transform()->SetPositionAndRotation(centre, rot);
        auto* b = go->AddComponent<Platform::BoxCollider>();
        b->setSize(size);
        b->setIsTrigger(trigger);
        return b;
    }
    // Floor whose top is at y = 0, 40 m square.
    static Platform::BoxCollider* Floor() { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }

    static Platform::CharacterController* Controller(const Platform::Vector3& feet)
    {
        auto* go = Platform::GameObject::Create("Player");
        go->transform()->setPosition(feet);
        auto* cc = go->AddComponent<Platform::CharacterController>();
        // Raises the shape's centre 1 m above the object's position, which lets callers give the
        // position of the feet.
        cc->setCenter({0, 1, 0});
        return cc;
    }
};

} // namespace TestSupport
