/*
 * Checks a conversion request, picks a reader and a writer from the standard formats, and carries
 * the map from one to the other through a Model that no window shows. Run takes the parsed
 * arguments and passes them to Convert, which gives back the exit code and writes failures to the
 * stream Run opened. Describe has to be called before the arguments are parsed, because Asked and
 * Run look up the options it adds.
 */
#include "convert/Converter.h"

#include "io/MapFormats.h"
#include "style/Preferences.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

namespace {

QString Tr(const char* pszText)
{
    return QCoreApplication::translate("Converter", pszText);
}

void Report(QTextStream& err, const QString& qstrFile, const FormatResult& result)
{
    err << "vorbel: " << qstrFile;
    // A line number of zero or less means the failure belongs to no line, and the message then has
    // only the file and the reason.
    if (result.nLine > 0)
        err << ':' << result.nLine;
    err << ": " << result.qstrReason << '\n';
    err.flush();
}

} // namespace

bool Converter::NeedsNoDisplay(int argc, char* argv[])
{
    // Starts at 1, since argv[0] is the program itself. Whole arguments are compared, so a file
    // named "my--convert" does not match.
    for (int i = 1; i < argc; ++i)
        for (const char* pszOption : {"--convert", "-convert", "--help", "-h", "--help-all", "--version", "-v"})
            if (std::strcmp(argv[i], pszOption) == 0)
                return true;
    return false;
}

void Converter::Describe(QCommandLineParser& parser)
{
    parser.addOption(QCommandLineOption(QStringLiteral("convert"),
                                        Tr("Convert the map file IN to the file OUT, without a window.")));
    parser.addOption(QCommandLineOption(
        QStringLiteral("format"),
        Tr("The format OUT is written in (%1); by default the one its suffix names.").arg(WritableFormatIds()),
        QStringLiteral("name")));
}

bool Converter::Asked(const QCommandLineParser& parser)
{
    return parser.isSet(QStringLiteral("convert"));
}

int Converter::Run(const QCommandLineParser& parser)
{
    QTextStream err(stderr);
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2 || files[0].isEmpty() || files[1].isEmpty()) {
        err << "vorbel: " << Tr("--convert takes two files, IN and OUT") << '\n';
        return 2;
    }
    return Convert(files[0], files[1], parser.value(QStringLiteral("format")), err);
}

QString Converter::WritableFormatIds()
{
    QStringList ids;
    for (const IMapFormat* pFormat : MapFormats::Standard().With(IMapFormat::CanWrite))
        ids.append(pFormat->Id());
    return ids.join(QStringLiteral(", "));
}

int Converter::Convert(const QString& qstrIn, const QString& qstrOut, const QString& qstrFormat, QTextStream& err)
{
    const MapFormats& formats = MapFormats::Standard();
    // Input of an unknown suffix falls back to the native format. Output has no such fallback:
    // guessing there would write a format nobody asked for.
    const IMapFormat* pIn = formats.ForFile(qstrIn, IMapFormat::CanRead);
    if (!pIn)
        pIn = formats.Native();
    // ForFile filters by CanWrite but ById looks only at the name, so the ability is tested again
    // below.
    const IMapFormat* pOut =
        qstrFormat.isEmpty() ? formats.ForFile(qstrOut, IMapFormat::CanWrite) : formats.ById(qstrFormat);
    if (!pIn || !pOut || !pOut->Abilities().testFlag(IMapFormat::CanWrite)) {
        const QString qstrReason =
            qstrFormat.isEmpty()
                ? Tr("no format writes files of this name; name one with --format (%1)").arg(WritableFormatIds())
                : Tr("\"%1\" is no format that writes maps; --format takes %2").arg(qstrFormat, WritableFormatIds());
        Report(err, qstrOut, FormatResult::Failure(qstrReason));
        return 2;
    }

    // Declared in this order because the template and the model are given pointers to the objects
    // above them, which are destroyed after them.
    Quenmar::Savric::VorbelPreferences preferences;
    DefaultTemplate mapTemplate(&preferences);
    Model model(&preferences, &mapTemplate);
    model.NewMap();
    if (!model.Import(*pIn, qstrIn)) {
        Report(err, qstrIn, model.LastResult());
        return 1;
    }
    if (!model.Export(*pOut, qstrOut)) {
        Report(err, qstrOut, model.LastResult());
        return 1;
    }
    return 0;
}
