// One whole frame of the first-person player in a lit 8 × 8 m test room, headless: input (the
// on-screen joystick held at a changing angle), the motor, the vitals, the camera springs and
// head bob (stepped per physics step, written per frame) and the interaction search among six
// interactive boxes. BM_RoomFrame is the same room without the player: the baseline.
#include "framework/camera/FirstPersonCamera.h"
#include "framework/camera/RootHeightHandler.h"
#include "framework/core/Player.h"
#include "framework/damage/PlayerVitals.h"
#include "framework/interaction/InteractiveObject.h"
#include "framework/interaction/PlayerInteraction.h"
#include "framework/player/PlayerInput_PC.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"
#include "platform/settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

using namespace Platform;
using Json = nlohmann::json;

namespace {

Json Box(const std::string& name, Vector3 p, Vector3 size, bool interactive = false)
{
    Json components = {{{"type", "BoxCollider"}, {"m_Size", {size.x, size.y, size.z}}}};
    if (interactive)
        components.push_back({{"type", "InteractiveObject"}, {"m_InteractionText", "Take"}});
    return {{"name", name}, {"position", {p.x, p.y, p.z}}, {"components", components}};
}

Json Room(bool withPlayer)
{
    Json objects = Json::array({
        Box("Floor", {0, -0.5f, 0}, {8, 1, 8}),
        Box("WallN", {0, 1.5f, 4.1f}, {8, 3, 0.2f}),
        Box("WallS", {0, 1.5f, -4.1f}, {8, 3, 0.2f}),
        Box("WallE", {4.1f, 1.5f, 0}, {0.2f, 3, 8}),
        Box("WallW", {-4.1f, 1.5f, 0}, {0.2f, 3, 8}),
        {{"name", "Lamp"}, {"position", {0, 2.8f, 0}}, {"components", {{{"type", "Light"}}}}},
    });
    for (int i = 0; i < 6; ++i) {
        const float a = i * 1.047f;
        objects.push_back(Box("Item" + std::to_string(i), {1.2f * std::cos(a), 1.f, 1.2f * std::sin(a)}, Vector3(0.3f), true));
    }
    if (withPlayer) {
        Json vitals = {{"type", "PlayerVitals"}};
        objects.push_back({{"name", "Player"},
                           {"template", "templates/Player.json"},
                           {"position", {0, 0, -2}},
                           {"components", {vitals, {{"type", "PlayerInput_PC"}}, {{"type", "PlayerInteraction"}}}}});
    }
    return {{"objects", objects}};
}

void Setup(bool withPlayer)
{
    Engine::Shutdown();
    Resources::SetRoot(std::filesystem::path(HH_SOURCE_DIR) / "content");
    SettingsStore::Open(std::filesystem::temp_directory_path() / "hh-bench-player");
    SceneLoader::ClearTemplates();
    Physics::Install();
    Input::Install();
    Input::Reset();
    Input::LoadMap();
    SceneManager::LoadSceneFromJson(Room(withPlayer), "PlayerBench", "player-bench");
    if (withPlayer) {
        // The camera rig below the template's LookRoot, as the player template will carry it.
        GameObject* root = GameObject::Find("LookRoot");
        GameObject* view = GameObject::Find("FirstPersonCamera");
        view->setTag("MainCamera");
        view->AddComponent<Camera>();
        view->AddComponent<Ordvane::FirstPersonCamera>();
        root->AddComponent<Ordvane::RootHeightHandler>();
    }
    for (int i = 0; i < 50; ++i) // starts, ground snap, the bob settled in
        Engine::Frame(1.f / 60.f);
}

void Teardown()
{
    VirtualJoystick::ClearOverrides();
    Engine::Shutdown();
    Physics::Uninstall();
}

void BM_PlayerFrame(benchmark::State& state)
{
    Setup(true);
    Transform* body = GameObject::Find("Player")->transform();
    float t = 0.f;
    for (auto _ : state) {
        // Walk a slow circle: forward with some side input, turning 30°/s.
        t += 1.f / 60.f;
        VirtualJoystick::SetOverride("UJC_1", {0.4f * std::sin(t), 1.f});
        body->setLocalEulerAngles({0.f, 30.f * t, 0.f});
        Engine::Frame(1.f / 60.f);
    }
    Teardown();
}

void BM_RoomFrame(benchmark::State& state)
{
    Setup(false);
    for (auto _ : state)
        Engine::Frame(1.f / 60.f);
    Teardown();
}

} // namespace

BENCHMARK(BM_RoomFrame);
BENCHMARK(BM_PlayerFrame);
BENCHMARK_MAIN();
