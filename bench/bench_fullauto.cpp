// A whole headless frame of the gameplay scene while the player fires the rifle full auto:
// recoil on the springs, a tracer, flash, light and casing per shot from the pools, a dropped
// magazine per reload. The rifle and its rounds are handed to the player after the story; the
// pouch is topped up so the fire never stops for want of ammunition.
#include "bench/InGameStart.h"
#include "framework/core/Player.h"
#include "framework/equipment/database/FPItemDatabase.h"
#include "framework/equipment/handlers/EquipmentHandler.h"
#include "framework/equipment/types/ProjectileBasedWeapon.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/ItemContainerFlags.h"
#include "framework/inventory/ItemSlot.h"
#include "framework/inventory/ItemContainer.h"
#include "platform/input/Input.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FullAutoFrame(benchmark::State& state)
{
    using namespace Platform;
    Bench::StartInGamePastTheStory();
    const float dt = 1.f / 60.f;
    GameObject* go = GameObject::FindWithTag("Player");
    auto* player = go ? go->GetComponent<Ordvane::Player>() : nullptr;
    auto* inventory = go ? go->GetComponentInChildren<Ordvane::Inventory>(true) : nullptr;
    if (!player || !inventory) {
        state.SkipWithError("no player in the scene");
        return;
    }
    inventory->AddItem("Rifle", 1, Ordvane::ItemContainerFlags::Equipment);
    inventory->AddItem("Rifle Ammo", 120, Ordvane::ItemContainerFlags::AmmoPouch);
    Ordvane::ItemContainer* holster = inventory->GetContainerWithName("Holster");
    for (int i = 0; holster && i < holster->Count(); ++i)
        if (holster->Slot(i)->HasItem() && holster->Slot(i)->Item()->Name() == "Rifle")
            player->EquipItem.Try(holster->Slot(i)->Item(), true);
    for (int i = 0; i < 120; ++i)
        Engine::Frame(dt);
    auto* handler = go->GetComponentInChildren<Ordvane::EquipmentHandler>(true);
    auto* rifle = handler ? dynamic_cast<Ordvane::ProjectileBasedWeapon*>(handler->CurrentItem()) : nullptr;
    if (!rifle) {
        state.SkipWithError("the rifle is not in the hands");
        return;
    }
    if (rifle->SelectedFireMode != static_cast<int>(Ordvane::FireMode::FullAuto)) {
        player->ChangeFireMode.Try(); // semi-automatic -> full auto
        for (int i = 0; i < 30; ++i)
            Engine::Frame(dt);
    }
    int64_t rays = 0;
    rifle->WeaponShoot.AddListener([&rays](const Platform::RayHit&) { ++rays; });
    int frame = 0;
    for (auto _ : state) {
        player->UseContinuously.Try();
        Engine::Frame(dt);
        if (++frame % 600 == 0) {
            state.PauseTiming();
            inventory->AddItem("Rifle Ammo", 120, Ordvane::ItemContainerFlags::AmmoPouch);
            state.ResumeTiming();
        }
    }
    // Rays cast per simulated second: shows the rifle kept firing through the measurement.
    state.counters["shots_per_game_s"] = static_cast<double>(rays) / (static_cast<double>(frame) * dt);
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene()->objectCount());
    Engine::Shutdown();
    UI::Uninstall();
    Navigation::Uninstall();
    Physics::Uninstall();
}

} // namespace

BENCHMARK(BM_FullAutoFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
