// Resident memory of the editor's own window under a real X server: with the
// empty map it starts with, over 25 opens of a generated 100,000-node map,
// and over rounds of 500 inserts and 505 undos on that map. Each round is
// followed by a paint, so node textures count too. Figures are the process's
// resident set (VmRSS) after the first and the last round, and the heap in use
// then (the program's and the GL driver's allocations): a resident set that
// grows while the heap in use stays is memory the heap holds free; run one
// benchmark per process (--benchmark_filter) for figures of that benchmark alone.
#include "support/MapGenerator.h"

#include "style/Preferences.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"
#include "window/StartUp.h"
#include "window/Vorbel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

double ResidentMiB()
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine))
        if (strLine.rfind("VmRSS:", 0) == 0)
            return std::stod(strLine.substr(6)) / 1024.0;
    return 0.0;
}

// Lets the window system and the view settle: pending events, then a paint.
// The window gives freed memory back a little after the frame that follows a
// new map, so the wait covers that too.
void Settle(Vorbel& window)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 600)
        QApplication::processEvents();
    window.view()->repaint();
    QApplication::processEvents();
}

std::unique_ptr<Vorbel> ShownWindow()
{
    auto pWindow = std::make_unique<Vorbel>();
    pWindow->show();
    while (!pWindow->view()->isValid() || !pWindow->windowHandle()->isExposed())
        QApplication::processEvents();
    Settle(*pWindow);
    return pWindow;
}

// A saved generated map of the given size, made once per process.
QString SavedMap(std::size_t nNodes)
{
    static QTemporaryDir dir;
    const QString qstrFile = dir.filePath(QStringLiteral("map-%1.vrb").arg(nNodes));
    if (QFileInfo::exists(qstrFile))
        return qstrFile;
    Quenmar::Savric::VorbelPreferences preferences;
    DefaultTemplate defaultTemplate(&preferences);
    Model model(&preferences, &defaultTemplate);
    model.Clear();
    Quenmar::Savric::Bench::GenerateMap(*model.GetDocument(), nNodes, 17);
    model.UpdateLayout();
    if (!model.Save(qstrFile))
        return QString();
    return qstrFile;
}

void EmptyMapResident(benchmark::State& state)
{
    double fResident = 0.0;
    for (auto _ : state) {
        const std::unique_ptr<Vorbel> pWindow = ShownWindow();
        fResident = ResidentMiB();
    }
    state.counters["resident_MiB"] = fResident;
}

struct RoundFigures {
    double fResident = 0.0;
    double fHeap = 0.0;
};

RoundFigures Measure()
{
    return {ResidentMiB(), static_cast<double>(Quenmar::Savric::Bench::HeapInUse()) / (1024.0 * 1024.0)};
}

void ReportRounds(benchmark::State& state, const RoundFigures& first, const RoundFigures& last)
{
    state.counters["first_round_MiB"] = first.fResident;
    state.counters["last_round_MiB"] = last.fResident;
    state.counters["growth_percent"] =
        first.fResident > 0.0 ? 100.0 * (last.fResident - first.fResident) / first.fResident : 0.0;
    state.counters["first_heap_MiB"] = first.fHeap;
    state.counters["last_heap_MiB"] = last.fHeap;
}

void OpenCycles(benchmark::State& state)
{
    const QString qstrFile = SavedMap(static_cast<std::size_t>(state.range(0)));
    if (qstrFile.isEmpty()) {
        state.SkipWithError("the map could not be saved");
        return;
    }
    const std::unique_ptr<Vorbel> pWindow = ShownWindow();
    RoundFigures first, last;
    for (auto _ : state) {
        for (int nRound = 0; nRound < 25; ++nRound) {
            if (!pWindow->load(qstrFile)) {
                state.SkipWithError("the map did not open");
                return;
            }
            Settle(*pWindow);
            (nRound == 0 ? first : last) = Measure();
        }
    }
    ReportRounds(state, first, last);
}

void InsertUndoCycles(benchmark::State& state)
{
    const QString qstrFile = SavedMap(static_cast<std::size_t>(state.range(0)));
    const std::unique_ptr<Vorbel> pWindow = ShownWindow();
    if (qstrFile.isEmpty() || !pWindow->load(qstrFile)) {
        state.SkipWithError("the map did not open");
        return;
    }
    Model& map = *pWindow->view()->document();
    RoundFigures first, last;
    for (auto _ : state) {
        for (int nRound = 0; nRound < 10; ++nRound) {
            map.SetActiveNode(map.Root());
            for (int i = 0; i < 500; ++i)
                map.CreateChildNode();
            Settle(*pWindow);
            for (int i = 0; i < 505; ++i)
                map.Undo();
            Settle(*pWindow);
            (nRound == 0 ? first : last) = Measure();
        }
    }
    ReportRounds(state, first, last);
}

} // namespace

BENCHMARK(EmptyMapResident)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenCycles)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(InsertUndoCycles)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // The window reads and writes settings, recent files and recovery copies:
    // they go to a folder of this run, not the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    SetDefaultSurfaceFormat();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
