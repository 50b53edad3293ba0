// The physics layer's state belongs to the World that is current: a second world starts with no
// bodies, no colliders and no queued transforms, whatever the first one held when it went.
#include "PhysicsFixture.h"
#include "platform/physics/PhysicsWorldInternal.h"
#include "platform/scene/World.h"

using namespace Platform;

namespace {
int BulletObjects() { return PhysicsWorld::Get() ? PhysicsWorld::Get()->world()->getNumCollisionObjects() : -1; }

bool RayHitsSomething()
{
    RayHit hit;
    return Physics::Raycast({0.f, 5.f, 0.f}, {0.f, -1.f, 0.f}, hit, 10.f);
}
} // namespace

TEST(PhysicsState, ASecondWorldStartsWithNoBodies)
{
    {
        World world;
        Physics::Install();
        SceneManager::CreateScene("First");
        TestSupport::PhysicsTest::Floor();
        auto* crate = TestSupport::PhysicsTest::Box("Crate", {0.f, 1.f, 0.f}, {0.5f, 0.5f, 0.5f});
        crate->gameObject()->AddComponent<Rigidbody>();
        Physics::IgnoreLayerCollision(3, 4);
        Engine::Frame(0.02f);
        crate->transform()->setPosition({0.f, 2.f, 0.f}); // left queued when the world goes
        ASSERT_EQ(BulletObjects(), 2);
        ASSERT_TRUE(RayHitsSomething());
    }
    World world;
    EXPECT_FALSE(Physics::IsInstalled());
    Physics::Install();
    SceneManager::CreateScene("Second");
    Engine::Frame(0.02f);
    EXPECT_EQ(BulletObjects(), 0);
    EXPECT_FALSE(RayHitsSomething());
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4)) << "the layer rules are the new world's";
}
