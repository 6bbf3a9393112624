#include "window/MapPrinter.h"

#include "drivers/MapPicture.h"
#include "drivers/QTBounds.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/PrintLayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <vector>

void PrintMap(GLWidget& view, QPrinter& printer, bool bOwnPage, double rScale, IProgress* pProgress)
{
    Model* pModel = view.document();
    if (!pModel)
        return;
    MapPicture picture(*pModel);
    const QRect& bounds = picture.Bounds();
    std::vector<QTransform> pages;
    if (bOwnPage) {
        const PrintPlacement placement = PlaceMap(bounds.x(), bounds.y(), bounds.width(), bounds.height(),
                                                  QSizeF(kMaxPdfPagePoints, kMaxPdfPagePoints));
        printer.setPageMargins(QMarginsF(), QPageLayout::Point);
        printer.setPageSize(QPageSize(placement.page, QPageSize::Point));
        printer.setResolution(placement.nResolution);
        pages.push_back(QTransform::fromTranslate(placement.nDx, placement.nDy));
    } else {
        // The printer keeps its resolution; the map's units are scaled to it.
        const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
        pages = PrintPages(bounds, area.size(), double(printer.resolution()) / QTBounds::MeasuringDpi(), rScale);
    }
    view.print(picture, printer, pages, Qt::transparent, pProgress);
    view.update();
}
