// The list of the program's formats: the native one first, then the others
// in the order the menus show them.
#include "formats/FreemindExportImport.h"
#include "formats/HtmlOutlineFormat.h"
#include "formats/MarkdownFormat.h"
#include "formats/OpmlFormat.h"
#include "formats/VorbelExportImport.h"
#include "io/ExchangeFormat.h"
#include "io/ImageFormat.h"
#include "io/MapFormats.h"
#include "io/VrbFormat.h"

#include <QCoreApplication>

#include <sstream>
#include <string>
#include <string_view>

using namespace Quenmar::Savric;

namespace {

// An engine map format with ImportBytes(bytes, document, problem), its
// progress and Export.
template <class Engine> ExchangeFormat::Reader MapReader()
{
    // The returned function captures nothing and makes a new engine for each call, so no state
    // passes from one import to the next. The engine fills in the problem itself.
    return [](std::string_view bytes, Document* pDocument, ImportProblem& problem, IProgress* pProgress) {
        Engine engine;
        engine.SetProgress(ExchangeFormat::ProgressFor(pProgress));
        return engine.ImportBytes(bytes, pDocument, &problem);
    };
}

// An outline format that tells why an import failed by ErrorString().
template <class Engine> ExchangeFormat::Reader OutlineReader()
{
    // Gives these engines the same signature as MapReader, although they read from a stream and
    // keep their error text to themselves.
    return [](std::string_view bytes, Document* pDocument, ImportProblem& problem, IProgress* pProgress) {
        Engine engine;
        engine.SetProgress(ExchangeFormat::ProgressFor(pProgress));
        // The stream needs a string of its own, so the bytes are copied for the length of the
        // import.
        std::istringstream in{std::string(bytes)};
        if (engine.Import(in, pDocument))
            return true;
        // Must be fetched here, while the engine that holds the message still exists.
        problem.strReason = engine.ErrorString();
        return false;
    };
}

// The counterpart of both readers: map and outline engines share the same Export call, so one
// template serves them all.
template <class Engine> ExchangeFormat::Writer EngineWriter()
{
    return [](std::ostream& out, Document* pDocument, IProgress* pProgress) {
        Engine engine;
        engine.SetProgress(ExchangeFormat::ProgressFor(pProgress));
        return engine.Export(out, pDocument);
    };
}

// Takes its arguments by value and moves them on, so the temporaries built in MakeStandard are not
// copied. A reader may be null.
void AddExchange(MapFormats& formats, ExchangeFormat::Description description, ExchangeFormat::Reader read,
                 ExchangeFormat::Writer write)
{
    formats.Add(std::make_unique<ExchangeFormat>(std::move(description), std::move(read), std::move(write)));
}

// The order of the calls is part of the result: it decides the native format, the order of the
// dialog filters and which format wins a shared suffix.
MapFormats MakeStandard()
{
    MapFormats formats;
    // Must stay first, because MapFormats treats the front entry as the native format.
    formats.Add(std::make_unique<VrbFormat>());
    AddExchange(formats,
                {QStringLiteral("freemind"),
                 QT_TRANSLATE_NOOP("MapFormats", "FreeMind map"),
                 {QStringLiteral("mm")},
                 QStringLiteral("application/x-freemind")},
                MapReader<FreemindExportImport>(), EngineWriter<FreemindExportImport>());
    // Shares the suffix "vrb" with the native format. As it comes later, ForFile picks VrbFormat
    // for such a file when reading and when writing; VrbFormat then recognizes the old layout by
    // itself. This entry is reached by its id "legacy" or through the Foreign list.
    AddExchange(formats,
                {QStringLiteral("legacy"),
                 QT_TRANSLATE_NOOP("MapFormats", "Vorbel 0.5 map"),
                 {QStringLiteral("vrb")},
                 QStringLiteral("application/x-vorbel-map")},
                MapReader<VorbelExportImport>(), EngineWriter<VorbelExportImport>());
    AddExchange(formats,
                {QStringLiteral("markdown"),
                 QT_TRANSLATE_NOOP("MapFormats", "Markdown"),
                 {QStringLiteral("md"), QStringLiteral("markdown")},
                 QStringLiteral("text/markdown")},
                OutlineReader<MarkdownFormat>(), EngineWriter<MarkdownFormat>());
    // Id and suffix happen to be equal here, but they serve different lookups: ById compares the
    // id, ForFile the suffix.
    AddExchange(formats,
                {QStringLiteral("opml"),
                 QT_TRANSLATE_NOOP("MapFormats", "OPML outline"),
                 {QStringLiteral("opml")},
                 QStringLiteral("text/x-opml")},
                OutlineReader<OpmlFormat>(), EngineWriter<OpmlFormat>());
    // There is no reader for HTML, hence the null. Of the two suffixes "html" stands first, as the
    // first one is used for writing.
    AddExchange(formats,
                {QStringLiteral("html"),
                 QT_TRANSLATE_NOOP("MapFormats", "HTML page"),
                 {QStringLiteral("html"), QStringLiteral("htm")},
                 QStringLiteral("text/html")},
                nullptr, EngineWriter<HtmlOutlineFormat>());
    // The pictures use the constructor's defaults: scale 1.0 and a background that is not
    // transparent.
    formats.Add(std::make_unique<ImageFormat>(ImageFormat::Kind::Png));
    formats.Add(std::make_unique<ImageFormat>(ImageFormat::Kind::Svg));
    formats.Add(std::make_unique<ImageFormat>(ImageFormat::Kind::Pdf));
    // The list holds unique_ptrs and so can be moved but not copied. Moving it leaves the formats
    // where they are on the heap, so the plain pointers in formats_ stay valid.
    return formats;
}

} // namespace

const MapFormats& MapFormats::Standard()
{
    // Built on the first call, and by one thread only even if several arrive at once. Later calls
    // get the same object, so pointers to its formats stay valid until the program's static
    // objects are destroyed.
    static const MapFormats formats = MakeStandard();
    return formats;
}
