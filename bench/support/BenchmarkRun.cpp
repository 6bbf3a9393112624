/*
 * Wraps the benchmark library's start, run and shutdown, and reads processor clocks; the arguments
 * have to be read before the benchmarks are run.
 */
#include "BenchmarkRun.h"

#include <benchmark/benchmark.h>

namespace Quenmar::Savric::Bench {

bool ReadBenchmarkArguments(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    return !benchmark::ReportUnrecognizedArguments(argc, argv);
}

void RunBenchmarks()
{
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

double CpuMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    // For example, 2 s and 500,000,000 ns give 2000 + 500 = 2500 ms.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace Quenmar::Savric::Bench
