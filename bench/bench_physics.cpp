// Character movement and scene queries on a house-sized static mesh (generated here: about
// 8,000 triangles of floors, walls with doorways, stairs and furniture blocks).
// BM_BulletKinematicController is Bullet's own character controller on the same level, kept
// only as the baseline our controller is measured against; the game never uses it. Both capsules
// (0.4 m radius, 1.8 m tall, origin at the feet for ours as on the player rig) start on the same
// bare floor, take the same number of steps of the same walk, and must stand on the floor after
// settling and after the walk (the run fails otherwise); our Move ÷ its world step is the figure
// to watch.
#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Platform;

namespace {

struct HouseMesh {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    std::vector<std::pair<Vector3, Vector3>> blocks; // min, max of every wall, step and crate
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d)
    {
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    void Block(Vector3 mn, Vector3 mx)
    {
        blocks.emplace_back(mn, mx);
        const Vector3 p[8] = {{mn.x, mn.y, mn.z}, {mx.x, mn.y, mn.z}, {mx.x, mx.y, mn.z}, {mn.x, mx.y, mn.z},
                              {mn.x, mn.y, mx.z}, {mx.x, mn.y, mx.z}, {mx.x, mx.y, mx.z}, {mn.x, mx.y, mx.z}};
        Quad(p[0], p[3], p[2], p[1]);
        Quad(p[4], p[5], p[6], p[7]);
        Quad(p[0], p[4], p[7], p[3]);
        Quad(p[1], p[2], p[6], p[5]);
        Quad(p[3], p[7], p[6], p[2]);
        Quad(p[0], p[1], p[5], p[4]);
    }
};

// 40 × 40 m: a floor of 0.5 m tiles, a 5 × 5 grid of rooms with 1.2 m doorways, stairs and crates.
HouseMesh MakeHouse()
{
    HouseMesh m;
    const int tiles = 80;
    for (int z = 0; z < tiles; ++z)
        for (int x = 0; x < tiles; ++x) {
            const float x0 = -20.f + x * 0.5f, z0 = -20.f + z * 0.5f;
            m.Quad({x0, 0, z0}, {x0, 0, z0 + 0.5f}, {x0 + 0.5f, 0, z0 + 0.5f}, {x0 + 0.5f, 0, z0});
        }
    for (int i = 0; i <= 5; ++i) {
        const float c = -20.f + i * 8.f;
        for (int j = 0; j < 5; ++j) {
            const float a = -20.f + j * 8.f;
            // Walls along x and along z, each split around a doorway in the middle of the room side.
            m.Block({a, 0, c - 0.1f}, {a + 3.4f, 3, c + 0.1f});
            m.Block({a + 4.6f, 0, c - 0.1f}, {a + 8.f, 3, c + 0.1f});
            m.Block({c - 0.1f, 0, a}, {c + 0.1f, 3, a + 3.4f});
            m.Block({c - 0.1f, 0, a + 4.6f}, {c + 0.1f, 3, a + 8.f});
        }
    }
    Pcg32 rng(11);
    for (int room = 0; room < 25; ++room) {
        const float rx = -20.f + (room % 5) * 8.f, rz = -20.f + (room / 5) * 8.f;
        for (int s = 0; s < 6; ++s) // stairs of 0.2 m steps
            m.Block({rx + 1.f + s * 0.3f, 0, rz + 6.f}, {rx + 1.3f + s * 0.3f, 0.2f * (s + 1), rz + 7.f});
        for (int k = 0; k < 6; ++k) {
            const float x = rx + 1.f + rng.NextFloat01() * 5.f, z = rz + 1.f + rng.NextFloat01() * 4.f;
            m.Block({x, 0, z}, {x + 0.6f, 0.4f + rng.NextFloat01(), z + 0.6f});
        }
    }
    return m;
}

const HouseMesh& House()
{
    static const HouseMesh h = MakeHouse();
    return h;
}

// Where both controllers start: on bare floor, the free spot nearest (−16, −16) with 0.6 m of
// floor around the 0.4 m capsule (a crate stands on (−16, −16) itself). Feet at y = 0.
Vector3 StartOnTheFloor()
{
    const float clearance = 0.6f;
    for (int ring = 0; ring < 40; ++ring)
        for (int dz = -ring; dz <= ring; ++dz)
            for (int dx = -ring; dx <= ring; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != ring)
                    continue;
                const float x = -16.f + 0.25f * static_cast<float>(dx), z = -16.f + 0.25f * static_cast<float>(dz);
                bool free = true;
                for (const auto& [mn, mx] : House().blocks)
                    free = free && (x < mn.x - clearance || x > mx.x + clearance || z < mn.z - clearance || z > mx.z + clearance);
                if (free)
                    return {x, 0.f, z};
            }
    return {-16.f, 0.f, -16.f};
}

// Random walk: a new heading every 50 steps at 3 m/s, turned back toward the middle near the
// outer walls (their doorways lead off the level); the same rule for both controllers, and the
// same number of steps (WalkSteps), so both walk the same headings for the same time.
constexpr int WalkSteps = 5000;
struct Walk {
    Pcg32 rng{3};
    Vector3 dir{1, 0, 0};
    int n = 0;
    Vector3 Next(const Vector3& at)
    {
        if (n++ % 50 == 0) {
            const float a = rng.NextFloat01() * 6.2831853f;
            dir = Vector3(std::cos(a), 0, std::sin(a)) * 3.f;
        }
        if (std::fabs(at.x) > 17.f || std::fabs(at.z) > 17.f)
            dir = glm::normalize(Vector3(-at.x, 0, -at.z)) * 3.f;
        return dir * 0.02f;
    }
};

void SetUpScene()
{
    Engine::Shutdown();
    Physics::Uninstall();
    Physics::Install();
    SceneManager::CreateScene("Bench");
    auto* level = GameObject::Create("House");
    level->AddComponent<MeshCollider>()->SetMesh(House().vertices, House().indices);
    Engine::Frame(0.02f);
}

void BM_CharacterMove(benchmark::State& state)
{
    SetUpScene();
    auto* go = GameObject::Create("Player");
    const Vector3 start = StartOnTheFloor();
    go->transform()->setPosition(start + Vector3(0, 0.02f, 0));
    auto* cc = go->AddComponent<CharacterController>();
    // Half the height: the capsule's bottom is the object's origin, as on the player rig. (A centre
    // of 1 m put the origin 0.1 m under the capsule, which read as feet below the floor.)
    cc->setCenter({0, 0.9f, 0});
    cc->setRadius(0.4f);
    cc->setHeight(1.8f);
    Engine::Frame(0.02f);
    // Settled on the floor like the baseline's capsule below, or the comparison means nothing: its
    // feet rest on the floor, at most the skin width above it.
    auto standing = [&] {
        const float y = cc->transform()->position().y;
        return cc->isGrounded() && y >= -0.005f && y <= cc->skinWidth() + 0.005f;
    };
    for (int i = 0; i < 50; ++i)
        cc->Move({0.f, cc->isGrounded() ? -1.f : -0.2f, 0.f}); // as the walk below pushes down
    auto fail = [&](const char* when) {
        state.SkipWithError((std::string("our capsule is not standing on the floor ") + when + ": its feet are at y = " +
                             std::to_string(cc->transform()->position().y) + " m")
                                .c_str());
    };
    if (!standing()) {
        fail("after settling");
        Engine::Shutdown();
        Physics::Uninstall();
        return;
    }
    state.counters["startY"] = cc->transform()->position().y;
    Walk walk;
    for (auto _ : state) {
        const Vector3 d = walk.Next(go->transform()->position()) + Vector3(0, cc->isGrounded() ? -1.f : -0.2f, 0);
        benchmark::DoNotOptimize(cc->Move(d));
    }
    state.counters["triangles"] = static_cast<double>(House().indices.size() / 3);
    // Where the walk ended (a walk stuck at the start or fallen through the floor shows here).
    state.counters["endY"] = cc->transform()->position().y;
    state.counters["endDist"] = glm::length(cc->transform()->position() - start);
    if (!standing())
        fail("after the walk");
    Engine::Shutdown();
    Physics::Uninstall();
}
BENCHMARK(BM_CharacterMove)->Iterations(WalkSteps);

void BM_BulletKinematicController(benchmark::State& state)
{
    const HouseMesh& h = House();
    std::vector<btScalar> verts;
    for (const Vector3& v : h.vertices)
        verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int> idx(h.indices.begin(), h.indices.end());
    btTriangleIndexVertexArray array(static_cast<int>(idx.size() / 3), idx.data(), 3 * sizeof(int),
                                     static_cast<int>(verts.size() / 3), verts.data(), 3 * sizeof(btScalar));
    btBvhTriangleMeshShape meshShape(&array, true);
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btGhostPairCallback ghostCallback;
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    btCollisionObject level;
    level.setCollisionShape(&meshShape);
    level.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&level, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // The same capsule as ours (radius 0.4 m, 1.8 m tall: 1 m between the cap centres), standing
    // on the floor: its origin half its height above the floor, plus the controller's own skin.
    const float radius = 0.4f, cylinder = 1.0f, halfHeight = radius + 0.5f * cylinder, skin = 0.02f;
    btCapsuleShape capsule(radius, cylinder);
    btPairCachingGhostObject ghost;
    ghost.setCollisionShape(&capsule);
    ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
    const Vector3 feet = StartOnTheFloor();
    const btVector3 start(feet.x, halfHeight + skin, feet.z);
    world.addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter, btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
    btKinematicCharacterController kcc(&ghost, &capsule, 0.3f, btVector3(0, 1, 0));
    kcc.setMaxSlope(btRadians(45.f));
    // Placed after the controller is made: it starts from a z-up frame and turns the ghost it is
    // given to the up axis passed in, which would lay a y-up capsule on its side (its origin then
    // rests a radius above the floor, 0.54 m lower than a standing one).
    ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), start));
    world.updateSingleAabb(&ghost);
    world.addAction(&kcc);
    auto bottom = [&] { return ghost.getWorldTransform().getOrigin().y() - halfHeight; };
    // Settled before the clock starts, and really standing: a capsule that sank into the floor or
    // hangs above it walks a different level, and the comparison would mean nothing.
    kcc.setWalkDirection(btVector3(0, 0, 0));
    for (int i = 0; i < 50; ++i)
        world.stepSimulation(0.02f, 0, 0.02f);
    if (std::fabs(bottom()) > 0.05f || !kcc.onGround()) {
        state.SkipWithError(("Bullet's capsule is not standing on the floor after settling: its bottom is at y = " +
                             std::to_string(bottom()) + " m")
                                .c_str());
        world.removeAction(&kcc);
        world.removeCollisionObject(&ghost);
        world.removeCollisionObject(&level);
        return;
    }
    state.counters["startY"] = bottom();
    Walk walk;
    for (auto _ : state) {
        const btVector3& o = ghost.getWorldTransform().getOrigin();
        const Vector3 d = walk.Next(Vector3(o.x(), o.y(), o.z()));
        kcc.setWalkDirection(btVector3(d.x, d.y, d.z));
        world.stepSimulation(0.02f, 0, 0.02f);
    }
    const btVector3& end = ghost.getWorldTransform().getOrigin();
    state.counters["endY"] = bottom();
    state.counters["endDist"] = (end - start).length();
    if (std::fabs(bottom()) > 0.05f || !kcc.onGround())
        state.SkipWithError(("Bullet's capsule is not standing on the floor after the walk: its bottom is at y = " +
                             std::to_string(bottom()) + " m")
                                .c_str());
    world.removeAction(&kcc);
    world.removeCollisionObject(&ghost);
    world.removeCollisionObject(&level);
}
BENCHMARK(BM_BulletKinematicController)->Iterations(WalkSteps);

void BM_Raycast3m(benchmark::State& state)
{
    SetUpScene();
    Pcg32 rng(5);
    for (auto _ : state) {
        const Vector3 o(-19.f + rng.NextFloat01() * 38.f, 0.2f + rng.NextFloat01() * 2.f, -19.f + rng.NextFloat01() * 38.f);
        const float a = rng.NextFloat01() * 6.2831853f;
        RayHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(o, {std::cos(a), -0.2f, std::sin(a)}, hit, 3.f));
    }
    Engine::Shutdown();
    Physics::Uninstall();
}
BENCHMARK(BM_Raycast3m);

void BM_SphereCast(benchmark::State& state)
{
    SetUpScene();
    Pcg32 rng(6);
    for (auto _ : state) {
        const Vector3 o(-19.f + rng.NextFloat01() * 38.f, 0.6f + rng.NextFloat01() * 1.5f, -19.f + rng.NextFloat01() * 38.f);
        const float a = rng.NextFloat01() * 6.2831853f;
        RayHit hit;
        benchmark::DoNotOptimize(Physics::SphereCast(o, 0.3f, {std::cos(a), 0.f, std::sin(a)}, hit, 3.f));
    }
    Engine::Shutdown();
    Physics::Uninstall();
}
BENCHMARK(BM_SphereCast);

// Unloading a scene of N static boxes (a grid of crates 1 m apart, registered and flushed into
// the world first): every collider leaves the physics world as its object is destroyed. The
// time should grow with N, not N².
void BM_UnloadColliders(benchmark::State& state)
{
    Engine::Shutdown();
    Physics::Uninstall();
    Physics::Install();
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (auto _ : state) {
        state.PauseTiming();
        SceneManager::CreateScene("Colliders");
        for (int i = 0; i < n; ++i) {
            auto* go = GameObject::Create("Crate");
            go->transform()->setPosition({static_cast<float>(i % side), 0.5f, static_cast<float>(i / side)});
            go->AddComponent<BoxCollider>();
        }
        Engine::Frame(0.02f);
        state.ResumeTiming();
        SceneManager::CreateScene("Empty"); // destroys the colliders' scene
    }
    state.SetItemsProcessed(state.iterations() * n);
    Engine::Shutdown();
    Physics::Uninstall();
}
BENCHMARK(BM_UnloadColliders)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
