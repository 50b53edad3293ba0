// A whole headless frame of the gameplay scene: the house, the player, the ghosts, the HUD
// logic, physics and navigation, after the opening story has played out.
#include "bench/InGameStart.h"
#include "framework/core/Player.h"
#include "framework/equipment/database/FPItemDatabase.h"
#include "framework/equipment/types/Flashlight.h"
#include "framework/inventory/Inventory.h"
#include "framework/inventory/SaveableItem.h"
#include "game/ghosts/GhostController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/Find.h"
#include "platform/scene/SceneLoader.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/Navigation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UI.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <ctime>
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

// CPU time of this thread in seconds: what the frame cost, without the waits of a shared machine.
double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double MeanFrameSeconds(int frames)
{
    const double start = ThreadSeconds();
    for (int i = 0; i < frames; ++i)
        Platform::Engine::Frame(1.f / 60.f);
    return (ThreadSeconds() - start) / frames;
}

// The gameplay scene with extra things in it: state.range(0) ghosts that chase a lure circling
// the upper Master bedroom (never near enough to strike, and never after the player, who stands
// at the day-1 spawn), range(1) ammunition pickups dropped on the Living room floor (they come to
// rest and sleep), range(2) static box colliders below the house; range(3) = 1 keeps the shipped
// ghost's re-path distance and interval (1 m, 1 s), 0 makes its agent search every frame. The frame before they were
// added is measured first in the same run, so the counters give what each one adds:
// perGhost, perPickup in microseconds and perProp in nanoseconds of thread CPU time a frame.
void BM_InGameScaled(benchmark::State& state)
{
    using namespace Platform;
    Bench::StartInGamePastTheStory();
    const int ghosts = static_cast<int>(state.range(0));
    const int pickups = static_cast<int>(state.range(1));
    const int props = static_cast<int>(state.range(2));
    const double before = MeanFrameSeconds(600);

    GameObject* ghostTemplate = SceneLoader::LoadTemplate("templates/Ghost.json");
    GameObject* pickupTemplate = SceneLoader::LoadTemplate("templates/pickups/PistolAmmo.json");
    if (!ghostTemplate || !pickupTemplate) {
        state.SkipWithError("no ghost or pickup template");
        return;
    }
    GameObject* lure = GameObject::Create("Bench Lure");
    const Vector3 room(3.f, 3.f, 9.f); // the Master bedroom's middle, upper floor
    lure->transform()->setPosition(room);
    for (int i = 0; i < ghosts; ++i) {
        // Spread over the upper floor: the Landing, the Master bedroom and the Library.
        const float x = 1.f + static_cast<float>(i % 8) * 1.8f, z = 1.f + static_cast<float>(i / 8 % 6) * 1.8f;
        GameObject* g = Instantiate(ghostTemplate, Vector3(x, 3.f, z), Quaternion(1.f, 0.f, 0.f, 0.f));
        auto* ghost = g->GetComponent<HollowHouse::GhostController>();
        ghost->target = lure->transform();
        ghost->distanceToChase = 100.f;
        ghost->distanceToAttack = 0.f;
        if (state.range(3) == 0) { // a new path every frame
            g->GetComponent<NavMeshAgent>()->setRepathDistance(0.f);
            g->GetComponent<NavMeshAgent>()->setRepathInterval(0.f);
        }
    }
    for (int i = 0; i < pickups; ++i) {
        const float x = 0.5f + static_cast<float>(i % 10) * 0.5f, z = 0.5f + static_cast<float>(i / 10 % 12) * 0.5f;
        Instantiate(pickupTemplate, Vector3(x, 0.4f + 0.3f * static_cast<float>(i / 120), z), Quaternion(1.f, 0.f, 0.f, 0.f));
    }
    GameObject* propRoot = GameObject::Create("Bench Props");
    for (int i = 0; i < props; ++i) {
        GameObject* p = GameObject::Create("Bench Prop");
        p->transform()->SetParent(propRoot->transform(), false);
        p->transform()->setPosition({0.25f + static_cast<float>(i % 64) * 0.25f, -4.f - static_cast<float>(i / 4096), 0.2f * static_cast<float>(i / 64 % 64)});
        p->AddComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
    }
    // The lure walks its circle (radius 1.5 m, a turn in 8 s) from here on; the pickups land.
    auto step = [&, frame = 0]() mutable {
        const float a = static_cast<float>(frame++) * (6.2831853f / 480.f);
        lure->transform()->setPosition(room + Vector3(std::cos(a) * 1.5f, 0.f, std::sin(a) * 1.5f));
        Engine::Frame(1.f / 60.f);
    };
    for (int i = 0; i < 300; ++i)
        step();

    const double start = ThreadSeconds();
    for (auto _ : state)
        step();
    const double after = (ThreadSeconds() - start) / static_cast<double>(state.iterations());
    const double added = after - before;
    state.counters["frameBefore_ms"] = before * 1e3;
    if (ghosts > 0 && pickups == 0 && props == 0)
        state.counters["perGhost_us"] = added / ghosts * 1e6;
    if (pickups > 0 && ghosts == 0 && props == 0)
        state.counters["perPickup_us"] = added / pickups * 1e6;
    if (props > 0 && ghosts == 0 && pickups == 0)
        state.counters["perProp_ns"] = added / props * 1e9;
    int chasing = 0;
    for (auto* g : FindObjectsOfType<HollowHouse::GhostController>())
        chasing += g->target.get() == lure->transform() && g->dist < 100.f ? 1 : 0;
    state.counters["ghostsChasing"] = chasing;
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
BENCHMARK(BM_InGameScaled)
    ->ArgNames({"ghosts", "pickups", "props", "repath"})
    ->Args({48, 0, 0, 0})
    ->Args({48, 0, 0, 1})
    ->Args({0, 48, 0, 0})
    ->Args({0, 0, 4096, 0})
    ->Args({48, 48, 4096, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3000);
BENCHMARK_MAIN();
