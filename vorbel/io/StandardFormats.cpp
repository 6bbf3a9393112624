// The list of the program's formats: the native one first, then the exchange
// formats in the order the menus show them.
#include "formats/FreemindExportImport.h"
#include "formats/VorbelExportImport.h"
#include "io/ExchangeFormat.h"
#include "io/MapFormats.h"
#include "io/VrbFormat.h"

#include <QCoreApplication>

using namespace Quenmar::Savric;

namespace {

MapFormats MakeStandard()
{
    MapFormats formats;
    formats.Add(std::make_unique<VrbFormat>());
    formats.Add(
        std::make_unique<ExchangeFormat>(ExchangeFormat::Description{QStringLiteral("freemind"),
                                                                     QT_TRANSLATE_NOOP("MapFormats", "FreeMind map"),
                                                                     {QStringLiteral("mm")},
                                                                     QStringLiteral("application/x-freemind")},
                                         [] { return std::make_unique<FreemindExportImport>(); }));
    formats.Add(
        std::make_unique<ExchangeFormat>(ExchangeFormat::Description{QStringLiteral("legacy"),
                                                                     QT_TRANSLATE_NOOP("MapFormats", "Vorbel 0.5 map"),
                                                                     {QStringLiteral("vrb")},
                                                                     QStringLiteral("application/x-vorbel-map")},
                                         [] { return std::make_unique<VorbelExportImport>(); }));
    return formats;
}

} // namespace

const MapFormats& MapFormats::Standard()
{
    static const MapFormats formats = MakeStandard();
    return formats;
}
