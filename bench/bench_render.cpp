// Frames of the shipped house and the main menu rendered offscreen. Each iteration runs
// Engine::Frame (cull, light choice, sort, draw) and waits for the GPU with glFinish, so the
// (real) time is the whole frame on this machine's GL (llvmpipe here). Counters: draw calls and
// triangles of the last frame, and the GPU time per frame from the driver's timer queries
// (gpu_ms; the label says "gpu n/a" when the driver has none). BM_RenderHouseFrame also measures
// the process's CPU time, the software rasteriser's threads included: the work a frame costs,
// which a loaded machine blurs less than the real time.
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Render.h"
#include "platform/render/Window.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIBridge.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

using namespace Platform;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// The offscreen window every benchmark here draws into, or null (the run skipped) without GLES.
std::unique_ptr<Window> OffscreenWindow(benchmark::State& state, int width = kWidth, int height = kHeight)
{
    WindowOptions o;
    o.mode = RunMode::Offscreen;
    o.width = width;
    o.height = height;
    std::string error;
    auto window = Window::Create(o, &error);
    if (!window)
        state.SkipWithError(("no offscreen GLES context: " + error).c_str());
    return window;
}

// One frame of 1/60 s, finished on the GPU before the swap, so each timed frame pays for its
// own drawing and no queue of unfinished frames is left behind.
void DrawFrame(Window& window)
{
    Engine::Frame(1.f / 60.f);
    glFinish();
    window.Swap();
}

// Times `state`'s iterations of frames after three untimed ones (uploads and first-use shader
// compilation), then reports the counters of the header comment.
void TimeFrames(benchmark::State& state, Window& window)
{
    for (int i = 0; i < 3; ++i)
        DrawFrame(window);
    double gpuMs = 0.0;
    int gpuFrames = 0;
    for (auto _ : state) {
        DrawFrame(window);
        const float g = Render::Stats().gpuMs;
        if (g >= 0.f) {
            gpuMs += static_cast<double>(g);
            ++gpuFrames;
        }
    }
    const RenderStats s = Render::Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    if (gpuFrames > 0)
        state.counters["gpu_ms"] = gpuMs / gpuFrames;
    else
        state.SetLabel("gpu n/a");
}

// The house template of the shipped InGame scene under that scene's own settings (grade, fog
// areas), with a camera at the hall's spawn looking north along the hall. False (the run
// skipped) when the content cannot be read.
Camera* LoadHouse(benchmark::State& state)
{
    const JsonResult ingame = Resources::LoadJson("scenes/InGame.json");
    if (!ingame.ok) {
        state.SkipWithError("scenes/InGame.json cannot be read");
        return nullptr;
    }
    nlohmann::json scene = {{"settings", ingame.json["settings"]},
                            {"objects", {{{"name", "House"}, {"template", "templates/House.json"}}}}};
    SceneManager::LoadSceneFromJson(scene, "BenchHouse", "bench-house");
    auto* eye = GameObject::Create("Eye");
    eye->setTag("MainCamera");
    eye->transform()->setPosition({7.6f, 1.6f, 1.6f});
    eye->transform()->LookAt({7.8f, 1.3f, 8.f});
    auto* cam = eye->AddComponent<Camera>();
    cam->setFieldOfView(75.f);
    cam->setNearClipPlane(0.05f);
    return cam;
}

// The house itself (its static geometry and lamps, no flashlight) from the hall's spawn at the
// window size of the arguments, still geometry batched (batched 1) or every renderer drawn on
// its own (batched 0, the baseline).
void BM_RenderHouseFrame(benchmark::State& state)
{
    auto window = OffscreenWindow(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!window)
        return;
    Engine::Shutdown();
    SceneLoader::ClearTemplates();
    Render::Install(*window);
    Render::SetStaticBatching(state.range(2) == 1);
    // The geometry alone: BM_RenderShippedHouseFrame weighs the bloom and the shadows.
    Render::SetBloom(false);
    Render::SetShadows(false);
    if (LoadHouse(state))
        TimeFrames(state, *window);
    Render::SetStaticBatching(true);
    Render::SetBloom(true);
    Render::SetShadows(true);
    Engine::Shutdown();
    Render::Uninstall();
}
BENCHMARK(BM_RenderHouseFrame)
    ->ArgNames({"w", "h", "batched"})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The shipped house at 1280 x 720 with the InGame scene's own settings (grade and fog areas):
// the eye at the hall's spawn looking north along the hall, a flashlight (the held item's spot
// light, 55 degrees, 16 m) on, with its shadow map and those of the marked lamps around the eye
// (shadows 1) or without (0), with the scene's bloom (bloom 1) or without (0), with the device's
// number of shadow maps (maps 0: 2 on a software rasteriser) or 4 (the flashlight and three
// lamps, a capable GPU's). The frame-time budget of the finished picture is read from these.
void BM_RenderShippedHouseFrame(benchmark::State& state)
{
    auto window = OffscreenWindow(state);
    if (!window)
        return;
    Engine::Shutdown();
    SceneLoader::ClearTemplates();
    Render::Install(*window);
    Camera* cam = LoadHouse(state);
    if (!cam) {
        Render::Uninstall();
        return;
    }
    GameObject* eye = cam->gameObject();
    auto* beam = GameObject::Create("Spot");
    beam->transform()->SetParent(eye->transform(), false);
    beam->transform()->setLocalPosition({0.16f, -0.16f, 0.5f});
    auto* spot = beam->AddComponent<Light>();
    spot->setType(LightType::Spot);
    spot->setSpotAngle(55.f);
    spot->setRange(16.f);
    spot->setIntensity(2.4f);
    spot->setColor({1.f, 0.94f, 0.82f, 1.f});
    spot->setShadows(true);
    Render::SetShadows(state.range(0) == 1);
    Render::SetBloom(state.range(1) == 1);
    Render::SetShadowMaps(static_cast<int>(state.range(2)));
    TimeFrames(state, *window);
    Render::SetShadows(true);
    Render::SetBloom(true);
    Render::SetShadowMaps(0);
    Engine::Shutdown();
    Render::Uninstall();
}
BENCHMARK(BM_RenderShippedHouseFrame)
    ->ArgNames({"shadows", "bloom", "maps"})
    ->MeasureProcessCPUTime()
    ->Args({0, 0, 0})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 4})
    ->Args({1, 1, 4})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The shipped main menu at 1280 x 720: its hallway backdrop, lamps and dust under the veil and
// the panels, at the scene's own render scale (Arg 0) or forced to full size (Arg 1), the
// baseline that shows what the backdrop costs.
void BM_MainMenuFrame(benchmark::State& state)
{
    auto window = OffscreenWindow(state);
    if (!window)
        return;
    Engine::Shutdown();
    UIBridge::Install(kWidth, kHeight);
    Render::Install(*window);
    SceneManager::LoadBuildList();
    SceneManager::LoadScene("MainMenu");
    SceneManager::EndOfFrame();
    if (state.range(0) == 1)
        SceneManager::GetActiveScene()->settings()["renderScale"] = 1.0;
    for (int i = 0; i < 60 * 4; ++i) // past the splash screen and the panels' entry
        DrawFrame(*window);
    TimeFrames(state, *window);
    Engine::Shutdown();
    Render::Uninstall();
    UIBridge::Uninstall();
}
BENCHMARK(BM_MainMenuFrame)->ArgName("full_size")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
