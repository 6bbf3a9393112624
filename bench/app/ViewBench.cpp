// The map view under a real X server with software OpenGL: repaints of
// generated maps at the default zoom and fully zoomed out, the first paint
// (every visible node image rendered) and a steady repaint (textures cached),
// one pick, panning across a whole large map in view-sized jumps and smoothly
// as a user drags (frames per second), one keystroke of the find bar,
// showing a whole large map, and importing a large FreeMind map or opening a
// large .vrb file until its first paint is on screen. Peak resident memory comes from
// getrusage and covers the whole process so far: run one benchmark per process
// (--benchmark_filter) for figures of that benchmark alone.
#include "support/BenchmarkRun.h"
#include "support/FreemindMapWriter.h"
#include "support/MapGenerator.h"

#include "drivers/OpenGLPainter.h"
#include "files/XmlWriteVisitor.h"
#include "io/MapFormats.h"
#include "model/Document.h"
#include "model/Node.h"
#include "style/Preferences.h"
#include "view/GLWidget.h"
#include "view/MapSearch.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"
#include "window/StartUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWindow>

#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

using namespace Quenmar::Savric;

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kDefaultZoom = 50;
constexpr int kFarthestZoom = 0;

double PeakResidentMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// The view, with its paint callable directly: one repaint of the map into the
// view's framebuffer, without waiting for the window system's next frame.
class BenchView : public GLWidget {
public:
    using GLWidget::GLWidget;
    void PaintNow()
    {
        makeCurrent();
        paintGL();
        glFinish(); // the software renderer works on threads of its own
        doneCurrent();
    }
};

// One shown view, shared by every benchmark; maps are rebuilt only when a
// benchmark asks for another size.
class Stage {
public:
    Stage() : template_(&preferences_), view_(nullptr, &preferences_, &template_)
    {
        view_.resize(kWidth, kHeight);
        view_.show();
        while (!view_.isValid() || !view_.windowHandle()->isExposed())
            QApplication::processEvents();
        Repaint();
    }

    BenchView& View() { return view_; }
    Model& Map() { return *view_.document(); }

    void UseMap(std::size_t nNodes)
    {
        if (nNodes == nNodes_)
            return;
        Map().Clear();
        nNodes_ = Bench::GenerateMap(*Map().GetDocument(), nNodes, 17);
        Map().UpdateLayout();
        Map().SetActiveNode(Map().Root());
        Centre();
    }
    std::size_t Nodes() const { return nNodes_; }
    void Forget() { nNodes_ = 0; }

    void Repaint() { view_.PaintNow(); }
    void DropTextures()
    {
        view_.makeCurrent();
        view_.openGLPainter()->Cache().Clear();
        view_.doneCurrent();
    }
    // Pans the camera by map units the way a user does, dragging with Control.
    void Pan(double fDx, double fDy)
    {
        const float fScale = view_.eye().z / 1500.0f;
        const QPointF start(kWidth / 2.0, kHeight / 2.0);
        const QPointF end(start.x() - fDx / fScale, start.y() + fDy / fScale);
        QMouseEvent press(QEvent::MouseButtonPress, start, view_.mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                          Qt::ControlModifier);
        QApplication::sendEvent(&view_, &press);
        QMouseEvent move(QEvent::MouseMove, end, view_.mapToGlobal(end), Qt::NoButton, Qt::LeftButton,
                         Qt::ControlModifier);
        QApplication::sendEvent(&view_, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, end, view_.mapToGlobal(end), Qt::LeftButton, Qt::NoButton,
                            Qt::ControlModifier);
        QApplication::sendEvent(&view_, &release);
    }
    // The camera back over the root's corner.
    void Centre() { Pan(-view_.eye().x, -view_.eye().y); }

private:
    VorbelPreferences preferences_;
    DefaultTemplate template_;
    BenchView view_;
    std::size_t nNodes_ = 0;
};

Stage* pStage = nullptr;

void Report(benchmark::State& state)
{
    state.counters["nodes"] = double(pStage->Nodes());
    state.counters["textures"] = double(pStage->View().openGLPainter()->Cache().Count());
    state.counters["texture_MiB"] = pStage->View().openGLPainter()->Cache().BytesUsed() / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = PeakResidentMiB();
}

// Args: node count, zoom step.
void FirstPaint(benchmark::State& state)
{
    pStage->UseMap(std::size_t(state.range(0)));
    pStage->View().zoom(int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        pStage->DropTextures();
        state.ResumeTiming();
        pStage->Repaint();
    }
    Report(state);
}

void SteadyRepaint(benchmark::State& state)
{
    pStage->UseMap(std::size_t(state.range(0)));
    pStage->View().zoom(int(state.range(1)));
    pStage->Repaint();
    for (auto _ : state)
        pStage->Repaint();
    Report(state);
}

void Pick(benchmark::State& state)
{
    pStage->UseMap(std::size_t(state.range(0)));
    pStage->View().zoom(kDefaultZoom);
    pStage->Repaint();
    // Inside the root, which lies right of and above the view centre.
    const QPoint pos(kWidth / 2 + 20, kHeight / 2 - 20);
    for (auto _ : state)
        benchmark::DoNotOptimize(pStage->Map().GlyphAt(pos.x(), pos.y(), pStage->View().openGLPainter()));
    if (!pStage->Map().GlyphAt(pos.x(), pos.y(), pStage->View().openGLPainter()))
        state.SkipWithError("the pick found nothing");
    Report(state);
}

// Sweeps the camera over the whole map at the farthest zoom, one view at a
// time, column by column.
void PanAcrossMap(benchmark::State& state)
{
    pStage->UseMap(std::size_t(state.range(0)));
    pStage->View().zoom(kFarthestZoom);
    int x = 0, y = 0, w = 0, h = 0;
    pStage->Map().MapBounds(x, y, w, h);
    const double fViewHeight = 2 * std::tan(22.5 * M_PI / 180.0) * pStage->View().eye().z;
    const double fViewWidth = fViewHeight * kWidth / kHeight;
    int nFrames = 0;
    for (auto _ : state) {
        nFrames = 0;
        for (double fX = x + fViewWidth / 2; fX < x + w + fViewWidth / 2; fX += fViewWidth)
            for (double fY = y + fViewHeight / 2; fY < y + h + fViewHeight / 2; fY += fViewHeight) {
                pStage->Pan(fX - pStage->View().eye().x, fY - pStage->View().eye().y);
                pStage->Repaint();
                ++nFrames;
            }
    }
    state.counters["frames"] = nFrames;
    state.counters["fps"] = benchmark::Counter(nFrames, benchmark::Counter::kIsRate);
    state.counters["map_width"] = w;
    state.counters["map_height"] = h;
    pStage->Centre();
    Report(state);
}

// Drags the map the way a user pans, a tenth of the view each frame, down
// and back up again, and counts frames per second. Args: node count, zoom
// step, or kWholeMap for the whole map shown as after opening it.
constexpr int kWholeMap = -1;
constexpr int kPanFrames = 120;

void PanSmoothly(benchmark::State& state)
{
    pStage->UseMap(std::size_t(state.range(0)));
    if (state.range(1) == kWholeMap)
        pStage->View().showMap();
    else
        pStage->View().zoom(int(state.range(1)));
    pStage->Repaint();
    const double fStep = 2 * std::tan(22.5 * M_PI / 180.0) * pStage->View().eye().z / 10.0;
    double fSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (int nFrame = 0; nFrame < kPanFrames; ++nFrame) {
            pStage->Pan(0.0, nFrame < kPanFrames / 2 ? -fStep : fStep);
            pStage->Repaint();
        }
        fSeconds = timer.nsecsElapsed() / 1e9;
    }
    state.counters["fps"] = kPanFrames / fSeconds;
    state.counters["distance"] = pStage->View().eye().z;
    pStage->View().zoom(kDefaultZoom);
    pStage->Centre();
    Report(state);
}

// One keystroke of the find bar on the map: the search of the index for the
// text typed so far, selecting the first hit and the frame that shows it.
// The index is read once, when the bar opens (index_ms).
void FindKeystroke(benchmark::State& state)
{
    pStage->UseMap(std::size_t(state.range(0)));
    QElapsedTimer timer;
    timer.start();
    MapSearch search;
    search.Index(pStage->Map().Root(), MapSearch::Options{});
    state.counters["index_ms"] = timer.nsecsElapsed() / 1e6;
    const QString texts[] = {QStringLiteral("b"), QStringLiteral("bu"), QStringLiteral("budget r"),
                             QStringLiteral("budget ri")};
    std::size_t nText = 0;
    std::size_t nHits = 0;
    double fSearchMs = 0;
    for (auto _ : state) {
        timer.restart();
        const std::vector<Node*> hits = search.Find(texts[nText++ % std::size(texts)]);
        fSearchMs = std::max(fSearchMs, timer.nsecsElapsed() / 1e6);
        nHits = hits.size();
        if (!hits.empty())
            pStage->Map().SetSelectedNodes({hits.front()});
        pStage->View().ensureVisible(pStage->Map().ActiveNode());
        pStage->Repaint();
    }
    state.counters["hits"] = double(nHits);
    state.counters["slowest_search_ms"] = fSearchMs;
    pStage->Map().SetActiveNode(pStage->Map().Root());
    Report(state);
}

// Showing the whole map, as after opening it, and the frame after it.
void FitAndFrame(benchmark::State& state)
{
    pStage->UseMap(std::size_t(state.range(0)));
    pStage->Repaint();
    double fShowMs = 0;
    double fFrameMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pStage->View().zoom(kDefaultZoom);
        pStage->Centre();
        pStage->Repaint();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        pStage->View().showMap();
        fShowMs = timer.nsecsElapsed() / 1e6;
        pStage->Repaint();
        fFrameMs = timer.nsecsElapsed() / 1e6 - fShowMs;
    }
    state.counters["show_ms"] = fShowMs;
    state.counters["frame_ms"] = fFrameMs;
    state.counters["distance"] = pStage->View().eye().z;
    pStage->View().zoom(kDefaultZoom);
    pStage->Centre();
    Report(state);
}

constexpr const char* kWriteFreeMind = "--write-freemind";

// The child process behind ImportToFirstPaint: writes a FreeMind map of
// nNodes nodes as heavy as real ones, so that making it does not count in the
// importing process's memory.
int WriteFreeMind(const char* pszFile, std::size_t nNodes)
{
    std::ofstream out(pszFile, std::ios::binary | std::ios::trunc);
    return Bench::WriteFreemindMap(out, nNodes, 17) && out.flush() ? 0 : 1;
}

// Times reading a map file that a child process writes (with the option
// pszWrite, so that making it does not count in this process's memory) until
// its first paint is on screen, the way the window reads it. The reading's
// wall and main-thread processor time go to the counters "<what>_ms" and
// "<what>_main_cpu_ms". Run each size in a process of its own for its peak
// memory.
void ReadToFirstPaint(benchmark::State& state, const char* pszWrite, const QString& strName, const std::string& strWhat,
                      const std::function<bool(const QString&)>& read)
{
    QTemporaryDir dir;
    const QString strFile = dir.filePath(strName);
    const int nResult = QProcess::execute(QCoreApplication::applicationFilePath(),
                                          {pszWrite, strFile, QString::number(state.range(0))});
    if (nResult != 0) {
        state.SkipWithError("writing the file to read failed");
        return;
    }
    pStage->View().zoom(kDefaultZoom);
    double fReadMs = 0;
    double fReadCpuMs = 0;
    double fPaintMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const double fCpuBefore = Bench::CpuMs(CLOCK_THREAD_CPUTIME_ID);
        if (!read(strFile))
            state.SkipWithError("reading failed");
        fReadCpuMs = Bench::CpuMs(CLOCK_THREAD_CPUTIME_ID) - fCpuBefore;
        fReadMs = timer.nsecsElapsed() / 1e6;
        pStage->View().ensureVisible(pStage->Map().Root());
        pStage->Repaint();
        fPaintMs = timer.nsecsElapsed() / 1e6 - fReadMs;
    }
    state.counters[strWhat + "_ms"] = fReadMs;
    state.counters[strWhat + "_main_cpu_ms"] = fReadCpuMs;
    state.counters["first_paint_ms"] = fPaintMs;
    pStage->Forget(); // the map read is not the generated one
    state.counters["file_MiB"] = QFileInfo(strFile).size() / (1024.0 * 1024.0);
    Report(state);
}

// Importing a FreeMind map as heavy as real ones.
void ImportToFirstPaint(benchmark::State& state)
{
    ReadToFirstPaint(state, kWriteFreeMind, QStringLiteral("map.mm"), "import", [](const QString& strFile) {
        return pStage->Map().Import(*MapFormats::Standard().ById(QStringLiteral("freemind")), strFile);
    });
}

constexpr const char* kWriteVrb = "--write-vrb";

// The child process behind OpenToFirstPaint: saves the generated map of
// nNodes nodes with a format on every node as a .vrb file.
int WriteVrb(const char* pszFile, std::size_t nNodes)
{
    Bench::BenchDocument document;
    Bench::GenerateMap(document.Get(), nNodes, 17);
    Bench::FormatEveryNode(document.Get());
    QSaveFile file(QString::fromLocal8Bit(pszFile));
    XmlWriteVisitor writer;
    return file.open(QIODevice::WriteOnly) && writer.Write(file, &document.Get()) && file.commit() ? 0 : 1;
}

// Opening a .vrb file: its texts are shaped in the fonts the file gives.
void OpenToFirstPaint(benchmark::State& state)
{
    ReadToFirstPaint(state, kWriteVrb, QStringLiteral("map.vrb"), "open",
                     [](const QString& strFile) { return pStage->Map().Open(strFile); });
}

void Sizes(benchmark::internal::Benchmark* pBenchmark)
{
    for (int nNodes : {1000, 10000, 100000})
        for (int nZoom : {kDefaultZoom, kFarthestZoom})
            pBenchmark->Args({nNodes, nZoom});
}

} // namespace

BENCHMARK(FirstPaint)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SteadyRepaint)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Pick)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PanAcrossMap)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PanSmoothly)
    ->Args({100000, kWholeMap})
    ->Args({100000, kFarthestZoom})
    ->Args({100000, kDefaultZoom})
    ->Args({1000000, kWholeMap})
    ->Args({1000000, kDefaultZoom})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(FindKeystroke)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FitAndFrame)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ImportToFirstPaint)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenToFirstPaint)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kWriteFreeMind) == 0)
        return WriteFreeMind(argv[2], std::strtoul(argv[3], nullptr, 10));
    if (argc == 4 && std::strcmp(argv[1], kWriteVrb) == 0)
        return WriteVrb(argv[2], std::strtoul(argv[3], nullptr, 10));
    // The surfaces the program itself asks for: the window around the view
    // is neither multisampled nor stencilled.
    SetDefaultSurfaceFormat();
    QApplication application(argc, argv);
    if (!Bench::ReadBenchmarkArguments(argc, argv))
        return 1;
    Stage stage;
    pStage = &stage;
    Bench::RunBenchmarks();
    pStage = nullptr;
    return 0;
}
