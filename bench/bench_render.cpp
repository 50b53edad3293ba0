// One frame of a lit room rendered offscreen at 1280 x 720: about 5,000 triangles in 30-odd
// renderers, lit by N point lights (8 is the renderer's per-object maximum; 1 is the baseline).
// Each iteration runs Engine::Frame (cull, light choice, sort, draw) and waits for the GPU with
// glFinish, so the (real) time is the whole frame on this machine's GL (llvmpipe here). Counters:
// draw calls and triangles per frame.
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTextures.h"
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

void Shape(const char* primitive, Vector3 pos, Vector3 scale, std::shared_ptr<Material> mat)
{
    auto* go = GameObject::Create(primitive);
    go->transform()->setPosition(pos);
    go->transform()->setLocalScale(scale);
    go->AddComponent<MeshFilter>()->setSharedMesh(Mesh::SharedPrimitive(primitive));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
}

void BuildRoom(int lights)
{
    auto wood = std::make_shared<Material>();
    wood->mainTexture = ProceduralTextures::Wood();
    auto plaster = std::make_shared<Material>();
    plaster->mainTexture = ProceduralTextures::Plaster();
    auto stone = std::make_shared<Material>(Color(0.5f, 0.5f, 0.55f));
    Shape("Plane", {0, 0, 0}, {0.8f, 1, 0.8f}, wood);
    Shape("Plane", {0, 3, 0}, {0.8f, -1, 0.8f}, plaster);
    Shape("Box", {0, 1.5f, 4}, {8, 3, 0.1f}, plaster);
    Shape("Box", {0, 1.5f, -4}, {8, 3, 0.1f}, plaster);
    Shape("Box", {4, 1.5f, 0}, {0.1f, 3, 8}, plaster);
    Shape("Box", {-4, 1.5f, 0}, {0.1f, 3, 8}, plaster);
    for (int i = 0; i < 6; ++i)
        Shape("Sphere", {-2.5f + static_cast<float>(i), 0.5f, 1.5f}, {0.7f, 0.7f, 0.7f}, stone);
    for (int i = 0; i < 20; ++i)
        Shape("Box", {-3.f + 0.3f * static_cast<float>(i), 0.25f, -1.f + 0.1f * static_cast<float>(i % 5)}, {0.4f, 0.5f, 0.4f}, wood);
    for (int i = 0; i < lights; ++i) {
        auto* go = GameObject::Create("Lamp");
        go->transform()->setPosition({-3.f + static_cast<float>(i % 4) * 2.f, 2.2f, i < 4 ? -2.f : 2.f});
        auto* l = go->AddComponent<Light>();
        l->setRange(6.f);
        l->setColor({1.f, 0.8f, 0.6f});
    }
    auto* cam = GameObject::Create("Camera");
    cam->transform()->setPosition({0, 1.6f, -3.5f});
    cam->transform()->LookAt({0, 0.8f, 2});
    cam->AddComponent<Camera>();
}

constexpr int kWidth = 1280, kHeight = 720;

// The offscreen window every benchmark here draws into, or null (the run skipped) without GLES.
std::unique_ptr<Window> OffscreenWindow(benchmark::State& state)
{
    WindowOptions o;
    o.mode = RunMode::Offscreen;
    o.width = kWidth;
    o.height = kHeight;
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

void BM_RenderHouseFrame(benchmark::State& state)
{
    auto window = OffscreenWindow(state);
    if (!window)
        return;
    Engine::Shutdown();
    SceneManager::CreateScene("Bench");
    SceneManager::GetActiveScene()->settings() = {{"ambient", {0.03, 0.03, 0.04}},
                                                  {"fog", {{"color", {0, 0, 0}}, {"start", 2}, {"end", 14}}}};
    Render::Install(*window);
    BuildRoom(static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) // uploads and first-use shader compilation out of the timing
        DrawFrame(*window);
    for (auto _ : state)
        DrawFrame(*window);
    const RenderStats s = Render::Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    Engine::Shutdown();
    Render::Uninstall();
}
BENCHMARK(BM_RenderHouseFrame)->ArgName("lights")->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);

// The shipped house at 1280 x 720 with the InGame scene's own settings (grade and fog areas):
// the eye at the hall's spawn looking north along the hall, a flashlight (the held item's spot
// light, 55 degrees, 16 m) on, with its shadow map (Arg 1) or without (Arg 0). The frame-time
// budget of the finished picture is read from these two.
void BM_RenderShippedHouseFrame(benchmark::State& state)
{
    auto window = OffscreenWindow(state);
    if (!window)
        return;
    Engine::Shutdown();
    SceneLoader::ClearTemplates();
    Render::Install(*window);
    const JsonResult ingame = Resources::LoadJson("scenes/InGame.json");
    if (!ingame.ok) {
        state.SkipWithError("scenes/InGame.json cannot be read");
        return;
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
    for (int i = 0; i < 3; ++i)
        DrawFrame(*window);
    for (auto _ : state)
        DrawFrame(*window);
    const RenderStats s = Render::Stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    Render::SetShadows(true);
    Engine::Shutdown();
    Render::Uninstall();
}
BENCHMARK(BM_RenderShippedHouseFrame)->ArgName("shadows")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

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
    for (auto _ : state)
        DrawFrame(*window);
    const RenderStats s = Render::Stats();
    state.counters["draw_calls"] = s.drawCalls;
    Engine::Shutdown();
    Render::Uninstall();
    UIBridge::Uninstall();
}
BENCHMARK(BM_MainMenuFrame)->ArgName("full_size")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
