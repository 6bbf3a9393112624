#include "drivers/MapImage.h"

#include "drivers/MapPicture.h"
#include "drivers/QTBounds.h"
#include "drivers/QTPainter.h"
#include "drivers/SvgPainter.h"
#include "model/Document.h"
#include "view/Model.h"

#include <cmath>

namespace {

// Larger images would not fit Qt's limit of 2^31 bytes per image.
constexpr qint64 kMaxImagePixels = qint64(1) << 28;

QColor Background(Model& model, bool bTransparent)
{
    const Quenmar::Savric::Document* pDocument = model.GetDocument();
    if (bTransparent || !pDocument)
        return Qt::transparent;
    QColor color = QColor::fromRgba(pDocument->BackgroundColor());
    color.setAlpha(255);
    return color;
}

} // namespace

QImage MapRaster(Model& model, const MapImageOptions& options)
{
    if (!(options.rScale > 0))
        return QImage();
    MapPicture picture(model);
    const QRect area = picture.Bounds().adjusted(-kImageMargin, -kImageMargin, kImageMargin, kImageMargin);
    const qint64 nWidth = std::llround(std::ceil(area.width() * options.rScale));
    const qint64 nHeight = std::llround(std::ceil(area.height() * options.rScale));
    if (nWidth <= 0 || nHeight <= 0 || nWidth * nHeight > kMaxImagePixels)
        return QImage();
    QImage image(int(nWidth), int(nHeight), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    const double rDpi = QTBounds::MeasuringDpi() * options.rScale;
    image.setDotsPerMeterX(qRound(rDpi / 0.0254));
    image.setDotsPerMeterY(qRound(rDpi / 0.0254));
    QTransform transform;
    transform.scale(options.rScale, options.rScale);
    transform.translate(-area.x(), -area.y());
    QTPainter nodePainter(&model, &image);
    picture.Draw(image, {transform}, nodePainter, Background(model, options.bTransparent));
    return image;
}

QByteArray MapSvg(Model& model, bool bTransparent)
{
    MapPicture picture(model);
    const QRect area = picture.Bounds().adjusted(-kImageMargin, -kImageMargin, kImageMargin, kImageMargin);
    SvgPainter painter(&model, area, Background(model, bTransparent));
    picture.Paint(painter);
    return painter.Finish();
}
