/*
 * Writes a map as a PNG, SVG or PDF picture by handing the model to the drawing function for the
 * object's kind, and refuses to read one. The id, name, suffix and MIME type come from a single
 * table indexed by that kind, so the kind fixed at construction decides everything the object
 * answers.
 */
#include "io/ImageFormat.h"

#include "drivers/MapImage.h"
#include "drivers/MapPdf.h"
#include "view/Model.h"

#include <QCoreApplication>
#include <QIODevice>

namespace {

// What each kind of picture is called, in the order of the kinds.
struct KindNames {
    const char* pszId; // also the file suffix
    const char* pszName;
    const char* pszMimeType;
};
// Rows are picked by the numeric value of ImageFormat::Kind, so they must stay in the order of
// that enum: Kind::Svg is 1 and takes the second row. The names are only marked for translation
// here; Name() translates them when asked.
constexpr KindNames kKinds[] = {
    {"png", QT_TRANSLATE_NOOP("MapFormats", "PNG image"), "image/png"},
    {"svg", QT_TRANSLATE_NOOP("MapFormats", "SVG image"), "image/svg+xml"},
    {"pdf", QT_TRANSLATE_NOOP("MapFormats", "PDF document"), "application/pdf"},
};

const KindNames& NamesOf(ImageFormat::Kind kind)
{
    return kKinds[static_cast<int>(kind)];
}

} // namespace

ImageFormat::ImageFormat(Kind kind, double rScale, bool bTransparent)
    : kind_(kind), rScale_(rScale), bTransparent_(bTransparent)
{
}

QString ImageFormat::Id() const
{
    return QLatin1String(NamesOf(kind_).pszId);
}

QString ImageFormat::Name() const
{
    return QCoreApplication::translate("MapFormats", NamesOf(kind_).pszName);
}

QStringList ImageFormat::Suffixes() const
{
    return {Id()};
}

QString ImageFormat::MimeType() const
{
    return QLatin1String(NamesOf(kind_).pszMimeType);
}

FormatResult ImageFormat::Read(const QByteArray&, const QString&, Quenmar::Savric::Document&, IProgress*) const
{
    return FormatResult::Failure(QCoreApplication::translate("MapFormats", "pictures cannot be read as maps"));
}

FormatResult ImageFormat::Write(QIODevice& out, Model& model, IProgress* pProgress) const
{
    if (kind_ == Kind::Pdf) {
        WriteMapPdf(model, out, pProgress);
        return FormatResult::Success();
    }
    if (kind_ == Kind::Svg) {
        if (!WriteMapSvg(model, bTransparent_, out, pProgress))
            return FormatResult::Failure(out.errorString());
        return FormatResult::Success();
    }
    // PNG is what remains after the two tests above. Its failure reason comes from the writer
    // itself, while SVG reports the device's error.
    QString qstrReason;
    if (!WriteMapPng(model, {rScale_, bTransparent_}, out, qstrReason, pProgress))
        return FormatResult::Failure(qstrReason);
    return FormatResult::Success();
}
