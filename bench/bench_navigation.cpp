// Path queries and crowd updates on the navigation mesh of a house-sized level: a 5 × 5 grid of
// 8 m rooms joined by doorways, with furniture blocks (box colliders).
#include "platform/math/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshWorldInternal.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Platform;

namespace {

// Takes opposite corners and turns them into a centre and a size. The floor, (-20, -1, -20) to
// (20, 0, 20), gets centre (0, -0.5, 0) and size (40, 1, 40), so its top lies at y = 0.
void Block(const Vector3& mn, const Vector3& mx)
{
    auto* go = GameObject::Create("Block");
    go->transform()->setPosition((mn + mx) * 0.5f);
    go->AddComponent<BoxCollider>()->setSize(mx - mn);
}

void BuildHouse()
{
    Engine::Shutdown();
    Navigation::Uninstall();
    Navigation::Install();
    SceneManager::CreateScene("Bench");
    Block({-20, -1, -20}, {20, 0, 20});
    // Six wall lines on each axis, c from -20 to 20, each cut into five 8 m spans. A span leaves
    // 3.4 m to 4.6 m open, a 1.2 m doorway, in the outer walls too.
    for (int i = 0; i <= 5; ++i) {
        const float c = -20.f + i * 8.f;
        for (int j = 0; j < 5; ++j) {
            const float a = -20.f + j * 8.f;
            Block({a, 0, c - 0.1f}, {a + 3.4f, 3, c + 0.1f});
            Block({a + 4.6f, 0, c - 0.1f}, {a + 8.f, 3, c + 0.1f});
            Block({c - 0.1f, 0, a}, {c + 0.1f, 3, a + 3.4f});
            Block({c - 0.1f, 0, a + 4.6f}, {c + 0.1f, 3, a + 8.f});
        }
    }
    // The fixed seed puts the furniture in the same places on every run, which keeps timings
    // comparable.
    Pcg32 rng(11);
    for (int room = 0; room < 25; ++room) {
        // Room 7 is column 2, row 1, so its corner is (-4, -12).
        const float rx = -20.f + (room % 5) * 8.f, rz = -20.f + (room / 5) * 8.f;
        for (int k = 0; k < 4; ++k) {
            const float x = rx + 1.f + rng.NextFloat01() * 5.f, z = rz + 1.f + rng.NextFloat01() * 4.f;
            Block({x, 0, z}, {x + 0.8f, 0.8f, z + 0.8f});
        }
    }
    // Built once all blocks exist, so that the mesh can take account of them.
    Navigation::Build();
    Engine::Frame(0.02f);
}

// Draws points until one lies within 0.5 m of the mesh and returns the snapped position. The loop
// has no other exit, so BuildHouse must have run first.
Vector3 RandomPoint(Pcg32& rng)
{
    NavMeshHit hit;
    for (;;) {
        const Vector3 p(-19.f + rng.NextFloat01() * 38.f, 0.f, -19.f + rng.NextFloat01() * 38.f);
        if (Navigation::SamplePosition(p, 0.5f, hit))
            return hit.position;
    }
}

void BM_NavPath(benchmark::State& state)
{
    BuildHouse();
    Pcg32 rng(4);
    std::vector<std::pair<Vector3, Vector3>> pairs;
    // Endpoints are drawn before the clock starts. 256 is a power of two, so the mask with 255
    // below cycles through the pairs.
    for (int i = 0; i < 256; ++i)
        pairs.emplace_back(RandomPoint(rng), RandomPoint(rng));
    size_t i = 0;
    NavMeshPath path;
    for (auto _ : state) {
        const auto& p = pairs[i++ & 255];
        benchmark::DoNotOptimize(Navigation::CalculatePath(p.first, p.second, path));
    }
    Engine::Shutdown();
    Navigation::Uninstall();
}
BENCHMARK(BM_NavPath);

// One crowd update (steering, avoidance, path following, writing transforms) per iteration.
void BM_CrowdUpdate(benchmark::State& state)
{
    BuildHouse();
    Pcg32 rng(8);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < state.range(0); ++i) {
        auto* go = GameObject::Create("Ghost");
        go->transform()->setPosition(RandomPoint(rng));
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    for (NavMeshAgent* a : agents)
        a->SetDestination(RandomPoint(rng));
    Engine::Frame(0.02f);
    NavMeshWorld* world = NavMeshWorld::Get();
    int n = 0;
    for (auto _ : state) {
        // Fresh destinations every 200 updates keep the agents travelling; the clock is stopped
        // while they are set.
        if (++n % 200 == 0) {
            state.PauseTiming();
            for (NavMeshAgent* a : agents)
                a->SetDestination(RandomPoint(rng));
            state.ResumeTiming();
        }
        // Calls the navigation world directly instead of Engine::Frame, leaving the rest of a
        // frame out of the timing.
        world->OnAfterUpdate();
    }
    Engine::Shutdown();
    Navigation::Uninstall();
}
BENCHMARK(BM_CrowdUpdate)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
