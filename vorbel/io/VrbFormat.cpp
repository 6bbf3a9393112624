#include "io/VrbFormat.h"

#include "files/FileLoader.h"
#include "files/FormatVersion.h"
#include "files/XmlWriteVisitor.h"
#include "formats/VorbelExportImport.h"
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
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QString qstrVersion = QString::fromLatin1(FormatVersion::Current);
    const FormatResult result =
        FileLoader::Read(buffer, &document, &qstrVersion, QFileInfo(qstrFileName).absolutePath(), pProgress);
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
