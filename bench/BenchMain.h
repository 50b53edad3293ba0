#pragma once
// Included ahead of every benchmark source (bench/CMakeLists.txt): BENCHMARK_MAIN() then
// registers every type of the game before Google Benchmark's own main runs, as the game's main
// does. benchmark.h is guarded, so the source's own include of it keeps this definition.
#include "shell/Registration.h"

#include <benchmark/benchmark.h>

#undef BENCHMARK_MAIN
#define BENCHMARK_MAIN()                                                                             \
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
    int main(int, char**)
