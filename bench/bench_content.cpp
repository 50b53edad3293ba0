// Loading the game's content: every content file the gameplay scene reads, read and parsed
// from disk (no cache), and the InGame scene from the request to its first frame, as the
// menu's play control asks for it (headless: no GPU upload, so no texture is made).
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Platform;

// The data the InGame scene pulls in: the scene, templates, databases, surfaces, equipment,
// input map and animation (the other scenes are left out).
std::vector<std::string> InGameContent()
{
    std::vector<std::string> files;
    for (const std::string& path : Resources::List("", ".json"))
        if (path.rfind("scenes/", 0) != 0 || path == "scenes/InGame.json")
            files.push_back(path);
    return files;
}

void BM_ContentLoad(benchmark::State& state)
{
    const std::vector<std::string> files = InGameContent();
    size_t bytes = 0;
    for (auto _ : state) {
        Resources::ClearCache();
        for (const std::string& path : files) {
            JsonResult r = Resources::LoadJson(path);
            benchmark::DoNotOptimize(r.ok);
        }
    }
    for (const std::string& path : files)
        bytes += Resources::ReadText(path).text.size();
    state.counters["files"] = static_cast<double>(files.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_InGameLoadToFirstFrame(benchmark::State& state)
{
    Engine::Shutdown();
    Physics::Install();
    Navigation::Install();
    UI::Install();
    Input::Install();
    SceneManager::LoadBuildList();
    for (auto _ : state) {
        Resources::ClearCache(); // from disk every time, as after the menu
        Material::ClearCache();  // and the materials and textures the menu never made
        SceneManager::LoadScene("InGame");
        SceneManager::EndOfFrame(); // the load takes effect at the end of the frame
        Engine::Frame(1.f / 60.f);  // the first frame: Start of every component
    }
    Engine::Shutdown();
    UI::Uninstall();
    Navigation::Uninstall();
    Physics::Uninstall();
}

} // namespace

BENCHMARK(BM_ContentLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InGameLoadToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
