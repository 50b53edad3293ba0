// One shotgun shot: 8 spread rays against a wall, a damage record and a pooled impact effect per
// hit (surface manager over the shipped surfaces), against the same shot that hits nothing.
#include "framework/core/Player.h"
#include "framework/damage/IDamageable.h"
#include "framework/equipment/types/Gun.h"
#include "framework/pooling/PoolingManager.h"
#include "framework/surfaces/SurfaceManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// Counts damage calls for RunShots, which divides the total by the iterations. The event data is
// ignored and no health is kept here, so the wall takes every shot alike.
struct Target : Platform::Behaviour, Ordvane::IDamageable {
    int hits = 0;
    void TakeDamage(Ordvane::HealthEventData) override { ++hits; }
    Ordvane::LivingEntity* GetEntity() override { return nullptr; }
};

void RunShots(benchmark::State& state, float wallDistance)
{
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count, so each call clears the engine first and builds its own scene.
    Platform::Engine::Shutdown();
    Platform::Physics::Install();
    nlohmann::json doc = {{"objects",
        {{{"name", "Pools"}, {"components", {{{"type", "PoolingManager"}}}}},
         {{"name", "Surfaces"}, {"components", {{{"type", "SurfaceManager"}, {"m_DefaultSurface", "Surfaces/Default.json"}}}}},
         {{"name", "Wall"}, {"position", {0, 0, wallDistance}},
          {"components", {{{"type", "BoxCollider"}, {"m_Size", {20, 20, 0.2}}}}}},
         {{"name", "Player"}, {"components", {{{"type", "Player"}}}},
          {"children", {{{"name", "Cam"}, {"id", "cam"}, {"components", {{{"type", "Camera"}}}},
                         {"children", {{{"name", "Shotgun"},
                                        {"components", {{{"type", "Gun"},
                                                         {"m_Shooting", {{"RayCount", 8}, {"MaxDistance", 40}}}}}}}}}}}}}}}};
    Platform::SceneManager::LoadSceneFromJson(doc, "Bench", "bench-equipment");
    auto* target = Platform::GameObject::Find("Wall")->AddComponent<Target>();
    auto* gun = Platform::GameObject::Find("Shotgun")->GetComponent<Ordvane::Gun>();
    auto* camera = Platform::GameObject::Find("Cam")->GetComponent<Platform::Camera>();
    Platform::Engine::Frame(0.016f); // starts, colliders into the world
    // Only Shoot is timed. No frame runs between shots, so work that waits for one stays out of
    // the figure.
    for (auto _ : state)
        gun->Shoot(camera);
    // Items are rays, so this 8 must stay equal to RayCount in the scene above.
    state.SetItemsProcessed(state.iterations() * 8);
    // Read before the Shutdown below, because target lives in the scene. 1,000 iterations with
    // 8,000 hits give 8, meaning every ray landed.
    state.counters["hits/shot"] = benchmark::Counter(static_cast<double>(target->hits) / static_cast<double>(state.iterations()));
    Platform::Engine::Shutdown();
    Platform::Physics::Uninstall();
}

// At 5 m the wall is well inside the gun's MaxDistance of 40; at 80 m the same rays end before
// they reach it.
void BM_GunshotPellets(benchmark::State& state) { RunShots(state, 5.f); }
void BM_GunshotPelletsMiss(benchmark::State& state) { RunShots(state, 80.f); }

} // namespace

BENCHMARK(BM_GunshotPellets);
BENCHMARK(BM_GunshotPelletsMiss);
BENCHMARK_MAIN();
