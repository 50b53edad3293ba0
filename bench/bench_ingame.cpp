// A whole headless frame of the gameplay scene: the house, the player, the ghosts, the HUD
// logic, physics and navigation, after the opening story has played out.
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

#include <benchmark/benchmark.h>

namespace {

void BM_InGameFrame(benchmark::State& state)
{
    using namespace Platform;
    Engine::Shutdown();
    Physics::Install();
    Navigation::Install();
    UI::Install();
    Input::Install();
    SceneManager::LoadBuildList();
    SceneManager::LoadScene("InGame");
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 60 * 40; ++i) // past the story and the first day banner
        Engine::Frame(dt);
    for (auto _ : state)
        Engine::Frame(dt);
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene()->objectCount());
    Engine::Shutdown();
    UI::Uninstall();
    Navigation::Uninstall();
    Physics::Uninstall();
}

} // namespace

BENCHMARK(BM_InGameFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
