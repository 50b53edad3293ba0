// Trigger and collision call-backs once per pair per step, exits on destruction, ignored pairs.
#include "PhysicsFixture.h"

#include <algorithm>

using namespace Platform;
using TestSupport::ContactLog;
using TestSupport::PhysicsTest;

namespace {
// Compares whole strings, so "TriggerEnter:Barrel" counts neither its exit nor another partner's
// enter.
int Count(const std::vector<std::string>& events, const std::string& e)
{
    return static_cast<int>(std::count(events.begin(), events.end(), e));
}
// The object is placed and given its sphere before the Rigidbody is added. Callers get the body
// and reach the object, collider and transform through it.
Rigidbody* Ball(const std::string& name, const Vector3& at, float radius = 0.25f)
{
    auto* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->AddComponent<SphereCollider>()->setRadius(radius);
    return go->AddComponent<Rigidbody>();
}
} // namespace

class ContactEvents : public PhysicsTest {};

TEST_F(ContactEvents, ControllerWalkingThroughATriggerEntersAndExitsOnce)
{
    Floor();
    BoxCollider* zone = Box("gameWinTrigger", {2, 1, 0}, {1, 2, 2}, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    CharacterController* cc = Controller({0, 0.08f, 0});
    auto* playerLog = cc->gameObject()->AddComponent<ContactLog>();
    // 150 moves of 0.04 m ask for 6 m in all, well past the zone, which spans x = 1.5 to 2.5. The
    // downward part of each move holds the controller on the floor.
    for (int i = 0; i < 150; ++i) {
        Step();
        cc->Move({0.04f, -1.f, 0});
    }
    // Without this check a controller stuck in front of the zone or inside it would show up only
    // as a confusing event list.
    ASSERT_GT(cc->transform()->position().x, 4.f);
    // Comparing the full lists fails on a repeated enter, a missing exit or a wrong order, and
    // checks that both sides are told.
    EXPECT_EQ(playerLog->events, (std::vector<std::string>{"TriggerEnter:gameWinTrigger", "TriggerExit:gameWinTrigger"}));
    EXPECT_EQ(zoneLog->events, (std::vector<std::string>{"TriggerEnter:Player", "TriggerExit:Player"}));
}

TEST_F(ContactEvents, DestroyingThePartnerSendsOneExitToTheSurvivor)
{
    Floor();
    BoxCollider* zone = Box("Fire", {0, 0.5f, 0}, {2, 1, 2}, true);
    auto* zoneLog = zone->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = Ball("Barrel", {0, 0.3f, 0});
    Step(10);
    ASSERT_EQ(Count(zoneLog->events, "TriggerEnter:Barrel"), 1);
    // The ball is still inside the zone here, so the exit can only come from its removal, not from
    // movement.
    Destroy(ball->gameObject());
    Step(5);
    EXPECT_EQ(Count(zoneLog->events, "TriggerExit:Barrel"), 1);
    // One enter and one exit are the whole log: ten steps of overlap added no repeats, and the
    // floor touching the zone's underside added nothing.
    EXPECT_EQ(zoneLog->events.size(), 2u);

    // Deactivating does the same, and reactivating enters again.
    Rigidbody* other = Ball("Crate", {0, 0.3f, 0.5f});
    Step(5);
    other->gameObject()->SetActive(false);
    Step(2);
    other->gameObject()->SetActive(true);
    Step(2);
    // Two enters against one exit: the crate is inside again after its reactivation and stays
    // there.
    EXPECT_EQ(Count(zoneLog->events, "TriggerEnter:Crate"), 2);
    EXPECT_EQ(Count(zoneLog->events, "TriggerExit:Crate"), 1);
}

TEST_F(ContactEvents, FallingBodyHitsTheFloorOnceWithItsImpactSpeed)
{
    Floor();
    Rigidbody* ball = Ball("Casing", {0, 2.f, 0});
    auto* log = ball->gameObject()->AddComponent<ContactLog>();
    Step(60);
    // Must hold before front() is read below: only OnCollisionEnter fills `collisions`, so one
    // enter means one entry.
    ASSERT_EQ(Count(log->events, "CollisionEnter:Floor"), 1);
    const Collision& c = log->collisions.front();
    // Free fall from 1.75 m: about 5.9 m/s; the floor moves up relative to the ball.
    EXPECT_NEAR(c.relativeVelocity.y, 5.8f, 0.4f);
    ASSERT_FALSE(c.contacts.empty());
    // The contact normal points up, from the floor towards the ball that received the call-back.
    EXPECT_GT(c.contacts[0].normal.y, 0.9f);
    // The floor has a collider but no Rigidbody, so the other side's body is null.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(ball->transform()->position().y, 0.25f, 0.03f);
}

TEST_F(ContactEvents, IgnoredPairsAndLayersPassThrough)
{
    BoxCollider* floor = Floor();
    Rigidbody* a = Ball("A", {0, 1.f, 0});
    Rigidbody* b = Ball("B", {2, 1.f, 0});
    b->gameObject()->setLayer(9);
    // A is let through by this one collider pair, B by the rule between layers 3 and 9. Neither
    // ball depends on the other's rule.
    Physics::IgnoreCollision(a->GetComponent<Collider>(), floor);
    floor->gameObject()->setLayer(3);
    Physics::IgnoreLayerCollision(3, 9);
    // Asked with the layers swapped, because a rule holds in both directions.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 3));
    Step(60);
    EXPECT_LT(a->transform()->position().y, -1.f);
    EXPECT_LT(b->transform()->position().y, -1.f);
    // C has neither exemption and comes to rest one radius above y = 0, so the floor is still
    // solid for everything else.
    Rigidbody* c = Ball("C", {4, 1.f, 0});
    Step(60);
    EXPECT_NEAR(c->transform()->position().y, 0.25f, 0.03f);
}

TEST_F(ContactEvents, ExplosionPushesBodiesInsideItsRadiusOnly)
{
    Floor();
    Rigidbody* nearBody = Ball("Near", {2, 0.25f, 0});
    Rigidbody* farBody = Ball("Far", {0, 0.25f, 8});
    Step();
    nearBody->AddExplosionForce(10.f, {0, 0.25f, 0}, 5.f, 1.f, ForceMode::Impulse);
    farBody->AddExplosionForce(10.f, {0, 0.25f, 0}, 5.f, 1.f, ForceMode::Impulse);
    // Closest point 1.75 m from the centre: (1 − 1.75 / 5) × 10 = 6.5 N·s on 1 kg, tilted up.
    const Vector3 v = nearBody->velocity();
    EXPECT_NEAR(glm::length(v), 6.5f, 0.05f);
    EXPECT_GT(v.x, 0.f);
    EXPECT_GT(v.y, 0.f);
    // The far ball's surface is 7.75 m from the centre, outside the 5 m radius, so it gets no push
    // at all.
    EXPECT_LT(glm::length(farBody->velocity()), 1e-3f);
    Step(20);
    EXPECT_GT(nearBody->transform()->position().x, 3.f);
}

TEST_F(ContactEvents, ForcesModesMassAndKinematicFollow)
{
    Rigidbody* body = Ball("Body", {0, 5, 0});
    body->setUseGravity(false);
    body->setMass(2.f);
    body->AddForce({4, 0, 0}, ForceMode::Impulse);
    // An impulse is divided by mass: 4 N·s on 2 kg gives 2 m/s. It shows in velocity() at once,
    // with no step between.
    EXPECT_NEAR(body->velocity().x, 2.f, 1e-5f);
    body->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    // VelocityChange leaves mass out, so the full 1 m/s is added: 2 + 1 = 3.
    EXPECT_NEAR(body->velocity().x, 3.f, 1e-5f);
    body->AddRelativeTorque({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body->angularVelocity().y, 1.f, 1e-5f);
    Step(50);
    // 50 steps of 0.02 s make one second, so 3 m/s carries the body 3 m. With gravity off, its
    // height stays at 5.
    EXPECT_NEAR(body->transform()->position().x, 3.f, 0.05f);
    EXPECT_NEAR(body->transform()->position().y, 5.f, 1e-4f);

    // A kinematic body parented under a moving transform follows it and blocks rays there.
    auto* carrier = GameObject::Create("Hand");
    body->setIsKinematic(true);
    body->transform()->SetParent(carrier->transform(), false);
    body->transform()->setLocalPosition({0, 0, 1});
    carrier->transform()->setPosition({10, 0, 0});
    Step(2);
    RayHit hit;
    // The body should now be at (10, 0, 1), the carrier's position plus the local offset. The ray
    // comes down on it and meets the top of the 0.25 m sphere.
    ASSERT_TRUE(Physics::Raycast({10, 5, 1}, {0, -1, 0}, hit, 10.f));
    EXPECT_EQ(hit.rigidbody, body);
    EXPECT_NEAR(hit.point.y, 0.25f, 1e-3f);
}

// A body at rest goes to sleep (the world skips it) and wakes for what should move it again: a
// body landing on it and an explosion's push.
TEST_F(ContactEvents, RestingBodiesSleepAndWakeForContactsAndExplosions)
{
    Floor();
    Rigidbody* resting = Ball("Resting", {0, 0.25f, 0});
    Step(200); // 4 s: settled, then the library's two seconds at rest
    ASSERT_TRUE(resting->IsSleeping());
    Rigidbody* falling = Ball("Falling", {0.1f, 2.f, 0});
    // Stops at the first step that finds the resting ball awake, so the falling one has had no
    // time to settle. The limit of 100 steps keeps a failure from looping forever.
    for (int i = 0; i < 100 && resting->IsSleeping(); ++i)
        Step();
    EXPECT_FALSE(resting->IsSleeping());
    EXPECT_FALSE(falling->IsSleeping());
    Step(400);
    ASSERT_TRUE(resting->IsSleeping());
    // The centre is 1 m to the left at the same height and there is no upward tilt, so the push
    // goes along +x, the direction checked below.
    resting->AddExplosionForce(10.f, resting->transform()->position() + Vector3(-1, 0, 0), 5.f, 0.f, ForceMode::Impulse);
    EXPECT_FALSE(resting->IsSleeping());
    Step(5);
    EXPECT_GT(resting->transform()->position().x, 0.05f);
}
