#pragma once

#include "io/IMapFormat.h"

// Pictures of the map as printed, written only: PNG at a scale, with or
// without its background, SVG vectors, and a PDF page sized to the map.
class ImageFormat : public IMapFormat {
public:
    enum class Kind { Png, Svg, Pdf };

    explicit ImageFormat(Kind kind, double rScale = 1.0, bool bTransparent = false);

    QString Id() const override;
    QString Name() const override;
    QStringList Suffixes() const override;
    QString MimeType() const override;
    Capabilities Abilities() const override { return CanWrite; }
    FormatResult Read(const QByteArray& bytes, const QString& qstrFileName, Quenmar::Savric::Document& document,
                      IProgress* pProgress) const override;
    FormatResult Write(QIODevice& out, Model& model, IProgress* pProgress) const override;

private:
    Kind kind_;
    double rScale_;
    bool bTransparent_;
};
