#include "io/ImageFormat.h"

#include "drivers/MapImage.h"
#include "view/Model.h"

#include <QCoreApplication>
#include <QIODevice>

ImageFormat::ImageFormat(Kind kind, double rScale, bool bTransparent)
    : kind_(kind), rScale_(rScale), bTransparent_(bTransparent)
{
}

QString ImageFormat::Id() const
{
    return kind_ == Kind::Png ? QStringLiteral("png") : QStringLiteral("svg");
}

QString ImageFormat::Name() const
{
    return kind_ == Kind::Png ? QCoreApplication::translate("MapFormats", "PNG image")
                              : QCoreApplication::translate("MapFormats", "SVG image");
}

QStringList ImageFormat::Suffixes() const
{
    return {Id()};
}

QString ImageFormat::MimeType() const
{
    return kind_ == Kind::Png ? QStringLiteral("image/png") : QStringLiteral("image/svg+xml");
}

FormatResult ImageFormat::Read(const QByteArray&, const QString&, Quenmar::Savric::Document&, IProgress*) const
{
    return FormatResult::Failure(QCoreApplication::translate("MapFormats", "pictures cannot be read as maps"));
}

FormatResult ImageFormat::Write(QIODevice& out, Model& model, IProgress* pProgress) const
{
    if (kind_ == Kind::Svg) {
        const QByteArray svg = MapSvg(model, bTransparent_, pProgress);
        if (out.write(svg) != svg.size())
            return FormatResult::Failure(out.errorString());
        return FormatResult::Success();
    }
    QString qstrReason;
    if (!WriteMapPng(model, {rScale_, bTransparent_}, out, qstrReason, pProgress))
        return FormatResult::Failure(qstrReason);
    return FormatResult::Success();
}
