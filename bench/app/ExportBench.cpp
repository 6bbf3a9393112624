// Exports of generated maps through the real Model and Qt's text measuring:
// PNG of the 1,000- and 10,000-node maps at scale 1 (written in bands: the
// larger one holds more pixels than one image may), SVG, Markdown, OPML and HTML of the
// 100,000-node map (SVG also of 10,000 and 1,000,000, to show it grows
// linearly), and reading the Markdown and OPML back.
#include "support/BenchmarkRun.h"
#include "support/MapGenerator.h"

#include "drivers/MapImage.h"
#include "drivers/MapPicture.h"
#include "formats/HtmlOutlineFormat.h"
#include "formats/MarkdownFormat.h"
#include "formats/OpmlFormat.h"
#include "model/Document.h"
#include "style/Preferences.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"

#include <QBuffer>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <sstream>

using namespace Quenmar::Savric;

namespace {

// One model per map size, made once: the benchmarks time the exports only.
class Maps {
public:
    // Builds the map on the first request for a size and hands out the same model afterwards.
    // Callers ask for it before their timed loop, which keeps generating and laying out the map
    // out of the figures. The reference stays valid while other sizes are added, because each
    // entry sits in its own heap allocation and none is erased.
    Model& Of(std::size_t nNodes)
    {
        // Indexing inserts a null pointer for a new size; holding it by reference lets the code
        // below fill that very slot.
        std::unique_ptr<Entry>& pEntry = entries_[nNodes];
        if (!pEntry) {
            pEntry = std::make_unique<Entry>();
            Bench::GenerateMap(*pEntry->model.GetDocument(), nNodes, 7);
            pEntry->model.UpdateLayout();
        }
        return pEntry->model;
    }

private:
    // The order of the members matters: the model is given pointers to the two above it, so it has
    // to be built last and destroyed first.
    struct Entry {
        VorbelPreferences preferences;
        DefaultTemplate templ{&preferences};
        Model model{&preferences, &templ};
    };
    std::map<std::size_t, std::unique_ptr<Entry>> entries_;
};

Maps* pMaps = nullptr;

void BM_ExportPng(benchmark::State& state)
{
    Model& model = pMaps->Of(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        QString strReason;
        if (!WriteMapPng(model, {1.0, false}, png, strReason))
            state.SkipWithError(strReason.toStdString().c_str());
        state.counters["MiB"] = png.size() / 1048576.0;
        MapPicture picture(model);
        // One factor is made a double so that the product is computed in floating point: 50,000 by
        // 60,000 pixels gives 3,000 megapixels, where a 32-bit product would overflow.
        state.counters["megapixels"] = picture.Bounds().width() * double(picture.Bounds().height()) / 1e6;
        state.counters["map_width"] = picture.Bounds().width();
        state.counters["map_height"] = picture.Bounds().height();
    }
}
BENCHMARK(BM_ExportPng)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ExportSvg(benchmark::State& state)
{
    Model& model = pMaps->Of(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        WriteMapSvg(model, false, buffer);
        state.counters["MiB"] = buffer.size() / 1048576.0;
    }
}
BENCHMARK(BM_ExportSvg)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Format needs a default constructor and an Export taking a stream and a document. A new stream in
// each iteration keeps the size counter at one export, not the sum of them.
template <class Format> void BM_ExportOutline(benchmark::State& state)
{
    Model& model = pMaps->Of(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::ostringstream out;
        Format().Export(out, model.GetDocument());
        state.counters["MiB"] = out.str().size() / 1048576.0;
    }
}
BENCHMARK_TEMPLATE(BM_ExportOutline, MarkdownFormat)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ExportOutline, OpmlFormat)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ExportOutline, HtmlOutlineFormat)->Arg(100000)->Unit(benchmark::kMillisecond);

// Exports the map once, untimed, and then reads those same bytes in each iteration, so the input
// is what the format itself writes.
template <class Format> void BM_ImportOutline(benchmark::State& state)
{
    Model& model = pMaps->Of(static_cast<std::size_t>(state.range(0)));
    std::ostringstream out;
    Format().Export(out, model.GetDocument());
    const std::string strBytes = out.str();
    for (auto _ : state) {
        // Each import gets a new document, so nothing from the previous one is left in it; the
        // pause keeps making that document out of the time.
        state.PauseTiming();
        Bench::BenchDocument document;
        state.ResumeTiming();
        std::istringstream in(strBytes);
        benchmark::DoNotOptimize(Format().Import(in, &document.Get()));
    }
}
BENCHMARK_TEMPLATE(BM_ImportOutline, MarkdownFormat)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_ImportOutline, OpmlFormat)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt's fonts and text measuring need a QGuiApplication, so it has to exist before the first
    // model is laid out.
    QGuiApplication application(argc, argv);
    if (!Bench::ReadBenchmarkArguments(argc, argv))
        return 1;
    // Declared after the application, so the models are destroyed before it.
    Maps maps;
    pMaps = &maps;
    Bench::RunBenchmarks();
    pMaps = nullptr;
    return 0;
}
