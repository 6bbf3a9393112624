// Saving and loading generated maps as .vrb files, every node with a format
// of its own. Targets for 100,000 nodes: load under 0.5 s, save under 0.3 s,
// with texts wrapping at the window's width as without; for 1,000,000 nodes
// load under 5 s and save under 3 s. Loading a 100,000-node map with a note,
// a link and an icon on every tenth node stays within 20 % of the same map
// without them.

#include "files/FileLoader.h"
#include "files/XmlWriteVisitor.h"
#include "model/NodeMarks.h"
#include "model/TreeWalk.h"
#include "support/MapGenerator.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Bench;

namespace {

constexpr unsigned kSeed = 1;

double PeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

void ReportFigures(benchmark::State& state, std::size_t nNodes, const QString& qstrFile)
{
    state.counters["nodes"] = static_cast<double>(nNodes);
    state.counters["file_MB"] = static_cast<double>(QFileInfo(qstrFile).size()) / (1024.0 * 1024.0);
    state.counters["peak_RSS_MB"] = PeakResidentMegabytes();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nNodes));
}

// A note, a link to a web page and an icon on every tenth node.
void MarkEveryTenthNode(Document& document)
{
    std::size_t nNode = 0;
    WalkTree(document.Root(), [&](Node* pNode, int) {
        if (nNode++ % 10 == 0) {
            pNode->SetNote(u"<p>A note with <b>some</b> words in it.</p>");
            pNode->SetMarks(NodeMarks{u"https://example.org/page", {u"priority-1"}});
        }
        return WalkStep::Descend;
    });
}

// Saves as the window does: through a temporary file that replaces the target.
bool SaveTo(const QString& qstrFile, Document& document)
{
    QSaveFile file(qstrFile);
    XmlWriteVisitor writer;
    return file.open(QIODevice::WriteOnly) && writer.Write(file, &document) && file.commit();
}

void SaveVrb(benchmark::State& state)
{
    BenchDocument document;
    const std::size_t nNodes = GenerateMap(document.Get(), static_cast<std::size_t>(state.range(0)), kSeed);
    FormatEveryNode(document.Get());
    QTemporaryDir dir;
    const QString qstrFile = dir.filePath(QStringLiteral("map.vrb"));
    for (auto _ : state) {
        if (!SaveTo(qstrFile, document.Get()))
            state.SkipWithError("saving failed");
    }
    ReportFigures(state, nNodes, qstrFile);
}

// Loads the generated map of state.range(0) nodes, wrapping at nWrap, with
// notes, links and icons or without.
void LoadGenerated(benchmark::State& state, int nWrap, bool bMarks)
{
    QTemporaryDir dir;
    const QString qstrFile = dir.filePath(QStringLiteral("map.vrb"));
    std::size_t nNodes = 0;
    {
        BenchDocument source;
        nNodes = GenerateMap(source.Get(), static_cast<std::size_t>(state.range(0)), kSeed);
        FormatEveryNode(source.Get());
        if (bMarks)
            MarkEveryTenthNode(source.Get());
        if (!SaveTo(qstrFile, source.Get())) {
            state.SkipWithError("saving the map to load failed");
            return;
        }
    }
    double dLoadedHeapMB = 0;
    for (auto _ : state) {
        // A fresh document per load, as opening a file leaves the old glyphs
        // in the factory; making and destroying it is not part of the figure.
        state.PauseTiming();
        auto pDocument = std::make_unique<BenchDocument>();
        (*pDocument)->Clear();
        (*pDocument)->ReplaceText((*pDocument)->Root(), u"Root Node");
        // The window wraps texts at 400 units; 0 measures loading without it.
        (*pDocument)->SetWrapWidth(nWrap);
        const std::size_t nHeapBefore = HeapInUse();
        state.ResumeTiming();

        QString qstrVersion;
        if (!FileLoader::Load(qstrFile, &pDocument->Get(), &qstrVersion))
            state.SkipWithError("loading failed");

        state.PauseTiming();
        dLoadedHeapMB = static_cast<double>(HeapInUse() - nHeapBefore) / (1024.0 * 1024.0);
        pDocument.reset();
        state.ResumeTiming();
    }
    state.counters["loaded_heap_MB"] = dLoadedHeapMB;
    ReportFigures(state, nNodes, qstrFile);
}

void LoadVrb(benchmark::State& state)
{
    LoadGenerated(state, static_cast<int>(state.range(1)), false);
}

// At the window's wrap width, as the window loads.
void LoadVrbMarked(benchmark::State& state)
{
    LoadGenerated(state, 400, state.range(1) != 0);
}

} // namespace

BENCHMARK(SaveVrb)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadVrb)
    ->ArgsProduct({{1000, 10000, 100000, 1000000}, {0, 400}})
    ->ArgNames({"nodes", "wrap"})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(LoadVrbMarked)->ArgsProduct({{100000}, {0, 1}})->ArgNames({"nodes", "marks"})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
