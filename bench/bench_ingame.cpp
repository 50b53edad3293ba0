// A whole headless frame of the gameplay scene: the house, the player, the ghosts, the HUD
// logic, physics and navigation, after the opening story has played out.
#include "framework/core/Player.h"
#include "framework/equipment/database/FPItemDatabase.h"
#include "framework/equipment/types/Flashlight.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/SaveableItem.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneLoader.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

#include <benchmark/benchmark.h>

namespace {

bool IsLit(Ordvane::Player& player)
{
    auto* flashlight = dynamic_cast<Ordvane::Flashlight*>(player.ActiveEquipmentItem.Get().get());
    return flashlight && flashlight->IsLit();
}

// state.range(0) = 1: the player holds the flashlight with its beam on.
void BM_InGameFrame(benchmark::State& state)
{
    using namespace Platform;
    Engine::Shutdown();
    // A run before this one destroyed the first-person templates the databases hold.
    SceneLoader::ClearTemplates();
    Ordvane::FPItemDatabase::ResetDefault();
    Physics::Install();
    Navigation::Install();
    UI::Install();
    Input::Install();
    SceneManager::LoadBuildList();
    SceneManager::LoadScene("InGame");
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 60 * 40; ++i) // past the story and the first day banner
        Engine::Frame(dt);
    if (state.range(0) == 1) {
        auto* player = FindObjectOfType<Ordvane::Player>();
        Ordvane::Inventory* inventory = player ? player->Inventory() : nullptr;
        if (!inventory || inventory->AddItem("Flashlight", 1, Ordvane::ItemContainerFlags::Equipment) != 1) {
            state.SkipWithError("no player to give the flashlight");
            return;
        }
        for (const auto& slot : *inventory->GetContainerWithName("Holster"))
            if (slot->HasItem() && slot->Item()->Name() == "Flashlight" && player->EquippedItem.Get() != slot->Item())
                player->EquipItem.Try(slot->Item(), true);
        // Switched on as a player would: a use once it is out, then the switch duration.
        for (int i = 0; i < 600 && !IsLit(*player); ++i) {
            if (i % 60 == 30)
                player->UseOnce.Try();
            Engine::Frame(dt);
        }
        if (!IsLit(*player)) {
            state.SkipWithError("the flashlight did not come on");
            return;
        }
    }
    for (auto _ : state)
        Engine::Frame(dt);
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene()->objectCount());
    Engine::Shutdown();
    UI::Uninstall();
    Navigation::Uninstall();
    Physics::Uninstall();
}

} // namespace

BENCHMARK(BM_InGameFrame)->Arg(0)->Arg(1)->ArgName("flashlight")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
