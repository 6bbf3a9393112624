/*
 * Computes the page, shift and resolution for printing a map, shrinking an oversized page.
 */
#include "window/PrintLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMinPageSide = 1024;
constexpr int kResolution = 96;

} // namespace

PrintPlacement PlaceMap(int nX, int nY, int nWidth, int nHeight, const QSizeF& limit)
{
    PrintPlacement placement;
    const int nPageWidth = std::max(nWidth, kMinPageSide);
    int nPageHeight = nHeight;
    placement.nDx = -nX;
    if (nHeight >= kMinPageSide) {
        placement.nDy = -nY;
    } else {
        nPageHeight = kMinPageSide;
        placement.nDy = kMinPageSide / 2 - nY;
    }
    // A limit without a positive width and height means no limit.
    double fScale = 1.0;
    if (limit.width() > 0 && limit.height() > 0)
        fScale = std::min({1.0, limit.width() / nPageWidth, limit.height() / nPageHeight});
    // A 2048 by 1024 map limited to 1024 each way gets scale 0.5, a 1024 by 512 page and 192 dpi.
    placement.page = QSizeF(nPageWidth * fScale, nPageHeight * fScale);
    // Rounded up, so the scaled drawing never outgrows the scaled page.
    placement.nResolution = static_cast<int>(std::ceil(kResolution / fScale - 1e-9));
    return placement;
}
