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

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <dlfcn.h>
#include <execinfo.h>


// Every allocation through operator new in this binary is counted, so a benchmark can report the
// heap allocations of a steady frame. The array and nothrow forms forward to these two.
//
// With HH_ALLOC_TRACE=1 in the environment, each allocation of a steady frame also records its
// call stack, and the run ends by printing the distinct stacks with their counts (addresses as
// file+offset: `addr2line -f -C -i -e <file> <offset>` names them).
namespace {
std::atomic<uint64_t> g_Allocations{0};

struct AllocTrace {
    static constexpr int Depth = 14;
    static constexpr int Slots = 1024;
    struct Site {
        void* frames[Depth];
        int depth = 0;
        uint64_t count = 0;
    };
    bool enabled = std::getenv("HH_ALLOC_TRACE") != nullptr;
    std::atomic<bool> armed{false};
    Site sites[Slots]; // fixed storage: the hook must not allocate
    int used = 0;

    void Record()
    {
        thread_local bool inside = false;
        if (inside)
            return;
        inside = true;
        Site probe;
        probe.depth = backtrace(probe.frames, Depth);
        for (int i = 0; i < used; ++i)
            if (sites[i].depth == probe.depth &&
                std::equal(probe.frames, probe.frames + probe.depth, sites[i].frames)) {
                ++sites[i].count;
                inside = false;
                return;
            }
        if (used < Slots) {
            probe.count = 1;
            sites[used++] = probe;
        }
        inside = false;
    }

    void Print(uint64_t frames) const
    {
        std::fprintf(stderr, "allocation sites over %llu frames (most first):\n",
                     static_cast<unsigned long long>(frames));
        int order[Slots];
        for (int i = 0; i < used; ++i)
            order[i] = i;
        std::sort(order, order + used, [&](int a, int b) { return sites[a].count > sites[b].count; });
        for (int k = 0; k < used; ++k) {
            const Site& s = sites[order[k]];
            std::fprintf(stderr, "%llu:", static_cast<unsigned long long>(s.count));
            for (int i = 1; i < s.depth; ++i) { // 0 is the hook itself
                Dl_info info{};
                const auto at = reinterpret_cast<uintptr_t>(s.frames[i]) - 1; // inside the call
                if (dladdr(s.frames[i], &info) && info.dli_fname)
                    std::fprintf(stderr, " %s+0x%lx", info.dli_fname,
                                 static_cast<unsigned long>(at - reinterpret_cast<uintptr_t>(info.dli_fbase)));
                else
                    std::fprintf(stderr, " 0x%lx", static_cast<unsigned long>(at));
            }
            std::fprintf(stderr, "\n");
        }
    }
};
AllocTrace g_Trace;

inline void CountAllocation()
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_Trace.enabled && g_Trace.armed.load(std::memory_order_relaxed))
        g_Trace.Record();
}
} // namespace

void* operator new(std::size_t size)
{
    CountAllocation();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t align)
{
    CountAllocation();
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
    g_Trace.used = 0;
    g_Trace.armed = true;
    for (auto _ : state)
        Engine::Frame(dt);
    g_Trace.armed = false;
    if (g_Trace.enabled)
        g_Trace.Print(static_cast<uint64_t>(state.iterations()));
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

// A fixed 6,000 frames (100 s of play from 40 s in) for every run: the same stretch of the game
// each time, and a steady one (the house's delayed ammunition appears at 180 s).
BENCHMARK(BM_InGameFrame)->Arg(0)->Arg(1)->ArgName("flashlight")->Unit(benchmark::kMillisecond)->Iterations(6000);
BENCHMARK_MAIN();
