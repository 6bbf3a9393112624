// The note panel switching between nodes: the time from a node becoming
// active until the panel shows its note, for a short note and for a long one
// (twenty formatted paragraphs and a list), on a generated map. Runs with any
// Qt platform (offscreen will do).
#include "support/BenchmarkRun.h"
#include "support/MapGenerator.h"

#include "model/Document.h"
#include "model/Node.h"
#include "notes/NoteEditor.h"
#include "notes/NotePanel.h"
#include "style/Preferences.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Quenmar::Savric;

namespace {

WString LongNote()
{
    WString strNote;
    for (int i = 0; i < 20; ++i)
        strNote += u"<p>Paragraph with <b>bold</b>, <i>italic</i> and <a href=\"https://example.org/\">a link</a> "
                   u"that runs on for a while so that it wraps in the panel.</p>";
    strNote += u"<ul><li>first</li><li>second</li><li>third</li></ul>";
    return strNote;
}

void BM_NotePanelSwitch(benchmark::State& state)
{
    VorbelPreferences preferences;
    DefaultTemplate theTemplate(&preferences);
    Model model(&preferences, &theTemplate);
    Bench::GenerateMap(*model.GetDocument(), 1000, 17);
    model.UpdateLayout();
    const WString strNote = state.range(0) ? LongNote() : WString(u"<p>A short note</p>");
    Node* pA = model.Root()->Children()[0];
    Node* pB = model.Root()->Children()[1];
    pA->SetNote(strNote);
    pB->SetNote(strNote + u"<p>b</p>");
    NotePanel panel(&model, nullptr);
    panel.resize(300, 600);
    panel.show();
    QApplication::processEvents();
    bool bA = false;
    for (auto _ : state) {
        bA = !bA;
        model.SetActiveNode(bA ? pA : pB);
        benchmark::DoNotOptimize(panel.editor()->document()->characterCount());
    }
    state.counters["note_chars"] = double(strNote.size());
}
BENCHMARK(BM_NotePanelSwitch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (!Bench::ReadBenchmarkArguments(argc, argv))
        return 1;
    Bench::RunBenchmarks();
    return 0;
}
