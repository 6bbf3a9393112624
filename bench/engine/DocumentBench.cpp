// Editing through the document's commands: creating nodes with the full
// layout after each, undoing and redoing them, and pasting indented text.
#include "support/MapGenerator.h"

#include "model/Node.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using Quenmar::Savric::Document;
using Quenmar::Savric::Node;
using Quenmar::Savric::WString;
using Quenmar::Savric::Bench::BenchDocument;
using Quenmar::Savric::Bench::GenerateMap;

constexpr unsigned kSeed = 2024;
constexpr int kCreates = 10000;

std::vector<Node*> MapNodes(Document& document)
{
    std::vector<Node*> vNodes{document.Root()};
    for (std::size_t i = 0; i < vNodes.size(); ++i)
        for (Node* pChild : vNodes[i]->Children())
            vNodes.push_back(pChild);
    return vNodes;
}

// One user edit as the controller runs it: a child or a sibling of some node
// of the map, made active, then the whole map laid out.
void CreateAndLayOut(Document& document, const std::vector<Node*>& vNodes, std::size_t nStep)
{
    // Spread over the map; a multiplier coprime with any size visits all nodes.
    document.SetActiveNode(vNodes[(nStep * 7919) % vNodes.size()]);
    Node* pNew = nStep % 2 ? document.CreateNode() : document.CreateChildNode();
    document.SetActiveNode(pNew);
    document.UpdateLayout();
}

// Time per create-plus-layout on a map of the given size.
void BM_CreateNodeWithLayout(benchmark::State& state)
{
    BenchDocument document;
    const std::size_t nMade = GenerateMap(document.Get(), static_cast<std::size_t>(state.range(0)), kSeed);
    const std::vector<Node*> vNodes = MapNodes(document.Get());
    document->UpdateLayout();
    std::size_t nStep = 0;
    for (auto _ : state)
        CreateAndLayOut(document.Get(), vNodes, nStep++);
    state.counters["map nodes"] = static_cast<double>(nMade);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CreateNodeWithLayout)->Arg(1000)->Arg(10000)->Iterations(kCreates)->Unit(benchmark::kMillisecond);
// Each full layout of this map takes tens of milliseconds; a thousand creates
// give a steady figure within half a minute.
BENCHMARK(BM_CreateNodeWithLayout)->Arg(100000)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The command alone (make the node, place it, arrange its parent), without
// the full layout that follows it.
void BM_CreateNode(benchmark::State& state)
{
    BenchDocument document;
    GenerateMap(document.Get(), static_cast<std::size_t>(state.range(0)), kSeed);
    const std::vector<Node*> vNodes = MapNodes(document.Get());
    document->UpdateLayout();
    std::size_t nStep = 0;
    for (auto _ : state) {
        document->SetActiveNode(vNodes[(nStep * 7919) % vNodes.size()]);
        benchmark::DoNotOptimize(nStep++ % 2 ? document->CreateNode() : document->CreateChildNode());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CreateNode)->Arg(1000)->Arg(100000)->Iterations(kCreates)->Unit(benchmark::kMicrosecond);

// Undoing and then redoing 10,000 creates, each with the full layout the
// controller runs after it; figures per command.
void BM_UndoRedoCreates(benchmark::State& state)
{
    std::unique_ptr<BenchDocument> pDocument;
    for (auto _ : state) {
        state.PauseTiming();
        pDocument = std::make_unique<BenchDocument>();
        Document& document = pDocument->Get();
        GenerateMap(document, static_cast<std::size_t>(state.range(0)), kSeed);
        const std::vector<Node*> vNodes = MapNodes(document);
        for (int i = 0; i < kCreates; ++i) {
            document.SetActiveNode(vNodes[(static_cast<std::size_t>(i) * 7919) % vNodes.size()]);
            i % 2 ? document.CreateNode() : document.CreateChildNode();
        }
        document.UpdateLayout();
        state.ResumeTiming();
        while (document.CanUndo()) {
            document.SetActiveNode(document.Undo());
            document.UpdateLayout();
        }
        while (document.CanRedo()) {
            document.SetActiveNode(document.Redo());
            document.UpdateLayout();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 2 * kCreates);
}
BENCHMARK(BM_UndoRedoCreates)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The text a copy of a 100,000-node map puts on the clipboard.
const WString& CopiedMapText()
{
    static const WString strText = [] {
        BenchDocument document;
        GenerateMap(document.Get(), 100000, kSeed);
        WString strCopied;
        document->Root()->CollectText(strCopied, true, 0);
        return strCopied;
    }();
    return strText;
}

// 100,000 lines under one node: the worst case for sibling lists.
const WString& FlatText()
{
    static const WString strText = [] {
        WString strLines;
        for (int i = 0; i < 100000; ++i)
            strLines += u"a pasted line\r\n";
        return strLines;
    }();
    return strText;
}

void ImportInto(benchmark::State& state, const WString& strText)
{
    std::size_t nLines = 1;
    for (char16_t c : strText)
        nLines += c == u'\n' ? 1 : 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pDocument = std::make_unique<BenchDocument>();
        Node* pRoot = (*pDocument)->Root();
        state.ResumeTiming();
        benchmark::DoNotOptimize((*pDocument)->ImportText(pRoot, strText));
        state.PauseTiming();
        pDocument.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(nLines);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nLines));
}

void BM_ImportIndentedText(benchmark::State& state)
{
    ImportInto(state, CopiedMapText());
}
BENCHMARK(BM_ImportIndentedText)->Unit(benchmark::kMillisecond);

void BM_ImportFlatText(benchmark::State& state)
{
    ImportInto(state, FlatText());
}
BENCHMARK(BM_ImportFlatText)->Unit(benchmark::kMillisecond);

} // namespace
