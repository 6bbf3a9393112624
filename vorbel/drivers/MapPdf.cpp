/*
 * Draws the whole map on a single page, with the page's size, resolution and offset all taken from
 * one placement.
 */
#include "drivers/MapPdf.h"

#include "drivers/MapPicture.h"
#include "drivers/PrintLayout.h"
#include "drivers/QTPainter.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

void WriteMapPdf(Model& model, QIODevice& out, IProgress* pProgress)
{
    // Constructing the picture changes the map's layout, so the bounds are read from it
    // afterwards, and it must live until the drawing ends.
    MapPicture picture(model);
    const QRect& bounds = picture.Bounds();
    const PrintPlacement placement =
        PlaceMap(bounds.x(), bounds.y(), bounds.width(), bounds.height(), QSizeF(kMaxPdfPagePoints, kMaxPdfPagePoints));
    QPdfWriter writer(&out);
    writer.setCreator(QCoreApplication::applicationName());
    writer.setPageMargins(QMarginsF(), QPageLayout::Point);
    writer.setPageSize(QPageSize(placement.page, QPageSize::Point));
    // The page and resolution are settled before nodePainter and Draw use the writer.
    writer.setResolution(placement.nResolution);
    QTPainter nodePainter(&model, &writer);
    picture.Draw(writer, {QTransform::fromTranslate(placement.nDx, placement.nDy)}, nodePainter, Qt::transparent,
                 pProgress);
}
