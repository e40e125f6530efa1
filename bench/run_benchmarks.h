#pragma once

#include <benchmark/benchmark.h>

// The body of BENCHMARK_MAIN(), for mains that first create their Qt
// application object (and register benchmarks made at run time).
inline int runBenchmarks(int &argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
