// The capsule walking through small levels: steps, slopes, ceilings, corners, crouching; and the
// same walk twice giving the same positions bit for bit.
#include "PhysicsFixture.h"

#include "platform/math/Random.h"

#include <cstring>
#include <functional>

using namespace Platform;
using TestSupport::PhysicsTest;

namespace {

// A 0.2 m thick ramp whose top surface starts at (x0, 0, 0) and rises toward +x at `degrees`.
void Ramp(float x0, float degrees)
{
    Quaternion q = Math::Euler(0, 0, degrees);
    if ((q * Vector3(0, 1, 0)).x > 0)
        q = Math::Euler(0, 0, -degrees);
    const Vector3 dir = q * Vector3(1, 0, 0);
    const Vector3 n = q * Vector3(0, 1, 0);
    const Vector3 centre = Vector3(x0, 0, 0) + dir * 5.f - n * 0.1f;
    TestSupport::PhysicsTest::Box("Ramp", centre, {10, 0.2f, 6}, false, q);
}

struct WalkCase {
    const char* name;
    std::function<void()> level;
    Vector3 velocity; // m/s across
    float seconds;
    // Expected feet position and flags of the last move.
    float minX, maxX, minY, maxY;
    uint32_t flagsAllOf;
};

} // namespace

class ControllerWalk : public PhysicsTest {};

TEST_F(ControllerWalk, TableOfLevels)
{
    const WalkCase cases[] = {
        {"flat ground", [] {}, {2, 0, 0}, 1.f, 1.95f, 2.01f, 0.07f, 0.09f, CollisionBelow},
        {"0.3 m step climbed", [] { Box("Step", {3, 0.15f, 0}, {4, 0.3f, 6}); }, {2, 0, 0}, 1.5f, 2.7f, 3.01f, 0.37f, 0.39f, CollisionBelow},
        {"0.5 m step blocks", [] { Box("Step", {3, 0.25f, 0}, {4, 0.5f, 6}); }, {2, 0, 0}, 1.5f, 0.3f, 0.5f, 0.07f, 0.09f, CollisionBelow | CollisionSides},
        {"30 degree ramp climbed", [] { Ramp(1, 30); }, {2, 0, 0}, 2.f, 3.f, 4.1f, 0.9f, 2.0f, CollisionBelow},
        {"50 degree ramp refused", [] { Ramp(1, 50); }, {2, 0, 0}, 2.f, 0.3f, 1.0f, 0.0f, 0.45f, CollisionSides},
        // The same step as the body of a walking agent (a ghost's hitbox): a wall, never a stair.
        {"0.3 m step of a moving agent blocks", [] { Box("Agent", {3, 0.15f, 0}, {4, 0.3f, 6})->setIsMovingAgent(true); }, {2, 0, 0}, 1.5f, 0.3f, 1.01f, 0.07f, 0.09f, CollisionBelow | CollisionSides},
        {"wall stops", [] { Box("Wall", {2.5f, 1.5f, 0}, {1, 3, 6}); }, {2, 0, 0}, 2.f, 1.4f, 1.5f, 0.07f, 0.09f, CollisionBelow | CollisionSides},
        // Underside at 2.2: the 2 m capsule passes under it, raised by its 0.3 m step it would not.
        {"doorway lintel just above the head", [] { Box("Lintel", {2.5f, 2.6f, 0}, {0.2f, 0.8f, 6}); }, {2, 0, 0}, 2.f, 3.9f, 4.01f, 0.07f, 0.09f, CollisionBelow},
        {"corner stops both ways", [] {
             Box("WallX", {2.5f, 1.5f, 0}, {1, 3, 10});
             Box("WallZ", {0, 1.5f, 2.5f}, {10, 3, 1});
         },
         {2, 0, 2}, 2.f, 1.4f, 1.5f, 0.07f, 0.09f, CollisionBelow | CollisionSides},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Shutdown();
        Physics::Install();
        SceneManager::CreateScene("Walk");
        Floor();
        c.level();
        CharacterController* cc = Controller({0, 0.08f, 0});
        uint32_t flags = 0;
        const int frames = static_cast<int>(c.seconds / 0.02f);
        for (int i = 0; i < frames; ++i) {
            Step();
            // Like the motor: across at the speed, pressed down by 1 m while grounded.
            flags = cc->Move(c.velocity * 0.02f + Vector3(0, cc->isGrounded() ? -1.f : -0.2f, 0));
        }
        const Vector3 p = cc->transform()->position();
        EXPECT_GE(p.x, c.minX);
        EXPECT_LE(p.x, c.maxX);
        EXPECT_GE(p.y, c.minY);
        EXPECT_LE(p.y, c.maxY);
        EXPECT_EQ(flags & c.flagsAllOf, c.flagsAllOf) << "flags " << flags;
        if (c.velocity.z != 0) {
            EXPECT_LE(p.z, 1.5f);
        }
    }
}

// An agent's body that moves into the capsule from low down (a ghost climbing the stair behind
// the player) shoves it aside, never up onto whatever stands next to it.
TEST_F(ControllerWalk, MovingAgentPushesSidewaysOnly)
{
    Floor();
    CharacterController* cc = Controller({0, 0.08f, 0});
    Step();
    cc->Move({0, -0.5f, 0});
    const float groundY = cc->transform()->position().y;
    BoxCollider* agent = Box("Agent", {0.6f, 0.2f, 0}, {0.6f, 0.6f, 0.6f});
    agent->setIsMovingAgent(true);
    for (int i = 0; i < 20; ++i) {
        Step();
        cc->Move({0.01f, -0.5f, 0});
    }
    const Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.y, groundY, 0.01f);
    EXPECT_LT(p.x, 0.6f - 0.3f - 0.5f + 0.02f) << "pushed out of the agent sideways";
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(ControllerWalk, CeilingStopsAJumpAndReportsAbove)
{
    Floor();
    Box("Ceiling", {0, 3.f, 0}, {10, 1, 10}); // underside at 2.5
    CharacterController* cc = Controller({0, 0.08f, 0});
    const uint32_t flags = cc->Move({0, 1.f, 0});
    EXPECT_TRUE(flags & CollisionAbove);
    EXPECT_FALSE(cc->isGrounded());
    // Head (feet + 2) stops a skin short of the ceiling.
    EXPECT_NEAR(cc->transform()->position().y + 2.f, 2.5f - cc->skinWidth(), 0.01f);
}

TEST_F(ControllerWalk, ReportsContactsAndMeasuresVelocity)
{
    Floor();
    Box("Wall", {1.5f, 1.5f, 0}, {1, 3, 6});
    CharacterController* cc = Controller({0, 0.08f, 0});
    auto* log = cc->gameObject()->AddComponent<TestSupport::ContactLog>();
    Step();
    cc->Move({0.2f, -0.5f, 0});
    ASSERT_FALSE(log->hits.empty());
    bool sawFloor = false;
    for (const auto& h : log->hits)
        sawFloor |= h.collider->name() == "Floor" && h.normal.y > 0.99f;
    EXPECT_TRUE(sawFloor);
    EXPECT_NEAR(cc->velocity().x, 0.2f / 0.02f, 1e-3f);
    // Against the wall: most of the move is lost and the velocity says so.
    for (int i = 0; i < 10; ++i)
        cc->Move({0.2f, -0.5f, 0});
    EXPECT_NEAR(cc->velocity().x, 0.f, 1e-4f);
    EXPECT_EQ(log->hits.back().collider->name(), "Floor");
}

// Crouching shrinks the capsule; the head-room cast made from inside it (as the motor does)
// sees the ceiling but never the capsule itself.
TEST_F(ControllerWalk, HeightChangeAndHeadRoom)
{
    struct Case {
        const char* name;
        bool ceiling;
        bool blocked;
    } cases[] = {{"low ceiling", true, true}, {"open sky", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Shutdown();
        Physics::Install();
        SceneManager::CreateScene("Crouch");
        Floor();
        if (c.ceiling)
            Box("Ceiling", {0, 2.3f, 0}, {10, 1, 10}); // underside at 1.8: crouched fits, standing does not
        CharacterController* cc = Controller({0, 0.08f, 0});
        cc->setHeight(1.f);
        cc->setCenter({0, 0.5f, 0});
        Step();
        cc->Move({0.1f, -1.f, 0});
        EXPECT_TRUE(cc->isGrounded());
        Vector3 bottom, top;
        cc->GetCapsule(bottom, top);
        EXPECT_NEAR(top.y - bottom.y, 0.f, 1e-5f);
        RayHit hit;
        const Vector3 feet = cc->transform()->position();
        const bool blocked = Physics::SphereCast(feet + Vector3(0, cc->height(), 0), cc->radius(), {0, 1, 0}, hit, 1.f,
                                                 AllLayers, QueryTriggerInteraction::Ignore);
        EXPECT_EQ(blocked, c.blocked);
        if (blocked) {
            EXPECT_EQ(hit.collider->name(), "Ceiling");
        }
        // The ground-snap ray from one metre above the feet sees the floor, not the capsule.
        ASSERT_TRUE(Physics::Raycast(feet + Vector3(0, 1, 0), {0, -1, 0}, hit, 3.f, AllLayers, QueryTriggerInteraction::Ignore));
        EXPECT_EQ(hit.collider->name(), "Floor");
    }
}

namespace {
std::vector<Vector3> RandomWalk(uint64_t seed)
{
    Engine::Shutdown();
    Physics::Uninstall();
    Physics::Install();
    SceneManager::CreateScene("Walk");
    TestSupport::PhysicsTest::Floor();
    for (int i = 0; i < 6; ++i)
        TestSupport::PhysicsTest::Box("Crate", {-4.f + 2.f * i, 0.2f * i, 3.f - i}, {1, 0.4f * (i + 1), 1});
    Ramp(-6, 25);
    CharacterController* cc = TestSupport::PhysicsTest::Controller({0, 0.08f, -3});
    Pcg32 rng(seed);
    Vector3 dir(1, 0, 0);
    std::vector<Vector3> out;
    for (int i = 0; i < 400; ++i) {
        if (i % 25 == 0) {
            const float a = rng.NextFloat01() * 6.2831853f;
            dir = Vector3(std::cos(a), 0, std::sin(a)) * 3.f;
        }
        Engine::Frame(0.02f);
        cc->Move(dir * 0.02f + Vector3(0, cc->isGrounded() ? -1.f : -0.2f, 0));
        out.push_back(cc->transform()->position());
    }
    return out;
}
} // namespace

TEST_F(ControllerWalk, SameWalkTwiceGivesIdenticalPositions)
{
    const auto a = RandomWalk(7);
    const auto b = RandomWalk(7);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)), 0);
    // The walk went somewhere (not stuck at the start).
    EXPECT_GT(glm::length(a.back() - a.front()), 1.f);
}
