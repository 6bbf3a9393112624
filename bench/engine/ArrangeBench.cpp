#include "support/MapGenerator.h"

#include "model/Node.h"
#include "painter/Painter.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Quenmar::Savric::Bench::BenchDocument;
using Quenmar::Savric::Bench::GenerateMap;
using Quenmar::Savric::Bench::HeapInUse;

constexpr unsigned kSeed = 2024;

// The full layout the document runs after every edit and after loading: each
// root arranged with both flags, down to the leaves. Nothing has been drawn
// yet, so every node measures itself again from its rows (the worst case).
void BM_UpdateLayout(benchmark::State& state)
{
    const auto nNodes = static_cast<std::size_t>(state.range(0));
    BenchDocument document;
    const std::size_t nMade = GenerateMap(document.Get(), nNodes, kSeed);
    document->UpdateLayout();
    for (auto _ : state)
        document->UpdateLayout();
    state.counters["nodes"] = static_cast<double>(nMade);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nMade));
}
BENCHMARK(BM_UpdateLayout)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A driver that draws nothing: painting only marks the nodes measured.
class NullDriver : public Quenmar::Savric::PainterDriver {
public:
    Quenmar::Savric::Node* PickNode(int, int, Quenmar::Savric::Node*) override { return nullptr; }
    Quenmar::Savric::ISelectable* PickGlyph(int, int) override { return nullptr; }
    bool BeginGlyph(Quenmar::Savric::Glyph*) override { return false; }
};

// The layout after an edit of a map that has been drawn: only changed nodes
// measure themselves again.
void BM_UpdateLayoutPainted(benchmark::State& state)
{
    const auto nNodes = static_cast<std::size_t>(state.range(0));
    BenchDocument document;
    NullDriver driver;
    const std::size_t nMade = GenerateMap(document.Get(), nNodes, kSeed);
    document->UpdateLayout();
    document->SetDriver(&driver);
    document->Paint();
    for (auto _ : state)
        document->UpdateLayout();
    state.counters["nodes"] = static_cast<double>(nMade);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nMade));
}
BENCHMARK(BM_UpdateLayoutPainted)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Building a map through the document's primitives; the heap it takes, per
// node (node, connectors, folder, one text element and the rows).
void BM_BuildMap(benchmark::State& state)
{
    const auto nNodes = static_cast<std::size_t>(state.range(0));
    std::size_t nMade = 0;
    double nBytesPerNode = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDocument = std::make_unique<BenchDocument>();
        const std::size_t nBefore = HeapInUse();
        state.ResumeTiming();
        nMade = GenerateMap(pDocument->Get(), nNodes, kSeed);
        state.PauseTiming();
        nBytesPerNode = static_cast<double>(HeapInUse() - nBefore) / static_cast<double>(nMade);
        pDocument.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nMade);
    state.counters["bytes_per_node"] = nBytesPerNode;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nMade));
}
BENCHMARK(BM_BuildMap)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
