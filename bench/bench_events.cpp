// Cost of a Value<float>::Set that notifies N member-function listeners, against the plainest
// alternative: a std::vector<std::function<void(float)>> of lambdas calling the same members.
// Value keeps its snapshot rule (listeners may edit the list during dispatch); the baseline does not.
//   BM_ValueSet       listeners added as AddChangeListener(&obj, &Accumulator::OnChanged)
//   BM_ValueSetBound  listeners added as AddChangeListener<&Accumulator::OnChanged>(&obj)
#include "framework/events/Value.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK(BM_ValueSet)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_ValueSetBound)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StdFunctionLoop)->Arg(1)->Arg(8)->Arg(64);
BENCHMARK(BM_StdFunctionMemberPointerLoop)->Arg(8);

BENCHMARK_MAIN();
