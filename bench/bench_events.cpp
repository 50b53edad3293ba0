// Cost of a Value<float>::Set that notifies N member-function listeners, against the plainest
// alternative: a std::vector<std::function<void(float)>> of lambdas calling the same members.
// Value keeps its snapshot rule (listeners may edit the list during dispatch); the baseline does not.
//   BM_ValueSet       listeners added as AddChangeListener(&obj, &Accumulator::OnChanged)
//   BM_ValueSetBound  listeners added as AddChangeListener<&Accumulator::OnChanged>(&obj)
//
// Why BM_ValueSet/8 ÷ BM_StdFunctionLoop/8 moves from launch to launch (1.1 to 2.0 on the shared
// machine, the same binary, the same heap and stack addresses with address randomisation off, no
// allocation in a dispatch): the two controls below. BM_AluControl, a chain of dependent
// multiplies, holds its time to 3 % in every launch, so the clock does not change; BM_LoadStoreControl,
// eight inlined listener bodies (a load, an add, a store each), moves by half in step with the
// dispatch benchmarks. So the slow launches are the core's load and store side being shared with
// work outside this process (on this virtual machine, presumably the host's other thread on the
// core; no counters are exposed to confirm it). A dispatch through a runtime member pointer makes
// more memory accesses per listener than a std::function around a lambda (the delegate's invoker,
// target, function and adjustment, the removal stamp, the list re-read after each call in case a
// listener added to it), so its time grows faster when those are contended. Compare the ratio in
// launches whose BM_LoadStoreControl is at its low figure.
#include "framework/events/Value.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// A listener with a little state, as HUD widgets and motors have.
struct Accumulator {
    float sum = 0.f;
    int calls = 0;
    void OnChanged(const float& v)
    {
        sum += v;
        ++calls;
    }
};

void BM_ValueSet(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Accumulator> listeners(static_cast<std::size_t>(n));
    Ordvane::Value<float> value;
    for (Accumulator& a : listeners)
        value.AddChangeListener(&a, &Accumulator::OnChanged);

    float v = 0.f;
    for (auto _ : state) {
        v += 1.f; // always a change, so every Set dispatches
        value.Set(v);
    }
    for (Accumulator& a : listeners)
        benchmark::DoNotOptimize(a.sum);
    state.SetItemsProcessed(state.iterations() * n);
}

// The same with the member function fixed at compile time: AddChangeListener<&F>(this).
void BM_ValueSetBound(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Accumulator> listeners(static_cast<std::size_t>(n));
    Ordvane::Value<float> value;
    for (Accumulator& a : listeners)
        value.AddChangeListener<&Accumulator::OnChanged>(&a);

    float v = 0.f;
    for (auto _ : state) {
        v += 1.f;
        value.Set(v);
    }
    for (Accumulator& a : listeners)
        benchmark::DoNotOptimize(a.sum);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_StdFunctionLoop(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Accumulator> listeners(static_cast<std::size_t>(n));
    std::vector<std::function<void(float)>> functions;
    for (Accumulator& a : listeners)
        functions.emplace_back([p = &a](float x) { p->OnChanged(x); });

    float v = 0.f;
    for (auto _ : state) {
        v += 1.f;
        benchmark::DoNotOptimize(v);
        for (const auto& f : functions)
            f(v);
    }
    for (Accumulator& a : listeners)
        benchmark::DoNotOptimize(a.sum);
    state.SetItemsProcessed(state.iterations() * n);
}

// Attribution only: std::function holding the runtime member pointer, the same indirection
// Value pays for AddChangeListener(this, &F).
void BM_StdFunctionMemberPointerLoop(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<Accumulator> listeners(static_cast<std::size_t>(n));
    std::vector<std::function<void(const float&)>> functions;
    for (Accumulator& a : listeners)
        functions.emplace_back(std::bind_front(&Accumulator::OnChanged, &a));

    float v = 0.f;
    for (auto _ : state) {
        v += 1.f;
        benchmark::DoNotOptimize(v);
        for (const auto& f : functions)
            f(v);
    }
    for (Accumulator& a : listeners)
        benchmark::DoNotOptimize(a.sum);
    state.SetItemsProcessed(state.iterations() * n);
}

// Controls for the machine, not for the code: a dependent multiply chain (64 multiplies), whose
// time is the clock alone, and the listener bodies of the loops above without any dispatch.
void BM_AluControl(benchmark::State& state)
{
    uint64_t x = 1;
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i)
            x = x * 6364136223846793005ull + 1442695040888963407ull;
        benchmark::DoNotOptimize(x);
    }
}

void BM_LoadStoreControl(benchmark::State& state)
{
    std::vector<Accumulator> listeners(8);
    float v = 0.f;
    for (auto _ : state) {
        v += 1.f;
        benchmark::DoNotOptimize(v);
        for (Accumulator& a : listeners) {
            benchmark::DoNotOptimize(&a);
            a.OnChanged(v);
        }
    }
    benchmark::DoNotOptimize(listeners[0].sum);
}

} // namespace

BENCHMARK(BM_ValueSet)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_ValueSetBound)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StdFunctionMemberPointerLoop)->Arg(8);
BENCHMARK(BM_AluControl);
BENCHMARK(BM_LoadStoreControl);

BENCHMARK_MAIN();
