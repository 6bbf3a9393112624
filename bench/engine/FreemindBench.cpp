// Export and import of generated maps in the FreeMind and the legacy format,
// with the application's character converter.

#include "support/MapGenerator.h"

#include "files/WinCharacterConverter.h"
#include "formats/FreemindExportImport.h"
#include "formats/VorbelExportImport.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>
#include <sstream>

namespace {

using namespace Quenmar::Savric;
using Bench::GenerateMap;
using Bench::HeapInUse;

// Shared by export and import, so both formats work on the same generated map at a given size.
constexpr unsigned kSeed = 7;

// A document as the application has it: the real converter.
struct ConvertingDocument {
    VorbelPreferences preferences;
    Bench::BenchTemplate templ;
    Bench::FixedWidthBounds bounds;
    WinCharacterConverter converter;
    // Must stay the last member: it is handed the addresses of the four above, which are built
    // before it and, since destruction runs in reverse order, outlive it.
    Document document{&preferences, &templ, &converter, &bounds};
};

double PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, hence the division by 1024. It is the high-water mark of
    // the whole process and never falls, so a small run after a large one still reports the larger
    // peak.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

template <class Format> void BM_Export(benchmark::State& state)
{
    ConvertingDocument map;
    const std::size_t nNodes = GenerateMap(map.document, static_cast<std::size_t>(state.range(0)), kSeed);
    Format format;
    std::size_t nBytes = 0;
    for (auto _ : state) {
        // A new stream for each pass keeps the text from piling up; making it and copying the text
        // out with str() both count in the measured time.
        std::ostringstream out;
        if (!format.Export(out, &map.document))
            state.SkipWithError("export failed");
        nBytes = out.str().size();
        benchmark::DoNotOptimize(nBytes);
    }
    state.counters["nodes"] = static_cast<double>(nNodes);
    state.counters["file_kb"] = static_cast<double>(nBytes) / 1024.0;
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nNodes));
}

template <class Format> void BM_Import(benchmark::State& state)
{
    std::string strFile;
    std::size_t nNodes = 0;
    {
        // The scope frees the source document and its stream before the loop, so only the text is
        // kept for the imports.
        ConvertingDocument map;
        nNodes = GenerateMap(map.document, static_cast<std::size_t>(state.range(0)), kSeed);
        std::ostringstream out;
        Format().Export(out, &map.document);
        strFile = out.str();
    }
    Format format;
    double nDocumentMegabytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto pMap = std::make_unique<ConvertingDocument>();
        std::istringstream in(strFile);
        // Read once the empty document and the input stream exist, so the difference taken below
        // covers what the import leaves on the heap. The counter shows the last pass only.
        const std::size_t nBefore = HeapInUse();
        state.ResumeTiming();
        if (!format.Import(in, &pMap->document))
            state.SkipWithError("import failed");
        state.PauseTiming();
        nDocumentMegabytes = static_cast<double>(HeapInUse() - nBefore) / (1024.0 * 1024.0);
        // The clock is still stopped here, so tearing the document down is not charged to the
        // import.
        pMap.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = static_cast<double>(nNodes);
    state.counters["file_kb"] = static_cast<double>(strFile.size()) / 1024.0;
    state.counters["document_mb"] = nDocumentMegabytes;
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * nNodes));
}

// Targets for 100,000 nodes: .mm import under 0.5 s, export under 0.3 s.
BENCHMARK_TEMPLATE(BM_Export, FreemindExportImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Import, FreemindExportImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Export, VorbelExportImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Import, VorbelExportImport)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
