// The command-line converter as a script runs it, as a whole process: the
// 100,000-node generated map written as FreeMind, converted into .vrb,
// Markdown, OPML, SVG and PNG. The time is the process's, start-up and
// text measuring included.
#include "support/BenchmarkRun.h"
#include "support/MapGenerator.h"

#include "formats/FreemindExportImport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

using namespace Quenmar::Savric;

namespace {

// The FreeMind maps, written once per size into a folder of their own.
class Inputs {
public:
    // The file name carries the node count, so a map is generated once per size and reused: the
    // four runs with 100,000 nodes read the same map-100000.mm, while the PNG run makes its own
    // map-10000.mm.
    QString Of(std::size_t nNodes)
    {
        const QString qstrFile = dir_.filePath(QStringLiteral("map-%1.mm").arg(nNodes));
        if (!QFileInfo::exists(qstrFile)) {
            Bench::BenchDocument document;
            Bench::GenerateMap(document.Get(), nNodes, 7);
            // The stream must go out of scope before the path is returned: its destructor flushes
            // and closes the file that another process then reads.
            std::ofstream out(qstrFile.toStdString(), std::ios::binary);
            FreemindExportImport().Export(out, &document.Get());
        }
        return qstrFile;
    }
    QString Output(const char* pszSuffix) const { return dir_.filePath(QStringLiteral("out.") + pszSuffix); }

private:
    QTemporaryDir dir_;
};

// Set by main only while the benchmarks run, since a registered function gets no more than its
// state and the captured suffix.
Inputs* pInputs = nullptr;

void BM_Convert(benchmark::State& state, const char* pszSuffix)
{
    const QString qstrIn = pInputs->Of(static_cast<std::size_t>(state.range(0)));
    const QString qstrOut = pInputs->Output(pszSuffix);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only this copy of the environment loses DISPLAY, so the converter cannot pick up the X
    // display of the session that runs the benchmark.
    environment.remove(QStringLiteral("DISPLAY"));
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(VORBEL_PROGRAM), {QStringLiteral("--convert"), qstrIn, qstrOut});
        // The wait also returns false when the program does not start or takes over 120,000 ms.
        // The exit status comes before the exit code because the code means nothing after a crash.
        if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().toStdString().c_str());
            break;
        }
    }
    state.counters["MiB"] = QFileInfo(qstrOut).size() / 1048576.0;
}
// Real time is needed here: the work happens in the child process, which this process's own CPU
// time would not show.
BENCHMARK_CAPTURE(BM_Convert, vrb, "vrb")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Convert, markdown, "md")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Convert, opml, "opml")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Convert, svg, "svg")->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Convert, png, "png")->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (!Bench::ReadBenchmarkArguments(argc, argv))
        return 1;
    Inputs inputs;
    pInputs = &inputs;
    Bench::RunBenchmarks();
    pInputs = nullptr;
    return 0;
}
