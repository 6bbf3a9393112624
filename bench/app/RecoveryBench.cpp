// The recovery copy of a generated map: the snapshot taken on the GUI thread,
// which is all the window waits for (target for 100,000 nodes: under 10 ms;
// also taken of 1,000,000, to show it grows linearly),
// and, on the writer's thread, the snapshot's parts joined and the file made
// from it.

#include "files/MapSnapshot.h"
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
    MapSnapshot snapshot;
    for (auto _ : state) {
        snapshot.Retake(document.Get());
        benchmark::DoNotOptimize(snapshot.nodes.data());
    }
    snapshot.Join();
    state.counters["nodes"] = static_cast<double>(nNodes);
    state.counters["text_MB"] = static_cast<double>(snapshot.strText.size() * sizeof(char16_t)) / (1024.0 * 1024.0);
}

// The first copy of a map: the snapshot's room is new, or (prepared) made
// on the writer's thread before.
void RecoveryFirstSnapshot(benchmark::State& state)
{
    BenchDocument document;
    GenerateMap(document.Get(), static_cast<std::size_t>(state.range(0)), 1);
    const bool bPrepared = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        MapSnapshot snapshot;
        if (bPrepared)
            snapshot.MakeRoom(MapSnapshot::NodesAbout(document.Get()));
        state.ResumeTiming();
        snapshot.Retake(document.Get());
        benchmark::DoNotOptimize(snapshot.nodes.data());
        state.PauseTiming();
        snapshot = MapSnapshot();
        state.ResumeTiming();
    }
}

// The writer thread's first step: a snapshot of a large map, read in parts
// on several threads, put together.
void RecoveryJoin(benchmark::State& state)
{
    BenchDocument document;
    GenerateMap(document.Get(), static_cast<std::size_t>(state.range(0)), 1);
    MapSnapshot snapshot;
    for (auto _ : state) {
        state.PauseTiming();
        snapshot.Retake(document.Get());
        state.ResumeTiming();
        snapshot.Join();
        benchmark::DoNotOptimize(snapshot.nodes.data());
    }
}

// The writer thread's part: the bytes of the copy made from a snapshot.
void RecoveryFileFromSnapshot(benchmark::State& state)
{
    BenchDocument document;
    GenerateMap(document.Get(), static_cast<std::size_t>(state.range(0)), 1);
    const MapSnapshot snapshot = MapSnapshot::Take(document.Get());
    std::size_t nBytes = 0;
    for (auto _ : state) {
        const QByteArray bytes = XmlWriteVisitor::ToBytes(snapshot);
        nBytes = static_cast<std::size_t>(bytes.size());
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["copy_MB"] = static_cast<double>(nBytes) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(RecoverySnapshot)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecoveryFirstSnapshot)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"nodes", "prepared"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RecoveryJoin)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(RecoveryFileFromSnapshot)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
