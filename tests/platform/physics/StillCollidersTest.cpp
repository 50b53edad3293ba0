// Colliders are synced only when their transform says it changed, and the stepped world skips
// still static objects: every way a pose or layer can change must still reach the physics world,
// and skipping must not change a step's result by a single bit.
#include "PhysicsFixture.h"
#include "platform/physics/MovingObjectsWorldInternal.h"
#include "platform/physics/PhysicsWorldInternal.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace Platform;
using TestSupport::PhysicsTest;

class StillColliders : public PhysicsTest {};

namespace {
// What a ray straight down at x from 10 m up hits first on `mask`, or "" for nothing.
std::string HitBelow(float x, uint32_t mask = AllLayers)
{
    RayHit hit;
    return Physics::Raycast({x, 10.f, 0.f}, {0.f, -1.f, 0.f}, hit, 20.f, mask) ? hit.collider->name() : "";
}
} // namespace

TEST_F(StillColliders, EveryKindOfChangeReachesTheWorld)
{
    // Each case starts from a still box "Box" at x = 0 under a parent "Parent" at the origin (the
    // box was stepped and synced while still), changes something between steps, and says where
    // a ray must find the box afterwards (x, and on which layer mask).
    struct Case {
        const char* name;
        std::function<void(Transform* parent, Transform* box)> change;
        float x;
        uint32_t mask = AllLayers;
    };
    const Case cases[] = {
        {"its own position", [](Transform*, Transform* b) { b->setPosition({3, 0, 0}); }, 3.f, AllLayers},
        {"the parent twice, untouched between",
         [](Transform* p, Transform*) {
             p->setPosition({2, 0, 0});
             p->setPosition({4, 0, 0});
         },
         4.f, AllLayers},
        {"the parent after the box's pose was read",
         [](Transform* p, Transform* b) {
             p->setPosition({1, 0, 0});
             (void)b->position(); // refreshes the parent, leaves the box dirty
             p->setPosition({5, 0, 0});
         },
         5.f, AllLayers},
        {"a grandparent", [](Transform* p, Transform*) { p->parent()->setLocalPosition({-3, 0, 0}); }, -3.f, AllLayers},
        {"a new parent, local values kept",
         [](Transform*, Transform* b) {
             auto* other = GameObject::Create("Other")->transform();
             other->setPosition({6, 0, 0});
             b->SetParent(other, false);
         },
         6.f, AllLayers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Shutdown();
        SceneManager::CreateScene("Test");
        Physics::Install();
        auto* grand = GameObject::Create("Grand")->transform();
        auto* parent = GameObject::Create("Parent")->transform();
        parent->SetParent(grand, false);
        BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
        box->transform()->SetParent(parent, true);
        Step(3);
        ASSERT_EQ(HitBelow(0.f), "Box");
        c.change(parent, box->transform());
        Step(1);
        EXPECT_EQ(HitBelow(c.x, c.mask), "Box");
        EXPECT_EQ(HitBelow(0.f), ""); // nothing left behind at the old place
    }
}

TEST_F(StillColliders, ALayerChangeRefiltersAStillCollider)
{
    // A crate resting on a still slab falls through once the slab moves to a layer the crate's
    // layer ignores: the pair is only dropped if the layer change reaches the physics world.
    Physics::IgnoreLayerCollision(0, 9);
    BoxCollider* slab = Box("Slab", {0, -0.5f, 0}, {4, 1, 4});
    BoxCollider* crate = Box("Crate", {0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
    crate->gameObject()->AddComponent<Rigidbody>();
    RunFor(1.f);
    ASSERT_NEAR(crate->transform()->position().y, 0.25f, 0.02f);
    slab->gameObject()->setLayer(9);
    RunFor(1.f);
    EXPECT_LT(crate->transform()->position().y, -2.f);
    Physics::IgnoreLayerCollision(0, 9, false);
}

TEST_F(StillColliders, AColliderDestroyedWhileQueuedLeavesNothingBehind)
{
    BoxCollider* box = Box("Box", {0, 0, 0}, {1, 1, 1});
    Box("Other", {3, 0, 0}, {1, 1, 1});
    Step(2);
    box->transform()->setPosition({1, 0, 0}); // queued for the next step
    Destroy(box->gameObject());
    Step(2); // the step drains a queue without it (address sanitizer: no stale transform)
    EXPECT_EQ(HitBelow(1.f), "");
    EXPECT_EQ(HitBelow(3.f), "Other");
}

// Colliders leaving in any order leave the rest working: every survivor is still hit where it
// stands and still follows its transform, and nothing that left is hit.
TEST_F(StillColliders, CollidersLeaveInAnyOrderAndTheRestStayInTheWorld)
{
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 40; ++i)
        boxes.push_back(Box("Box" + std::to_string(i), {static_cast<float>(i) * 2.f, 0, 0}, {1, 1, 1}));
    Step(2);
    // First, last, middle, neighbours: each removal swaps a different collider into the hole.
    const int gone[] = {0, 39, 17, 18, 1, 38, 25, 5, 6, 7};
    for (int i : gone)
        Destroy(boxes[static_cast<size_t>(i)]->gameObject());
    Step();
    boxes[30]->transform()->setPosition({61.f, 0, 0}); // a survivor that moves after the removals
    Step();
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const bool left = std::find(std::begin(gone), std::end(gone), i) != std::end(gone);
        const float x = static_cast<float>(i) * 2.f;
        if (i == 30) {
            EXPECT_EQ(HitBelow(x), "");
            EXPECT_EQ(HitBelow(61.f), "Box30");
        } else {
            EXPECT_EQ(HitBelow(x), left ? "" : "Box" + std::to_string(i));
        }
    }
}

// A body that is removed hands its colliders back to the world as standalone ones, in the order they
// first registered, whatever removals did to the world's list before: the order they enter the
// library's world is the order its step visits them in.
TEST_F(StillColliders, ABodysCollidersReturnInRegistrationOrder)
{
    BoxCollider* first = Box("First", {-4, 0, 0}, {1, 1, 1});
    BoxCollider* second = Box("Second", {-6, 0, 0}, {1, 1, 1});
    auto* crate = GameObject::Create("Crate");
    auto* body = crate->AddComponent<Rigidbody>();
    body->setIsKinematic(true);
    std::vector<Collider*> parts;
    for (int i = 0; i < 3; ++i) {
        auto* part = GameObject::Create("Part" + std::to_string(i));
        part->transform()->SetParent(crate->transform(), false);
        part->transform()->setLocalPosition({static_cast<float>(i), 0, 0});
        parts.push_back(part->AddComponent<BoxCollider>());
    }
    Box("Last", {8, 0, 0}, {1, 1, 1});
    Step(2);
    // Each removal moves the collider at the end of the world's list into the hole.
    Destroy(first->gameObject());
    Step();
    Destroy(second->gameObject());
    Step();
    Destroy(body); // at the end of this frame
    Step(2);
    std::vector<const Collider*> entered;
    const btCollisionObjectArray& objects = PhysicsWorld::Get()->world()->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (const Collider* c = PhysicsWorld::ColliderOf(objects[i], -1); c && c->name().rfind("Part", 0) == 0)
            entered.push_back(c);
    ASSERT_EQ(entered.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(entered[i], parts[i]) << entered[i]->name() << " entered at " << i;
}

namespace {
// One Bullet world with its parts, stepped through a fixed script of adds, removes and moves.
template <class WorldT> struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    WorldT world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape floorShape{btVector3(20.f, 0.5f, 20.f)};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    Rig() { world.setForceUpdateAllAabbs(false); }
    ~Rig()
    {
        for (auto& b : bodies)
            if (b->getWorldArrayIndex() >= 0)
                world.removeRigidBody(b.get());
        for (auto& s : statics)
            if (s->getWorldArrayIndex() >= 0)
                world.removeCollisionObject(s.get());
    }
    void Static(btCollisionShape* shape, const btVector3& at)
    {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        o->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        statics.push_back(std::move(o));
    }
    void Body(const btVector3& at, bool kinematic)
    {
        btVector3 inertia(0, 0, 0);
        if (!kinematic)
            box.calculateLocalInertia(1.f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.f : 1.f, nullptr, &box, inertia);
        auto b = std::make_unique<btRigidBody>(info);
        b->setWorldTransform(btTransform(btQuaternion(0.1f, 0.2f, 0.f), at));
        if (kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(b.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        bodies.push_back(std::move(b));
    }
    void Run()
    {
        Static(&floorShape, {0, -0.5f, 0});
        for (int i = 0; i < 12; ++i)
            Static(&box, btVector3(-6.f + static_cast<float>(i), 0.5f, static_cast<float>(i % 3)));
        for (int i = 0; i < 8; ++i)
            Body(btVector3(-5.5f + 1.3f * static_cast<float>(i), 2.f + 0.7f * static_cast<float>(i), 0.5f), false);
        Body({0, 1.2f, -2.f}, true);
        for (int step = 0; step < 240; ++step) {
            if (step == 40) { // removals reorder the object array: statics early in it, a body, the floor last
                world.removeCollisionObject(statics[1].get());
                world.removeCollisionObject(statics[4].get());
                world.removeRigidBody(bodies[2].get());
                world.removeCollisionObject(statics[7].get());
            }
            if (step == 60) {
                Static(&box, {2.f, 0.5f, 1.f});
                Body({1.f, 4.f, 0.2f}, false);
            }
            if (step == 90)
                world.removeCollisionObject(statics[0].get()); // the floor: everything falls
            btRigidBody* kin = bodies[8].get();
            kin->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-4.f + 0.04f * static_cast<float>(step), 1.2f, 0.3f)));
            world.stepSimulation(0.02f, 0, 0.02f);
        }
    }
};
} // namespace

// A walking agent's box moves its broadphase entry only when it leaves a wider box. Wherever it
// stands, rays, overlaps and a body dropped on it must meet its exact shape, at every step of a
// walk of small steps across several of those wider boxes.
TEST_F(StillColliders, AWalkingAgentsBoxMeetsRaysOverlapsAndBodiesAtEveryStep)
{
    Floor();
    BoxCollider* agent = Box("Agent", {0.f, 1.f, 0.f}, {0.4f, 0.4f, 0.4f});
    agent->setIsMovingAgent(true);
    Step();
    for (int i = 1; i <= 100; ++i) {
        const float x = 0.02f * static_cast<float>(i); // 2 cm a frame, 2 m in all
        agent->transform()->setPosition({x, 1.f, 0.f});
        Step();
        SCOPED_TRACE(i);
        ASSERT_EQ(HitBelow(x + 0.15f), "Agent");
        ASSERT_EQ(HitBelow(x - 0.15f), "Agent");
        ASSERT_EQ(HitBelow(x + 0.3f), "Floor");
        ASSERT_EQ(HitBelow(x - 0.3f), "Floor");
        ASSERT_TRUE(Physics::OverlapSphere({x + 0.35f, 1.f, 0.f}, 0.05f).empty());
        ASSERT_EQ(Physics::OverlapSphere({x + 0.35f, 1.f, 0.f}, 0.2f).size(), 1u);
    }
    auto* ball = GameObject::Create("Ball");
    ball->transform()->setPosition({2.f, 2.f, 0.f});
    ball->AddComponent<SphereCollider>()->setRadius(0.1f);
    ball->AddComponent<Rigidbody>();
    Step(100);
    EXPECT_NEAR(ball->transform()->position().y, 1.3f, 0.03f) << "it lands on the agent's top, not the floor";
}

TEST(MovingObjectsWorld, StepsBitForBitAsThePlainWorld)
{
    Rig<btDiscreteDynamicsWorld> plain;
    Rig<MovingObjectsWorld> skipping;
    plain.Run();
    skipping.Run();
    ASSERT_EQ(plain.world.getNumCollisionObjects(), skipping.world.getNumCollisionObjects());
    // The object arrays hold the same objects in the same order.
    for (int i = 0; i < plain.world.getNumCollisionObjects(); ++i) {
        const btCollisionObject* a = plain.world.getCollisionObjectArray()[i];
        const btCollisionObject* b = skipping.world.getCollisionObjectArray()[i];
        EXPECT_EQ(a->getWorldTransform().getOrigin().x(), b->getWorldTransform().getOrigin().x()) << i;
    }
    int moved = 0;
    for (size_t i = 0; i < plain.bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const btTransform& a = plain.bodies[i]->getWorldTransform();
        const btTransform& b = skipping.bodies[i]->getWorldTransform();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(btTransform)), 0);
        EXPECT_EQ(plain.bodies[i]->getActivationState(), skipping.bodies[i]->getActivationState());
        const btVector3 va = plain.bodies[i]->getLinearVelocity(), vb = skipping.bodies[i]->getLinearVelocity();
        EXPECT_EQ(std::memcmp(&va, &vb, sizeof(btVector3)), 0);
        moved += a.getOrigin().y() < 0.f ? 1 : 0;
    }
    EXPECT_GT(moved, 4); // the script really dropped them through where the floor was
    // The skipped statics carry what a plain step leaves on them.
    for (size_t i = 0; i < skipping.statics.size(); ++i) {
        const btCollisionObject* s = skipping.statics[i].get();
        if (s->getWorldArrayIndex() < 0)
            continue;
        EXPECT_EQ(s->getIslandTag(), plain.statics[i]->getIslandTag());
        EXPECT_EQ(s->getCompanionId(), plain.statics[i]->getCompanionId());
    }
    EXPECT_LT(skipping.world.moving().size(), static_cast<size_t>(skipping.world.getNumCollisionObjects()));
}
