// A whole headless frame of the gameplay scene: the house, the player, the ghosts, the HUD
// logic, physics and navigation, after the opening story has played out.
#include "bench/InGameStart.h"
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

#include <atomic>
#include <cstdlib>
#include <new>

// Every allocation through operator new in this binary is counted, so a benchmark can report the
// heap allocations of a steady frame. The array and nothrow forms forward to these two.
namespace {
std::atomic<uint64_t> g_Allocations{0};
} // namespace

void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t align)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}

// These deletes free what the news above took from malloc; the compiler cannot see the pairing.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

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
    Bench::StartInGamePastTheStory();
    const float dt = 1.f / 60.f;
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
    const uint64_t allocationsBefore = g_Allocations.load(std::memory_order_relaxed);
    for (auto _ : state)
        Engine::Frame(dt);
    // Heap allocations per steady frame (the goal is none).
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(g_Allocations.load(std::memory_order_relaxed) - allocationsBefore),
        benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(SceneManager::GetActiveScene()->objectCount());
    Engine::Shutdown();
    UI::Uninstall();
    Navigation::Uninstall();
    Physics::Uninstall();
}

} // namespace

BENCHMARK(BM_InGameFrame)->Arg(0)->Arg(1)->ArgName("flashlight")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
