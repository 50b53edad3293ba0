// Per-component overhead of a frame: N objects each with one component that updates.
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : Platform::Behaviour {
    float angle = 0.f;
    void Update() override { angle += 0.5f; }
};

// Components that override nothing are never called; they show what idle components cost.
struct Idle : Platform::Behaviour {};

template <class C> void RunFrames(benchmark::State& state)
{
    Platform::Engine::Shutdown();
    Platform::SceneManager::CreateScene("Bench");
    for (int i = 0; i < state.range(0); ++i)
        Platform::GameObject::Create("o")->AddComponent<C>();
    Platform::Engine::Frame(0.016f); // Start calls out of the way
    for (auto _ : state)
        Platform::Engine::Frame(0.016f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Platform::Engine::Shutdown();
}

void BM_EmptyFrame(benchmark::State& state) { RunFrames<Spinner>(state); }
void BM_IdleComponentsFrame(benchmark::State& state) { RunFrames<Idle>(state); }

} // namespace

BENCHMARK(BM_EmptyFrame)->Arg(1000);
BENCHMARK(BM_IdleComponentsFrame)->Arg(1000);
BENCHMARK_MAIN();
