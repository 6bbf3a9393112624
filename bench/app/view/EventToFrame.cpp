// Event to finished frame in the main window under a real X server: a key
// event sent to the widget that has the focus, timed until the view's frame
// after it went to the window system. Cases BM_EventToFrame/<event>/<nodes>: Insert,
// Delete, typing a character, an arrow key, undo, redo, and folding or
// unfolding a branch of about 10,000 nodes, on generated maps. The edited
// node lies four levels deep, so that an edit moves most of the map; what a
// case needs before its key (a node to delete, a step to undo) is done
// outside the timing. The counters give the mean and the slowest event, the
// main thread's processor time (what the window itself spends) and the whole
// process's (with the software GL driver's threads); the rest of the wall time
// is the X server and waiting for a processor.
//
// BM_CaretBlink/<nodes>/<whole map>: the caret blinking in the root while
// it is edited, the whole map shown (1) or at the default zoom (0): the
// processor time each blinking frame costs, over a few seconds of blinking.
//
// BM_SaveInWindow/<nodes>: File > Save of a generated map in the window (the
// key until the save returned), beside saving the same map straight through
// the model as the converter does, with the processor time of each.
//
// BM_OpenWideMap/<siblings>: a FreeMind map whose root has that many
// children opened through the window, as File > Open does, until its first
// frame is on screen, then the first key (an arrow) until its frame, and
// the following keys each until its frame (untimed by the benchmark).
#include "support/BenchmarkRun.h"
#include "support/MapGenerator.h"

#include "model/Document.h"
#include "model/Node.h"
#include "model/TreeWalk.h"
#include "states/SceneState.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeySequence>
#include <QTemporaryDir>
#include <QTest>

#include <time.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

using namespace Quenmar::Savric;

namespace {

class EventWindow {
public:
    EventWindow()
    {
        // The window's settings and recovery copies stay out of the user's folders.
        qputenv("XDG_CONFIG_HOME", QDir(home_.path()).filePath("config").toLocal8Bit());
        qputenv("XDG_STATE_HOME", QDir(home_.path()).filePath("state").toLocal8Bit());
        window_ = std::make_unique<Vorbel>();
        window_->resize(1000, 750);
        window_->show();
        bActive_ = QTest::qWaitForWindowExposed(window_.get());
        window_->activateWindow();
        bActive_ = bActive_ && QTest::qWaitForWindowActive(window_.get());
        pView_ = window_->findChild<GLWidget*>();
        QObject::connect(pView_, &GLWidget::frameShown, [this] { ++nFrames_; });
        pView_->grabFramebuffer();
    }

    bool Ready() const { return bActive_ && pView_; }
    Model& Map() { return *pView_->document(); }

    void UseMap(std::size_t nNodes)
    {
        if (nNodes == nNodes_)
            return;
        Map().Clear();
        nNodes_ = Bench::GenerateMap(*Map().GetDocument(), nNodes, 17);
        Map().UpdateLayout();
    }
    std::size_t Nodes() const { return nNodes_; }

    // Opens the file as the window's Open does: the milliseconds until the
    // map is read and until its first frame is shown; false when it did
    // not open.
    bool OpenToFrame(const QString& strFile, double& fReadMs, double& fFrameMs)
    {
        const int nBefore = nFrames_;
        QElapsedTimer timer;
        timer.start();
        const bool bOpened = window_->openMap(strFile).isEmpty();
        fReadMs = timer.nsecsElapsed() / 1e6;
        while (bOpened && nFrames_ == nBefore && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        fFrameMs = timer.nsecsElapsed() / 1e6;
        nNodes_ = 0; // no longer a generated map
        return bOpened;
    }
    QString TempFile(const QString& strName) const { return QDir(home_.path()).filePath(strName); }

    // Makes the node the active one, shown, with its frame drawn.
    void Select(Node* pNode)
    {
        Map().SetActiveNode(pNode);
        GLWidget::setSceneState(SelectionSceneState::Instance(), &Map());
        pView_->ensureVisible(pNode);
        Settle();
    }

    // A node four levels down the middle of the map.
    Node* Edited()
    {
        Node* pNode = Map().Root();
        for (int i = 0; i < 4 && pNode->HasChildren(); ++i)
            pNode = pNode->Children()[pNode->Children().size() / 2];
        return pNode;
    }

    // The node whose subtree is nearest to nNodes nodes.
    Node* Branch(std::size_t nNodes)
    {
        Node* pBest = Map().Root();
        std::size_t nBestGap = static_cast<std::size_t>(-1);
        std::vector<std::size_t> vSizes;
        std::vector<Node*> vOrder;
        WalkTree(
            Map().Root(), [&](Node*, int) { return WalkStep::Descend; },
            [&](Node* pNode, int) {
                std::size_t nSize = 1;
                for (std::size_t i = 0; i < pNode->Children().size(); ++i) {
                    nSize += vSizes.back();
                    vSizes.pop_back();
                }
                vSizes.push_back(nSize);
                const std::size_t nGap = nSize > nNodes ? nSize - nNodes : nNodes - nSize;
                if (nGap < nBestGap) {
                    nBestGap = nGap;
                    pBest = pNode;
                }
            });
        return pBest;
    }

    // Sends the key to the focused widget; the time until the next frame is
    // shown, in milliseconds. The processor time for it goes to LastCpuMs()
    // (main thread) and LastProcessCpuMs().
    double KeyToFrame(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* pFocus = QApplication::focusWidget() ? QApplication::focusWidget() : pView_;
        const int nBefore = nFrames_;
        const double fCpuBefore = Bench::CpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double fProcessBefore = Bench::CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(pFocus, key, modifiers);
        while (nFrames_ == nBefore && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double fWallMs = timer.nsecsElapsed() / 1e6;
        fLastCpuMs_ = Bench::CpuMs(CLOCK_THREAD_CPUTIME_ID) - fCpuBefore;
        fLastProcessCpuMs_ = Bench::CpuMs(CLOCK_PROCESS_CPUTIME_ID) - fProcessBefore;
        return fWallMs;
    }
    double LastCpuMs() const { return fLastCpuMs_; }
    double LastProcessCpuMs() const { return fLastProcessCpuMs_; }
    // A key whose frame is not timed.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { KeyToFrame(key, modifiers); }

    // The frames swapped and the main thread's and the process's processor
    // time over the milliseconds, with no event sent.
    void Idle(int nMs, int& nFrames, double& fCpuMs, double& fProcessCpuMs)
    {
        const int nBefore = nFrames_;
        const double fCpuBefore = Bench::CpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double fProcessBefore = Bench::CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        QTest::qWait(nMs);
        nFrames = nFrames_ - nBefore;
        fCpuMs = Bench::CpuMs(CLOCK_THREAD_CPUTIME_ID) - fCpuBefore;
        fProcessCpuMs = Bench::CpuMs(CLOCK_PROCESS_CPUTIME_ID) - fProcessBefore;
    }
    GLWidget& View() { return *pView_; }
    Vorbel& Main() { return *window_; }

    // Lets a camera move run to its end and the window draw what is pending.
    void Settle()
    {
        QTest::qWait(250);
        QElapsedTimer timer;
        timer.start();
        Eye last = pView_->eye();
        do {
            last = pView_->eye();
            QTest::qWait(40);
        } while ((last.x != pView_->eye().x || last.y != pView_->eye().y || last.z != pView_->eye().z) &&
                 timer.elapsed() < 5000);
        pView_->update();
        const int nBefore = nFrames_;
        while (nFrames_ == nBefore && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    QTemporaryDir home_;
    std::unique_ptr<Vorbel> window_;
    GLWidget* pView_ = nullptr;
    bool bActive_ = false;
    int nFrames_ = 0;
    double fLastCpuMs_ = 0;
    double fLastProcessCpuMs_ = 0;
    std::size_t nNodes_ = 0;
};

// Made on first use; ended with the application, while Qt is still there.
EventWindow& Window()
{
    static EventWindow* pWindow = [] {
        auto* pNew = new EventWindow;
        qAddPostRoutine([] { delete pWindow; });
        return pNew;
    }();
    return *pWindow;
}

// One case: before() untimed, then the timed event, then after() untimed.
struct EventCase {
    std::function<void(EventWindow&)> before;
    std::function<double(EventWindow&, int)> event;
    std::function<void(EventWindow&)> after;
};

void RunCase(benchmark::State& state, const EventCase& eventCase)
{
    EventWindow& window = Window();
    if (!window.Ready()) {
        state.SkipWithError("the window did not become active");
        return;
    }
    window.UseMap(std::size_t(state.range(0)));
    window.Select(window.Edited());
    double fTotal = 0;
    double fCpuTotal = 0;
    double fProcessTotal = 0;
    double fSlowest = 0;
    int nEvent = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (eventCase.before)
            eventCase.before(window);
        state.ResumeTiming();
        const double fMs = eventCase.event(window, nEvent++);
        state.PauseTiming();
        fTotal += fMs;
        fCpuTotal += window.LastCpuMs();
        fProcessTotal += window.LastProcessCpuMs();
        fSlowest = std::max(fSlowest, fMs);
        if (eventCase.after)
            eventCase.after(window);
        state.ResumeTiming();
    }
    state.counters["nodes"] = double(window.Nodes());
    state.counters["mean_ms"] = nEvent ? fTotal / nEvent : 0;
    state.counters["slowest_ms"] = fSlowest;
    state.counters["cpu_ms"] = nEvent ? fCpuTotal / nEvent : 0;
    state.counters["process_cpu_ms"] = nEvent ? fProcessTotal / nEvent : 0;
}

const Qt::KeyboardModifiers kCommand = Qt::ControlModifier;

void Register(const char* pszEvent, EventCase eventCase)
{
    benchmark::RegisterBenchmark((std::string("BM_EventToFrame/") + pszEvent).c_str(),
                                 [eventCase](benchmark::State& state) { RunCase(state, eventCase); })
        ->Arg(100000)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond);
}

// Reselects the edited node after an edit moved the selection.
void Reselect(EventWindow& window)
{
    window.Select(window.Edited());
}

// A FreeMind map whose root has nSiblings children, written directly so
// that making it draws nothing in the window.
bool WriteWideMap(std::size_t nSiblings, const QString& strFile)
{
    std::ofstream out(strFile.toStdString(), std::ios::binary | std::ios::trunc);
    out << "<map version=\"1.0.1\">\n<node TEXT=\"Root\">\n";
    for (std::size_t i = 0; i < nSiblings; ++i)
        out << "<node TEXT=\"sibling " << i << "\"/>\n";
    out << "</node>\n</map>\n";
    return bool(out.flush());
}

// The keys after the first on the wide map, each timed to its frame: an
// arrow, a new sibling among the million typed into and left, its deletion,
// the undo of that, and a new child. The first character typed into the
// empty sibling changes its height, the second only its width.
struct WideKey {
    const char* pszName;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const WideKey kWideKeys[] = {{"arrow_ms", Qt::Key_Down, Qt::NoModifier},
                             {"sibling_ms", Qt::Key_Return, Qt::NoModifier},
                             {"type_ms", Qt::Key_A, Qt::NoModifier},
                             {"type_more_ms", Qt::Key_B, Qt::NoModifier},
                             {"leave_edit_ms", Qt::Key_Escape, Qt::NoModifier},
                             {"delete_ms", Qt::Key_Delete, Qt::NoModifier},
                             {"undo_ms", Qt::Key_Z, Qt::ControlModifier},
                             {"child_ms", Qt::Key_Insert, Qt::NoModifier}};

void OpenWideMap(benchmark::State& state)
{
    EventWindow& window = Window();
    const QString strFile = window.TempFile(QStringLiteral("wide.mm"));
    if (!window.Ready() || !WriteWideMap(std::size_t(state.range(0)), strFile)) {
        state.SkipWithError("the window did not become active or the map was not saved");
        return;
    }
    double fReadMs = 0, fFrameMs = 0, fKeyMs = 0;
    for (auto _ : state) {
        if (!window.OpenToFrame(strFile, fReadMs, fFrameMs)) {
            state.SkipWithError("the map did not open");
            return;
        }
        window.Map().SetActiveNode(window.Map().Root()->Children().front());
        fKeyMs = window.KeyToFrame(Qt::Key_Down);
        state.PauseTiming();
        for (const WideKey& key : kWideKeys)
            state.counters[key.pszName] = window.KeyToFrame(key.key, key.modifiers);
        window.Map().Clear();
        window.Settle();
        state.ResumeTiming();
    }
    state.counters["read_ms"] = fReadMs;
    state.counters["first_frame_ms"] = fFrameMs;
    state.counters["first_key_ms"] = fKeyMs;
    state.counters["open_and_response_ms"] = fFrameMs + fKeyMs;
}

void CaretBlink(benchmark::State& state)
{
    EventWindow& window = Window();
    if (!window.Ready()) {
        state.SkipWithError("the window did not become active");
        return;
    }
    window.UseMap(std::size_t(state.range(0)));
    window.Select(window.Map().Root());
    if (state.range(1))
        window.View().showMap();
    else
        window.View().actualSize();
    window.Settle();
    window.Key(Qt::Key_F2);
    window.Settle();
    int nFrames = 0;
    double fCpuMs = 0, fProcessCpuMs = 0;
    for (auto _ : state)
        window.Idle(3000, nFrames, fCpuMs, fProcessCpuMs);
    window.Key(Qt::Key_Escape);
    window.Select(window.Edited());
    state.counters["nodes"] = double(window.Nodes());
    state.counters["frames"] = nFrames;
    state.counters["cpu_ms_per_frame"] = nFrames ? fCpuMs / nFrames : 0;
    state.counters["process_cpu_ms_per_frame"] = nFrames ? fProcessCpuMs / nFrames : 0;
}

void SaveInWindow(benchmark::State& state)
{
    EventWindow& window = Window();
    if (!window.Ready()) {
        state.SkipWithError("the window did not become active");
        return;
    }
    window.UseMap(std::size_t(state.range(0)));
    const std::size_t nNodes = window.Nodes();
    const QString strFile = window.TempFile(QStringLiteral("saved.vrb"));
    const QString strDirect = window.TempFile(QStringLiteral("direct.vrb"));
    double fReadMs = 0, fFrameMs = 0;
    if (!window.Map().Save(strFile) || !window.OpenToFrame(strFile, fReadMs, fFrameMs)) {
        state.SkipWithError("the map was not saved and opened");
        return;
    }
    window.Select(window.Map().Root());
    double fWindowMs = 0, fModelMs = 0, fWindowCpuMs = 0, fModelCpuMs = 0;
    int nSaves = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        double fCpuBefore = Bench::CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, kCommand);
        fWindowMs += timer.nsecsElapsed() / 1e6;
        fWindowCpuMs += Bench::CpuMs(CLOCK_PROCESS_CPUTIME_ID) - fCpuBefore;
        state.PauseTiming();
        timer.restart();
        fCpuBefore = Bench::CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        if (!window.Map().Save(strDirect))
            state.SkipWithError("the model did not save");
        fModelMs += timer.nsecsElapsed() / 1e6;
        fModelCpuMs += Bench::CpuMs(CLOCK_PROCESS_CPUTIME_ID) - fCpuBefore;
        ++nSaves;
        state.ResumeTiming();
    }
    if (window.Main().isWindowModified() || QFileInfo(strFile).size() != QFileInfo(strDirect).size())
        state.SkipWithError("the window did not save the map");
    state.counters["nodes"] = double(nNodes);
    state.counters["window_ms"] = nSaves ? fWindowMs / nSaves : 0;
    state.counters["model_ms"] = nSaves ? fModelMs / nSaves : 0;
    // The whole process's processor time, the GL driver's threads included.
    state.counters["window_cpu_ms"] = nSaves ? fWindowCpuMs / nSaves : 0;
    state.counters["model_cpu_ms"] = nSaves ? fModelCpuMs / nSaves : 0;
    state.counters["file_MiB"] = QFileInfo(strFile).size() / (1024.0 * 1024.0);
}

const bool bRegistered = [] {
    Register("Insert", {nullptr, [](EventWindow& w, int) { return w.KeyToFrame(Qt::Key_Insert); },
                        [](EventWindow& w) {
                            w.Key(Qt::Key_Z, kCommand);
                            Reselect(w);
                        }});
    Register("Delete", {[](EventWindow& w) { w.Key(Qt::Key_Insert); },
                        [](EventWindow& w, int) { return w.KeyToFrame(Qt::Key_Delete); }, Reselect});
    Register("Type", {nullptr, [](EventWindow& w, int) { return w.KeyToFrame(Qt::Key_A); },
                      [](EventWindow& w) {
                          w.Key(Qt::Key_Escape);
                          w.Key(Qt::Key_Z, kCommand);
                          Reselect(w);
                      }});
    Register("Arrow",
             {nullptr, [](EventWindow& w, int nEvent) { return w.KeyToFrame(nEvent % 2 ? Qt::Key_Up : Qt::Key_Down); },
              nullptr});
    Register("Undo", {[](EventWindow& w) { w.Key(Qt::Key_Insert); },
                      [](EventWindow& w, int) { return w.KeyToFrame(Qt::Key_Z, kCommand); }, Reselect});
    Register("Redo", {[](EventWindow& w) {
                          w.Key(Qt::Key_Insert);
                          w.Key(Qt::Key_Z, kCommand);
                      },
                      [](EventWindow& w, int) { return w.KeyToFrame(Qt::Key_Z, kCommand | Qt::ShiftModifier); },
                      [](EventWindow& w) {
                          w.Key(Qt::Key_Z, kCommand);
                          Reselect(w);
                      }});
    benchmark::RegisterBenchmark("BM_OpenWideMap", OpenWideMap)
        ->Arg(1000000)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_SaveInWindow", SaveInWindow)
        ->Arg(100000)
        ->Arg(1000000)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_CaretBlink", CaretBlink)
        ->Args({100000, 0})
        ->Args({100000, 1})
        ->Args({1000000, 0})
        ->Args({1000000, 1})
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    Register("Fold", {[](EventWindow& w) { w.Select(w.Branch(10000)); },
                      [](EventWindow& w, int) { return w.KeyToFrame(Qt::Key_Space, Qt::ShiftModifier); }, nullptr});
    return true;
}();

} // namespace
