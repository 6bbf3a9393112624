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

} // namespace Quenmar::Savric::Bench
