// Copying, pasting and deleting many nodes at once, on generated maps of
// growing size: each step should cost in proportion to the nodes it takes,
// so the figures divided by those counts should stay flat. Runs with any Qt
// platform (offscreen will do).
#include "support/BenchmarkRun.h"
#include "support/MapGenerator.h"

#include "model/Document.h"
#include "model/Node.h"
#include "model/TreeWalk.h"
#include "style/Preferences.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Quenmar::Savric;

namespace {

// A model with what it needs.
struct MapModel {
    VorbelPreferences preferences;
    DefaultTemplate theTemplate{&preferences};
    Model model{&preferences, &theTemplate};
};

// A laid-out generated map of that many nodes.
struct GeneratedMap : MapModel {
    explicit GeneratedMap(std::size_t nNodes)
    {
        Bench::GenerateMap(*model.GetDocument(), nNodes, 17);
        model.UpdateLayout();
    }
};

std::size_t CountNodes(const Node* pNode)
{
    std::size_t n = 0;
    WalkTree(const_cast<Node*>(pNode), [&n](Node*, int) {
        ++n;
        return WalkStep::Descend;
    });
    return n;
}

// Each iteration copies the copied node's subtree, pastes it under the
// target, undoes and redoes the paste, undoes it again and adds a child
// (which drops the undone paste) and takes that back; the counters give each
// step's milliseconds.
void CopyPaste(benchmark::State& state, Model& model, Node* pCopied, Node* pTarget)
{
    double fCopy = 0, fPaste = 0, fUndo = 0, fRedo = 0, fDrop = 0;
    QElapsedTimer timer;
    const auto step = [&timer](double& fMs, auto&& run) {
        timer.start();
        if (!run())
            return false;
        fMs += timer.nsecsElapsed() / 1e6;
        return true;
    };
    for (auto _ : state) {
        model.SetActiveNode(pCopied);
        model.SetSelectedNodes({pCopied});
        model.SetActiveNode(pCopied);
        const bool bDone = step(fCopy, [&] { return model.Copy(); }) && (model.SetActiveNode(pTarget), true) &&
                           step(fPaste, [&] { return model.Paste(false); }) &&
                           step(fUndo, [&] { return model.Undo(); }) && step(fRedo, [&] { return model.Redo(); }) &&
                           model.Undo() && step(fDrop, [&] { return model.CreateChildNode(); }) && model.Undo();
        if (!bDone) {
            state.SkipWithError("a step failed");
            break;
        }
    }
    const double fRuns = double(state.iterations());
    state.counters["copied_nodes"] = double(CountNodes(pCopied));
    state.counters["copy_ms"] = fCopy / fRuns;
    state.counters["paste_ms"] = fPaste / fRuns;
    state.counters["undo_ms"] = fUndo / fRuns;
    state.counters["redo_ms"] = fRedo / fRuns;
    state.counters["drop_ms"] = fDrop / fRuns;
}

// Arg: the map's node count. The root's first branch, pasted under its
// second child.
void BM_CopyPasteBranch(benchmark::State& state)
{
    GeneratedMap map(std::size_t(state.range(0)));
    CopyPaste(state, map.model, map.model.Root()->Children()[0], map.model.Root()->Children()[1]);
}
BENCHMARK(BM_CopyPasteBranch)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: the map's node count. The whole map, pasted under the root's first
// child; open_ms is opening the map saved, which a paste of it should not
// exceed.
void BM_CopyPasteMap(benchmark::State& state)
{
    GeneratedMap map(std::size_t(state.range(0)));
    QTemporaryDir dir;
    const QString qstrFile = dir.filePath(QStringLiteral("map.vrb"));
    if (!map.model.Save(qstrFile)) {
        state.SkipWithError("saving the map failed");
        return;
    }
    CopyPaste(state, map.model, map.model.Root(), map.model.Root()->Children()[0]);
    MapModel opened;
    QElapsedTimer timer;
    timer.start();
    if (!opened.model.Open(qstrFile))
        state.SkipWithError("opening the map failed");
    state.counters["open_ms"] = timer.nsecsElapsed() / 1e6;
}
BENCHMARK(BM_CopyPasteMap)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arg: the map's node count. A rectangle over the whole map catches every
// node; the caught nodes are copied, deleted and the delete undone.
void BM_RectangleOverTheMap(benchmark::State& state)
{
    GeneratedMap map(std::size_t(state.range(0)));
    Model& model = map.model;
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    model.MapBounds(nX, nY, nWidth, nHeight);
    double fSelect = 0, fCopy = 0, fDelete = 0, fUndo = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        Model::NodeList vCaught;
        timer.start();
        model.SelectInRect(nX, nY, nX + nWidth, nY + nHeight, vCaught);
        model.SetSelectedNodes(vCaught);
        fSelect += timer.nsecsElapsed() / 1e6;
        timer.start();
        const bool bCopied = model.Copy();
        fCopy += timer.nsecsElapsed() / 1e6;
        timer.start();
        const bool bDeleted = model.DeleteNode();
        fDelete += timer.nsecsElapsed() / 1e6;
        timer.start();
        const bool bUndone = model.Undo();
        fUndo += timer.nsecsElapsed() / 1e6;
        if (!bCopied || !bDeleted || !bUndone) {
            state.SkipWithError("a step failed");
            break;
        }
        state.counters["caught"] = double(vCaught.size());
    }
    const double fRuns = double(state.iterations());
    state.counters["select_ms"] = fSelect / fRuns;
    state.counters["copy_ms"] = fCopy / fRuns;
    state.counters["delete_ms"] = fDelete / fRuns;
    state.counters["undo_ms"] = fUndo / fRuns;
}
BENCHMARK(BM_RectangleOverTheMap)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (!Bench::ReadBenchmarkArguments(argc, argv))
        return 1;
    Bench::RunBenchmarks();
    return 0;
}
