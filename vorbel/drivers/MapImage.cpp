#include "drivers/MapImage.h"

#include "drivers/DrawProgress.h"
#include "drivers/MapPicture.h"
#include "drivers/PngBandWriter.h"
#include "drivers/QTBounds.h"
#include "drivers/QTPaintDevicePainter.h"
#include "drivers/QTPainter.h"
#include "drivers/SvgPainter.h"
#include "io/IProgress.h"
#include "model/Document.h"
#include "view/Model.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

// The pixels of a band of rows: one band is drawn while the one before it is
// compressed, and the two take 64 MiB. Each band walks the whole map to find
// what lies in it, so bands are not small.
constexpr qint64 kBandPixels = qint64(1) << 23;
// A row must fit a band; and no picture may take longer to write than a
// user would wait (about a minute at this size).
constexpr qint64 kMaxWidth = qint64(1) << 22;
constexpr qint64 kMaxPixels = qint64(1) << 34;

QColor Background(Model& model, bool bTransparent)
{
    const Quenmar::Savric::Document* pDocument = model.GetDocument();
    if (bTransparent || !pDocument)
        return Qt::transparent;
    QColor color = QColor::fromRgba(pDocument->BackgroundColor());
    color.setAlpha(255);
    return color;
}

QString Tr(const char* pszText)
{
    return QCoreApplication::translate("MapFormats", pszText);
}

// Whether the area (map units) makes an image that may be written at the scale.
bool Fits(const QRect& area, double rScale, qint64& rWidth, qint64& rHeight)
{
    rWidth = rScale > 0 ? std::llround(std::ceil(area.width() * rScale)) : 0;
    rHeight = rScale > 0 ? std::llround(std::ceil(area.height() * rScale)) : 0;
    return rWidth > 0 && rHeight > 0 && rWidth <= kMaxWidth && rHeight <= INT_MAX && rWidth * rHeight <= kMaxPixels;
}

// The largest scale in hundredths at which the area fits an image; 0 when
// not even a hundredth fits.
double LargestScale(const QRect& area)
{
    const double rWidth = std::max(area.width(), 1), rHeight = std::max(area.height(), 1);
    const double rBound = std::min(
        {double(kMaxWidth) / rWidth, double(INT_MAX) / rHeight, std::sqrt(double(kMaxPixels) / (rWidth * rHeight))});
    qint64 nWidth = 0, nHeight = 0;
    // Rounding each side up may still overshoot a step or two.
    for (qint64 nHundredths = std::min<qint64>(std::llround(std::floor(rBound * 100)), 100000); nHundredths > 0;
         --nHundredths)
        if (Fits(area, nHundredths / 100.0, nWidth, nHeight))
            return nHundredths / 100.0;
    return 0;
}

QImage Band(int nWidth, int nRows, double rDpi, QRgb nBlank)
{
    QImage band(nWidth, nRows, QImage::Format_ARGB32_Premultiplied);
    band.setDotsPerMeterX(qRound(rDpi / 0.0254));
    band.setDotsPerMeterY(qRound(rDpi / 0.0254));
    band.fill(nBlank);
    return band;
}

} // namespace

bool WriteMapPng(Model& model, const MapImageOptions& options, QIODevice& out, QString& rReason, IProgress* pProgress)
{
    MapPicture picture(model);
    const QRect area = picture.Bounds().adjusted(-kImageMargin, -kImageMargin, kImageMargin, kImageMargin);
    const double rScale = options.rScale;
    qint64 nWidth = 0, nHeight = 0;
    if (!Fits(area, rScale, nWidth, nHeight)) {
        // A large map fits only at a small scale, which the user cannot guess.
        const double rLargest = LargestScale(area);
        rReason =
            rScale > 0 && rLargest > 0
                ? Tr("the map is too large for an image at this scale; the largest scale that fits is %1").arg(rLargest)
                : Tr("the map is too large for an image at this scale");
        return false;
    }
    qint64 nFitting = std::max<qint64>(1, kBandPixels / nWidth);
    if (nFitting > QTPaintDevicePainter::kStripRows)
        nFitting -= nFitting % QTPaintDevicePainter::kStripRows;
    const int nBandRows = int(std::min<qint64>(nHeight, nFitting));
    const double rDpi = QTBounds::MeasuringDpi() * rScale;
    // The background (opaque, or none) each band starts from; the writer
    // brings a band back to it once compressed.
    const QRgb nBlank = qPremultiply(Background(model, options.bTransparent).rgba());
    std::array<QImage, 2> bands = {Band(int(nWidth), nBandRows, rDpi, nBlank),
                                   Band(int(nWidth), nBandRows, rDpi, nBlank)};
    if (bands[0].isNull() || bands[1].isNull()) {
        rReason = Tr("there is not enough memory for the image");
        return false;
    }
    PngBandWriter writer(out, int(nWidth), int(nHeight), options.bTransparent, rDpi);
    QTPainter nodePainter(&model, &bands[0]);
    // The last band, when shorter, is the top of its buffer.
    QImage last;
    // The writer compresses each band on its threads while the next one is
    // drawn here.
    for (int nTop = 0, nBand = 0; nTop < nHeight; nTop += nBandRows, ++nBand) {
        // The band's buffer was compressed two bands ago, which has ended.
        QImage* pBand = &bands[nBand % 2];
        if (nHeight - nTop < nBandRows) {
            last = QImage(pBand->bits(), int(nWidth), int(nHeight - nTop), pBand->bytesPerLine(), pBand->format());
            last.setDotsPerMeterX(pBand->dotsPerMeterX());
            last.setDotsPerMeterY(pBand->dotsPerMeterY());
            pBand = &last;
        }
        QTransform transform;
        transform.translate(0, -nTop);
        transform.scale(rScale, rScale);
        transform.translate(-area.x(), -area.y());
        picture.Draw(*pBand, {transform}, nodePainter);
        if (!writer.AddRows(*pBand, nBlank))
            break;
        if (pProgress)
            pProgress->Advance(nTop + pBand->height(), nHeight);
    }
    if (!writer.Finish()) {
        rReason = writer.ErrorString();
        return false;
    }
    return true;
}

bool WriteMapSvg(Model& model, bool bTransparent, QIODevice& out, IProgress* pProgress)
{
    MapPicture picture(model);
    const QRect area = picture.Bounds().adjusted(-kImageMargin, -kImageMargin, kImageMargin, kImageMargin);
    SvgPainter painter(&model, out, area, Background(model, bTransparent));
    DrawProgress progress(pProgress, pProgress ? ShownNodes(model) : 0);
    painter.SetProgress(&progress);
    picture.Paint(painter);
    return painter.Finish();
}
