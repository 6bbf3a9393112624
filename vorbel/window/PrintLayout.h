#pragma once

#include <QSizeF>

// Where a map goes when it is printed: the map is moved by (nDx, nDy) map units
// and drawn at nResolution dots per inch, one map unit per dot.
struct PrintPlacement {
    int nDx = 0;
    int nDy = 0;
    // Page of its own for the map, in points.
    QSizeF page;
    int nResolution = 96;
};

// The page is at least 1024 points wide and high, the map at its left edge and
// either at its top (maps 1024 or more high) or starting halfway down. A page
// beyond limit (points) is scaled down uniformly, and the map with it by a
// higher resolution.
PrintPlacement PlaceMap(int nX, int nY, int nWidth, int nHeight, const QSizeF& limit);

// Common viewers refuse PDF pages larger than this many points on a side.
inline constexpr double kMaxPdfPagePoints = 14400.0;
