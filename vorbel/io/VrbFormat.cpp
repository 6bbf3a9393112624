/*
 * Reads and writes the native map format. Reading tries the current layout first; only when that
 * fails and the version found is the legacy one are the same bytes read again by the legacy
 * engine. Other failures are returned as they are, unless a merge conflict marker explains them
 * better.
 */
#include "io/VrbFormat.h"

#include "files/FileLoader.h"
#include "files/FormatVersion.h"
#include "files/XmlWriteVisitor.h"
#include "formats/VorbelExportImport.h"
#include "formats/XmlRepair.h"
#include "io/ExchangeFormat.h"
#include "view/Model.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>

using namespace Quenmar::Savric;

QString VrbFormat::Name() const
{
    return QCoreApplication::translate("VrbFormat", "Vorbel map");
}

FormatResult VrbFormat::Read(const QByteArray& bytes, const QString& qstrFileName, Document& document,
                             IProgress* pProgress) const
{
    QBuffer buffer;
    // The data must be set before opening, as QBuffer ignores setData() on an open buffer.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Starts as the current version, so a failure that leaves it unset is not taken for a legacy
    // file.
    QString qstrVersion = QString::fromLatin1(FormatVersion::Current);
    const FormatResult result =
        FileLoader::Read(buffer, &document, &qstrVersion, QFileInfo(qstrFileName).absolutePath(), pProgress);
    if (!result && result.nLine > 0) {
        // A merge left half-done is said so, rather than as the parser's
        // complaint about the first marker; a good file costs no search.
        const std::size_t nMarker =
            ConflictMarkerLine(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (nMarker > 0 && static_cast<qint64>(nMarker) <= result.nLine)
            return FormatResult::Failure(
                QCoreApplication::translate("VrbFormat",
                                            "a version-control conflict marker: the file is a merge left half-done"),
                static_cast<qint64>(nMarker));
    }
    // A legacy file gets past this only as a failed read that has set the version.
    if (result || qstrVersion != QLatin1String(FormatVersion::Legacy))
        return result;
    // The reader stops at the version, before touching the document.
    return ExchangeFormat::Import(
        [](std::string_view legacyBytes, Document* pDocument, ImportProblem& problem, IProgress* pLegacyProgress) {
            VorbelExportImport legacy;
            legacy.SetProgress(ExchangeFormat::ProgressFor(pLegacyProgress));
            return legacy.ImportBytes(legacyBytes, pDocument, &problem);
        },
        bytes, document, pProgress);
}

FormatResult VrbFormat::Write(QIODevice& out, Model& model, IProgress* pProgress) const
{
    XmlWriteVisitor writer;
    if (!writer.Write(out, model.GetDocument(), pProgress))
        return FormatResult::Failure(out.errorString());
    return FormatResult::Success();
}
