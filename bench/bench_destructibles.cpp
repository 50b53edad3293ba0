// One headless frame with a blast among 50 rigid bodies and 3 enemies, against the same frame
// without the blast (BM_BodiesFrame), so the difference is the explosion's own cost: the overlap
// query, the damage and push of each body, the enemy reach checks and the effect's creation.
#include "framework/destructibles/Explosion.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Lifecycle.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <vector>

using namespace Platform;
using Json = nlohmann::json;

namespace {

// An enemy that only takes note of the blast (the game's ghost needs navigation and animation).
struct Target : Behaviour, Ordvane::IGrenadeTarget {
    float distanceSqr = 0.f;
    bool dead = false;
    Vector3 GrenadeTargetPosition() const override { return transform()->position(); }
    void SetDistanceFromGrenade(float d) override { distanceSqr = d; }
    void GrenadeDeath() override { dead = WithinGrenadeReach(distanceSqr); }
};

struct Scene50 {
    std::vector<Rigidbody*> bodies;
    std::vector<Vector3> starts;
    Ordvane::Explosion* blast = nullptr;

    Scene50()
    {
        Engine::Shutdown();
        Log::SetConsoleLevel("off");
        Physics::Install();
        Json objects = Json::array({{{"name", "Floor"}, {"position", {0, -0.5, 0}},
                                     {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {40, 1, 40}}}})}}});
        for (int i = 0; i < 50; ++i)
            objects.push_back({{"name", "Crate" + std::to_string(i)},
                               {"position", {-6.f + 1.2f * static_cast<float>(i % 10), 0.3f, -3.f + 1.2f * static_cast<float>(i / 10)}},
                               {"components", Json::array({{{"type", "BoxCollider"}, {"m_Size", {0.6, 0.6, 0.6}}},
                                                           {{"type", "Rigidbody"}, {"m_Mass", 10}}})}});
        for (int i = 0; i < 3; ++i)
            objects.push_back({{"name", "Ghost" + std::to_string(i)}, {"position", {2.f * static_cast<float>(i), 0, 4}}});
        // The effect as the game's grenade has it: fireball, smoke, sparks, flash, sound.
        objects.push_back({{"name", "Blast"}, {"position", {0, 0.5, 0}},
                           {"components", Json::array({{{"type", "Explosion"}, {"m_Radius", 6},
                                                        {"m_Effect", {{"asset", "templates/Effects/Explosion_Blast.json"}}}}})}});
        SceneManager::LoadSceneFromJson({{"objects", objects}}, "Bench", "bench-destructibles");
        for (int i = 0; i < 3; ++i)
            GameObject::Find("Ghost" + std::to_string(i))->AddComponent<Target>();
        for (int i = 0; i < 50; ++i) {
            bodies.push_back(GameObject::Find("Crate" + std::to_string(i))->GetComponent<Rigidbody>());
            starts.push_back(bodies.back()->transform()->position());
        }
        blast = GameObject::Find("Blast")->GetComponent<Ordvane::Explosion>();
        Engine::Frame(1.f / 60.f);
    }
    ~Scene50()
    {
        Engine::Shutdown();
        Physics::Uninstall();
    }
    // Puts every body back where it started, at rest, and removes the last blast's effect, so
    // each timed frame has exactly one explosion in it (not timed).
    void Reset()
    {
        while (GameObject* effect = GameObject::Find("Explosion_Blast"))
            DestroyImmediate(effect);
        for (size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->transform()->setPosition(starts[i]);
            bodies[i]->setVelocity(Vector3(0.f));
            bodies[i]->setAngularVelocity(Vector3(0.f));
        }
    }
};

void BM_BodiesFrame(benchmark::State& state)
{
    Scene50 scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Reset();
        state.ResumeTiming();
        Engine::Frame(1.f / 60.f);
    }
}

void BM_ExplosionFrame(benchmark::State& state)
{
    Scene50 scene;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Reset();
        state.ResumeTiming();
        scene.blast->Explode(nullptr);
        Engine::Frame(1.f / 60.f);
    }
}

} // namespace

BENCHMARK(BM_BodiesFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExplosionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
