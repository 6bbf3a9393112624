// Where the map goes on a printed page.
#include "window/PrintLayout.h"

#include <gtest/gtest.h>

namespace Quenmar::Savric::Support {
namespace {

TEST(PrintLayout, PagesFitTheMapWithinTheLimit)
{
    const QSizeF pdfLimit(kMaxPdfPagePoints, kMaxPdfPagePoints);
    const struct {
        const char* pszCase;
        int nX, nY, nWidth, nHeight;
        QSizeF limit;
        int nDx, nDy;
        QSizeF page;
        int nResolution;
    } cases[] = {
        // Small maps get a 1024-point square, the map halfway down.
        {"small", -150, -100, 300, 200, pdfLimit, 150, 612, QSizeF(1024, 1024), 96},
        {"wide and low", 10, 20, 3000, 500, pdfLimit, -10, 492, QSizeF(3000, 1024), 96},
        {"tall", -5, -2000, 800, 4000, pdfLimit, 5, 2000, QSizeF(1024, 4000), 96},
        {"exactly the limit", 0, 0, 14400, 14400, pdfLimit, 0, 0, QSizeF(14400, 14400), 96},
        // Beyond the limit the page shrinks by 14400 / 28800 and the resolution doubles.
        {"twice the limit", 0, 0, 28800, 1000, pdfLimit, 0, 512, QSizeF(14400, 512), 192},
        {"higher than wide", 0, -30000, 2048, 30000, pdfLimit, 0, 30000, QSizeF(983.04, 14400), 200},
        // A printer's page: the map is fitted onto its printable area.
        {"onto a page", 0, 0, 2000, 1500, QSizeF(500, 800), 0, 0, QSizeF(500, 375), 384},
        {"no limit", 0, 0, 50000, 50000, QSizeF(), 0, 0, QSizeF(50000, 50000), 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        const PrintPlacement placement = PlaceMap(c.nX, c.nY, c.nWidth, c.nHeight, c.limit);
        EXPECT_EQ(placement.nDx, c.nDx);
        EXPECT_EQ(placement.nDy, c.nDy);
        EXPECT_NEAR(placement.page.width(), c.page.width(), 0.01);
        EXPECT_NEAR(placement.page.height(), c.page.height(), 0.01);
        EXPECT_EQ(placement.nResolution, c.nResolution);
        // Drawn at that resolution the map's box never outgrows the page.
        EXPECT_LE(std::max(c.nWidth, 1024) * 72.0 / placement.nResolution, placement.page.width() + 0.01);
    }
}

} // namespace
} // namespace Quenmar::Savric::Support
