// The recovery copy of a generated map: the snapshot taken on the GUI thread
// (the map turned into the bytes of a .vrb file), which is all the window
// waits for; the disk is written on another thread. Target for 100,000
// nodes: under 10 ms.

#include "files/XmlWriteVisitor.h"
#include "support/MapGenerator.h"

#include <benchmark/benchmark.h>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Bench;

namespace {

void RecoverySnapshot(benchmark::State& state)
{
    BenchDocument document;
    const std::size_t nNodes = GenerateMap(document.Get(), static_cast<std::size_t>(state.range(0)), 1);
    std::size_t nBytes = 0;
    for (auto _ : state) {
        const QByteArray bytes = XmlWriteVisitor::ToBytes(&document.Get());
        nBytes = static_cast<std::size_t>(bytes.size());
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["nodes"] = static_cast<double>(nNodes);
    state.counters["copy_MB"] = static_cast<double>(nBytes) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(RecoverySnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
