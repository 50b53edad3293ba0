// The settings store: one step of a slider drag (a value changed in memory) against the write
// that happens when the panel closes (an atomic replace with fsync).
#include "platform/settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using Platform::SettingsStore;

std::filesystem::path BenchDir()
{
    const auto dir = std::filesystem::temp_directory_path() / ("hh-bench-settings-" + std::to_string(::getpid()));
    SettingsStore::Open(dir);
    // A store the size of a player's: sensitivities, volumes, flags and the key bindings.
    SettingsStore::SetString("inputMap", std::string(2000, 'k'));
    for (int i = 0; i < 20; ++i)
        SettingsStore::SetFloat("setting" + std::to_string(i), static_cast<float>(i));
    SettingsStore::Save();
    return dir;
}

void BM_SettingsSliderStep(benchmark::State& state)
{
    const auto dir = BenchDir();
    float v = 0.5f;
    for (auto _ : state) {
        v = v > 9.f ? 0.5f : v + 0.01f;
        benchmark::DoNotOptimize(SettingsStore::SetFloat("senX", v));
    }
    SettingsStore::Save();
    std::filesystem::remove_all(dir);
}

void BM_SettingsSave(benchmark::State& state)
{
    const auto dir = BenchDir();
    float v = 0.5f;
    for (auto _ : state) {
        v += 0.01f;
        SettingsStore::SetFloat("senX", v);
        benchmark::DoNotOptimize(SettingsStore::Save());
    }
    std::filesystem::remove_all(dir);
}

} // namespace

BENCHMARK(BM_SettingsSliderStep);
BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
