// The Model's map and file operations: a new map, the native files, and
// import and export through the exchange formats.
#include "view/Model.h"

#include "base/Assert.h"
#include "drivers/MapImage.h"
#include "files/FileLoader.h"
#include "files/FormatVersion.h"
#include "files/XmlWriteVisitor.h"
#include "formats/FreemindExportImport.h"
#include "formats/HtmlOutlineFormat.h"
#include "formats/IExportImport.h"
#include "formats/MarkdownFormat.h"
#include "formats/OpmlFormat.h"
#include "formats/VorbelExportImport.h"
#include "model/Document.h"
#include "style/CharFormatState.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>
#include <QXmlStreamReader>

#include <sstream>

using namespace Quenmar::Savric;

namespace {

constexpr Color opaqueBlack = 0xFF000000;

// Why a file's content could not be read as a map: the XML error with its
// line when the file is not well-formed, otherwise a general reason.
QString DescribeContentProblem(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return QCoreApplication::translate("Model", "%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber());
    return QCoreApplication::translate("Model", "not a map file");
}

} // namespace

void Model::Clear()
{
    if (!SAVRIC_CHECK(pDocument_))
        return;
    pDocument_->Clear();
    pPreeditChar_ = nullptr;
    // A new, empty history is the map as made: nothing to save.
    SetModified(false);
    EmitUndoRedoState();
}

bool Model::NewMap()
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    DefaultCharFormatState& state = DefaultCharFormatState::Instance();
    state.Set(u"Tahoma", 12, 0, opaqueBlack, opaqueBlack);
    SetCharFormatState(&state);
    Node* pRoot = pDocument_->Root();
    pDocument_->ReplaceText(pRoot, tr("Root Node").toStdU16String());
    Activate(pRoot);
    return true;
}

bool Model::Open(const QString& qstrFileName)
{
    qstrLastError_.clear();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFileName.isEmpty()))
        return Fail(tr("no file name given"));
    Clear();
    NewMap();

    QFile file(qstrFileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(file.errorString());
    file.close();

    QString qstrVersion = QString::fromLatin1(FormatVersion::Current);
    if (FileLoader::Load(qstrFileName, pDocument_.get(), &qstrVersion)) {
        Node* pRoot = Root();
        Activate(pRoot);
        UpdateCharFormat(pRoot);
        return true;
    }
    QString qstrReason = file.open(QIODevice::ReadOnly) ? DescribeContentProblem(file.readAll()) : file.errorString();
    file.close();
    if (qstrVersion == QLatin1String(FormatVersion::Legacy)) {
        VorbelExportImport legacy;
        bool bParsed = false;
        if (ImportFrom(legacy, qstrFileName, &bParsed) && bParsed) {
            // Opened, not imported: the map is what the file holds.
            SetModified(false);
            return true;
        }
        qstrReason = qstrLastError_.isEmpty() ? qstrReason : qstrLastError_;
    } else if (qstrVersion < QLatin1String(FormatVersion::Oldest)) {
        qstrReason = tr("unsupported map version \"%1\"").arg(qstrVersion);
    }
    // Never leave a partly read map behind.
    Clear();
    NewMap();
    return Fail(qstrReason);
}

bool Model::Save(const QString& qstrFileName)
{
    qstrLastError_.clear();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFileName.isEmpty()))
        return Fail(tr("no file name given"));
    XmlWriteVisitor writer;
    if (writer.Write(qstrFileName, pDocument_.get()))
        return true;
    // The writer tells only that it failed; opening the target the same way
    // it does finds the reason.
    QSaveFile probe(qstrFileName);
    if (!probe.open(QIODevice::WriteOnly))
        return Fail(probe.errorString());
    probe.cancelWriting();
    return Fail(tr("the map could not be written"));
}

bool Model::ImportFreeMind(const QString& qstrFile)
{
    FreemindExportImport format;
    return ImportFrom(format, qstrFile, nullptr);
}

bool Model::ImportLegacy(const QString& qstrFile)
{
    VorbelExportImport format;
    return ImportFrom(format, qstrFile, nullptr);
}

bool Model::ExportFreeMind(const QString& qstrFile)
{
    FreemindExportImport format;
    return ExportTo(format, qstrFile);
}

bool Model::ExportLegacy(const QString& qstrFile)
{
    VorbelExportImport format;
    return ExportTo(format, qstrFile);
}

namespace {

// The outline formats read and write streams as the exchange formats do;
// HTML pages are only written.
template <class Format> class OutlineExchange : public IExportImport {
public:
    bool Import(std::istream& in, Document* pDocument) override
    {
        if constexpr (requires(Format f) { f.Import(in, pDocument); })
            return format_.Import(in, pDocument);
        return false;
    }
    bool ImportFile(const char*, Document*) override { return false; }
    bool Export(std::ostream& out, Document* pDocument) override { return format_.Export(out, pDocument); }
    bool ExportSubtree(std::ostream&, Document*, Node*) override { return false; }

private:
    Format format_;
};

bool WriteAtomically(const QString& qstrFile, const QByteArray& bytes, QString& qstrError)
{
    QSaveFile file(qstrFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qstrError = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool Model::ImportMarkdown(const QString& qstrFile)
{
    OutlineExchange<MarkdownFormat> format;
    return ImportFrom(format, qstrFile, nullptr);
}

bool Model::ImportOpml(const QString& qstrFile)
{
    OutlineExchange<OpmlFormat> format;
    return ImportFrom(format, qstrFile, nullptr);
}

bool Model::ExportMarkdown(const QString& qstrFile)
{
    OutlineExchange<MarkdownFormat> format;
    return ExportTo(format, qstrFile);
}

bool Model::ExportOpml(const QString& qstrFile)
{
    OutlineExchange<OpmlFormat> format;
    return ExportTo(format, qstrFile);
}

bool Model::ExportHtml(const QString& qstrFile)
{
    OutlineExchange<HtmlOutlineFormat> format;
    return ExportTo(format, qstrFile);
}

bool Model::ExportPng(const QString& qstrFile, double rScale, bool bTransparent)
{
    qstrLastError_.clear();
    const QImage image = MapRaster(*this, {rScale, bTransparent});
    if (image.isNull())
        return Fail(tr("the map is too large for an image at this scale"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return Fail(tr("the image could not be encoded"));
    return WriteAtomically(qstrFile, bytes, qstrLastError_);
}

bool Model::ExportSvg(const QString& qstrFile)
{
    qstrLastError_.clear();
    return WriteAtomically(qstrFile, MapSvg(*this, false), qstrLastError_);
}

bool Model::ImportFrom(IExportImport& format, const QString& qstrFile, bool* pParsed)
{
    qstrLastError_.clear();
    if (pParsed)
        *pParsed = false;
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFile.isEmpty()))
        return Fail(tr("no file name given"));
    Clear();
    NewMap();
    QFile file(qstrFile);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(file.errorString());
    // The importer gets the file's own bytes: decoding them as UTF-8 first
    // would turn the bytes of a map in another encoding into replacement
    // characters before the importer could recognise and decode them.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return Fail(file.errorString());
    std::istringstream stream(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const bool bParsed = format.Import(stream, pDocument_.get());
    if (pParsed)
        *pParsed = bParsed;
    if (!bParsed) {
        // The file is kept out of the map entirely: a new, empty map remains.
        Clear();
        NewMap();
        qstrLastError_ = DescribeContentProblem(bytes);
        return true;
    }
    pDocument_->UpdateLayout();
    // The imported map is in no file of ours yet.
    SetModified(true);
    return true;
}

bool Model::ExportTo(IExportImport& format, const QString& qstrFile)
{
    qstrLastError_.clear();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFile.isEmpty()))
        return Fail(tr("no file name given"));
    QSaveFile file(qstrFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(file.errorString());
    std::ostringstream bytes;
    if (!format.Export(bytes, pDocument_.get()) || !bytes)
        return Fail(tr("the map could not be converted"));
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    const std::string strBytes = bytes.str();
    out << QString::fromUtf8(strBytes.data(), static_cast<qsizetype>(strBytes.size()));
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit())
        return Fail(file.errorString());
    return true;
}

bool Model::Fail(const QString& qstrReason)
{
    qstrLastError_ = qstrReason;
    return false;
}
