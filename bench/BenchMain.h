#pragma once
// The benchmarks' entry point: every type of the game registered, then Google Benchmark's own
// main. Use HH_BENCHMARK_MAIN(); in place of BENCHMARK_MAIN();.
#include "shell/Registration.h"

#include <benchmark/benchmark.h>

#define HH_BENCHMARK_MAIN()                                                                          \
    int main(int argc, char** argv)                                                                  \
    {                                                                                                \
        Shell::RegisterShellTypes();                                                                 \
        ::benchmark::Initialize(&argc, argv);                                                        \
        if (::benchmark::ReportUnrecognizedArguments(argc, argv))                                    \
            return 1;                                                                                \
        ::benchmark::RunSpecifiedBenchmarks();                                                       \
        ::benchmark::Shutdown();                                                                     \
        return 0;                                                                                    \
    }                                                                                                \
    static_assert(true, "")
