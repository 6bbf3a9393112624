#pragma once

#include <QRect>
#include <QSizeF>
#include <QTransform>

#include <vector>

// Where a map goes when it is exported to a page of its own (PDF): the map is
// moved by (nDx, nDy) map units and drawn at nResolution dots per inch, one
// map unit per dot.
struct PrintPlacement {
    int nDx = 0;
    int nDy = 0;
    // Page of its own for the map, in points.
    QSizeF page;
    int nResolution = 96;
};

// The free border around a map on paper, in map units (about 10 mm).
inline constexpr int kPrintMargin = 38;

// The page is at least 1024 points wide and high, the map kPrintMargin from its
// left edge and either that far from its top (maps 1024 or more high with
// their margins) or starting halfway down. A page beyond limit (points) is
// scaled down uniformly, and the map with it by a higher resolution.
PrintPlacement PlaceMap(int nX, int nY, int nWidth, int nHeight, const QSizeF& limit);

// Common viewers refuse PDF pages larger than this many points on a side.
inline constexpr double kMaxPdfPagePoints = 14400.0;

// Where a map goes on a printer's pages, whose printable area is page (device
// dots) and on which one map unit at its natural size takes rUnit dots: one
// transformation from map units to page coordinates per page, row by row.
// With rScale 0 the map is fitted onto one page, shrunk when it is larger but
// never enlarged; otherwise it is drawn at rScale times its natural size across
// as many pages as that needs. Either way it is centred.
std::vector<QTransform> PrintPages(const QRect& map, const QSizeF& page, double rUnit, double rScale);
