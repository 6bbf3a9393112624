/*
 * Computes where a map lands on paper, either on one page sized around it or across a grid of
 * printer pages. Both functions work purely on numbers and draw nothing; a painter has to apply
 * the result.
 */
#include "drivers/PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinPageSide = 1024;
constexpr int kResolution = 96;

} // namespace

PrintPlacement PlaceMap(int nX, int nY, int nWidth, int nHeight, const QSizeF& limit)
{
    PrintPlacement placement;
    const int nPageWidth = std::max(nWidth + 2 * kPrintMargin, kMinPageSide);
    int nPageHeight = nHeight + 2 * kPrintMargin;
    placement.nDx = kPrintMargin - nX;
    if (nPageHeight >= kMinPageSide) {
        placement.nDy = kPrintMargin - nY;
    } else {
        nPageHeight = kMinPageSide;
        placement.nDy = kMinPageSide / 2 - nY;
    }
    // A limit without width or height leaves the scale at 1. With a limit of 14400 and a page
    // 28800 wide, the scale is 0.5 and the resolution 192.
    double fScale = 1.0;
    if (limit.width() > 0 && limit.height() > 0)
        fScale = std::min({1.0, limit.width() / nPageWidth, limit.height() / nPageHeight});
    placement.page = QSizeF(nPageWidth * fScale, nPageHeight * fScale);
    // Rounded up, so the scaled drawing never outgrows the scaled page.
    placement.nResolution = static_cast<int>(std::ceil(kResolution / fScale - 1e-9));
    return placement;
}

std::vector<QTransform> PrintPages(const QRect& map, const QSizeF& page, double rUnit, double rScale)
{
    if (map.isEmpty() || page.isEmpty() || rUnit <= 0)
        return {};
    double rDots = rUnit * rScale;
    if (rScale <= 0)
        rDots = std::min({rUnit, page.width() / map.width(), page.height() / map.height()});
    const double rWidth = map.width() * rDots;
    const double rHeight = map.height() * rDots;
    // A hair of rounding does not start another page.
    const int nColumns = std::max(1, static_cast<int>(std::ceil(rWidth / page.width() - 1e-6)));
    const int nRows = std::max(1, static_cast<int>(std::ceil(rHeight / page.height() - 1e-6)));
    // Spare room is split evenly: 2000 dots on pages 1500 wide take two columns, so the map starts
    // at 500 on the first page and at -1000 on the second.
    const double rLeft = (nColumns * page.width() - rWidth) / 2;
    const double rTop = (nRows * page.height() - rHeight) / 2;
    std::vector<QTransform> pages;
    for (int nRow = 0; nRow < nRows; ++nRow)
        for (int nColumn = 0; nColumn < nColumns; ++nColumn) {
            QTransform transform;
            // QTransform applies the last call first: map corner to zero, scaling, then the shift
            // in dots.
            transform.translate(rLeft - nColumn * page.width(), rTop - nRow * page.height());
            transform.scale(rDots, rDots);
            transform.translate(-map.x(), -map.y());
            pages.push_back(transform);
        }
    return pages;
}
