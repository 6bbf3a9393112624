#include "support/MapGenerator.h"

#include "model/Factory.h"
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
// node (node, connectors, folder, one text element and the rows), and how
// much of that the factory's pools hold, empty slots included.
void BM_BuildMap(benchmark::State& state)
{
    const auto nNodes = static_cast<std::size_t>(state.range(0));
    std::size_t nMade = 0;
    double nBytesPerNode = 0;
    double nPoolBytesPerNode = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDocument = std::make_unique<BenchDocument>();
        const std::size_t nBefore = HeapInUse();
        state.ResumeTiming();
        nMade = GenerateMap(pDocument->Get(), nNodes, kSeed);
        state.PauseTiming();
        nBytesPerNode = static_cast<double>(HeapInUse() - nBefore) / static_cast<double>(nMade);
        nPoolBytesPerNode = static_cast<double>(pDocument->Get().Factory()->PoolBytes()) / static_cast<double>(nMade);
        pDocument.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nMade);
    state.counters["bytes_per_node"] = nBytesPerNode;
    state.counters["pool_bytes_per_node"] = nPoolBytesPerNode;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nMade));
}
BENCHMARK(BM_BuildMap)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A chain of nodes, each the only child of the one before, built through
// the document's primitives with a layout after every node as an editor
// would: the cost per node must not grow with the depth.
void BM_BuildChain(benchmark::State& state)
{
    const auto nDepth = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto pDocument = std::make_unique<BenchDocument>();
        Quenmar::Savric::Node* pNode = pDocument->Get().Root();
        pDocument->Get().UpdateLayout();
        state.ResumeTiming();
        for (int i = 1; i < nDepth; ++i) {
            pNode = pDocument->Get().NewNode(pNode);
            pDocument->Get().AppendText(pNode, u"x");
            pDocument->Get().UpdateLayout();
        }
        state.PauseTiming();
        pDocument.reset();
        state.ResumeTiming();
    }
    state.counters["levels"] = static_cast<double>(nDepth);
}
BENCHMARK(BM_BuildChain)->Arg(2000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);

// Selecting nodes of an arranged chain as the window does (the layout runs
// before each selection): the deepest node, then the root, in turn.
void BM_SelectInChain(benchmark::State& state)
{
    const auto nDepth = static_cast<int>(state.range(0));
    BenchDocument document;
    Quenmar::Savric::Document& map = document.Get();
    Quenmar::Savric::Node* pDeepest = map.Root();
    for (int i = 1; i < nDepth; ++i)
        pDeepest = map.NewNode(pDeepest);
    map.UpdateLayout();
    bool bDeepest = true;
    for (auto _ : state) {
        map.UpdateLayout();
        map.SetActiveNode(bDeepest ? pDeepest : map.Root());
        bDeepest = !bDeepest;
    }
    state.counters["levels"] = static_cast<double>(nDepth);
}
BENCHMARK(BM_SelectInChain)->Arg(10000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// One edit and the layout after it: a character added to a node four levels
// down the middle of the map (args: nodes), or to the deepest node of a chain
// (args: levels, negated), or to one of a million siblings.
void BM_LayoutAfterTyping(benchmark::State& state)
{
    BenchDocument document;
    Quenmar::Savric::Document& map = document.Get();
    Quenmar::Savric::Node* pEdited = map.Root();
    const auto nArg = state.range(0);
    if (nArg > 0) {
        GenerateMap(map, static_cast<std::size_t>(nArg), kSeed);
        for (int i = 0; i < 4 && pEdited->HasChildren(); ++i)
            pEdited = pEdited->Children()[pEdited->Children().size() / 2];
    } else {
        for (auto i = nArg; i < -1; ++i)
            pEdited = map.NewNode(pEdited);
    }
    map.UpdateLayout();
    for (auto _ : state) {
        map.AppendText(pEdited, u"x");
        map.UpdateLayout();
    }
}
BENCHMARK(BM_LayoutAfterTyping)->Arg(100000)->Arg(1000000)->Arg(-30000)->Unit(benchmark::kMillisecond);

// One edit that changes a subtree's height and the layout after it: a new
// child of a node two levels down the first branch, which moves every later
// branch on that side.
void BM_LayoutAfterInsert(benchmark::State& state)
{
    BenchDocument document;
    Quenmar::Savric::Document& map = document.Get();
    GenerateMap(map, static_cast<std::size_t>(state.range(0)), kSeed);
    Quenmar::Savric::Node* pParent = map.Root();
    for (int i = 0; i < 2 && pParent->HasChildren(); ++i)
        pParent = pParent->Children().front();
    map.UpdateLayout();
    for (auto _ : state) {
        map.NewNode(pParent);
        map.UpdateLayout();
    }
}
BENCHMARK(BM_LayoutAfterInsert)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A million children of the root: the layout after a new child of one of them.
void BM_LayoutOfWideMap(benchmark::State& state)
{
    BenchDocument document;
    Quenmar::Savric::Document& map = document.Get();
    for (std::int64_t i = 0; i < state.range(0); ++i)
        map.ReplaceText(map.NewNode(map.Root()), u"sibling");
    map.UpdateLayout();
    Quenmar::Savric::Node* pMiddle = map.Root()->Children()[map.Root()->Children().size() / 2];
    for (auto _ : state) {
        map.NewNode(pMiddle);
        map.UpdateLayout();
    }
}
BENCHMARK(BM_LayoutOfWideMap)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
