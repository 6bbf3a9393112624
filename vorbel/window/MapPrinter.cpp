/*
 * Takes a picture of the map, works out the pages it falls on and has the view draw them with the
 * printer.
 */
#include "window/MapPrinter.h"

#include "drivers/MapPicture.h"
#include "drivers/PrintLayout.h"
#include "drivers/QTBounds.h"
#include "view/GLWidget.h"
#include "view/Model.h"

#include <QPageLayout>
#include <QPrinter>

#include <vector>

void PrintMap(GLWidget& view, QPrinter& printer, double rScale, IProgress* pProgress)
{
    Model* pModel = view.document();
    if (!pModel)
        return;
    MapPicture picture(*pModel);
    const QRect& bounds = picture.Bounds();
    // The printer keeps its resolution; the map's units are scaled to it.
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    // Printer dots per measured dot: 600 dpi against a measuring dpi of 100 would give 6.
    const std::vector<QTransform> pages =
        PrintPages(bounds, area.size(), double(printer.resolution()) / QTBounds::MeasuringDpi(), rScale);
    view.print(picture, printer, pages, Qt::transparent, pProgress);
    view.update();
}
