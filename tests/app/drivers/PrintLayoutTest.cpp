// Where the map goes on a printed page.
#include "drivers/PrintLayout.h"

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
        // Small maps get a 1024-point square, the map a margin from the left
        // and halfway down.
        {"small", -150, -100, 300, 200, pdfLimit, 188, 612, QSizeF(1024, 1024), 96},
        {"wide and low", 10, 20, 3000, 500, pdfLimit, 28, 492, QSizeF(3076, 1024), 96},
        {"tall", -5, -2000, 800, 4000, pdfLimit, 43, 2038, QSizeF(1024, 4076), 96},
        {"high with its margins", 0, 0, 100, 1000, pdfLimit, 38, 38, QSizeF(1024, 1076), 96},
        {"exactly the limit", 0, 0, 14324, 14324, pdfLimit, 38, 38, QSizeF(14400, 14400), 96},
        // Beyond the limit the page shrinks by 14400 / 28876 and the resolution about doubles.
        {"twice the limit", 0, 0, 28800, 1000, pdfLimit, 38, 38, QSizeF(14400, 536.58), 193},
        {"no limit", 0, 0, 50000, 50000, QSizeF(), 38, 38, QSizeF(50076, 50076), 96},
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
        EXPECT_LE(std::max(c.nWidth + 2 * kPrintMargin, 1024) * 72.0 / placement.nResolution,
                  placement.page.width() + 0.01);
    }
}

// Where the corners of the map land on each page.
std::vector<QRectF> Placed(const std::vector<QTransform>& pages, const QRect& map)
{
    std::vector<QRectF> rects;
    for (const QTransform& page : pages)
        rects.push_back(page.mapRect(QRectF(map)));
    return rects;
}

TEST(PrintLayout, PrintedMapsAreCentredFittedOrSpreadOverPages)
{
    const QRect map(-100, -50, 400, 200);
    const QSizeF page(1000, 1400);
    const struct {
        const char* pszCase;
        double rUnit, rScale;
        std::vector<QRectF> placed;
    } cases[] = {
        // 300 dpi printer, 96 dpi map: one map unit is 3.125 dots.
        {"fits at natural size", 2, 0, {QRectF(100, 500, 800, 400)}},
        {"shrinks to fit", 10, 0, {QRectF(0, 450, 1000, 500)}},
        {"never enlarged", 1, 0, {QRectF(300, 600, 400, 200)}},
        {"at half its size", 3.125, 0.5, {QRectF(187.5, 543.75, 625, 312.5)}},
        // 4000 by 2000 dots: four pages across, two down, centred on the grid.
        {"spread over pages",
         10,
         1,
         {QRectF(0, 400, 4000, 2000), QRectF(-1000, 400, 4000, 2000), QRectF(-2000, 400, 4000, 2000),
          QRectF(-3000, 400, 4000, 2000), QRectF(0, -1000, 4000, 2000), QRectF(-1000, -1000, 4000, 2000),
          QRectF(-2000, -1000, 4000, 2000), QRectF(-3000, -1000, 4000, 2000)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        const std::vector<QRectF> placed = Placed(PrintPages(map, page, c.rUnit, c.rScale), map);
        ASSERT_EQ(placed.size(), c.placed.size());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_NEAR(placed[i].x(), c.placed[i].x(), 0.01) << i;
            EXPECT_NEAR(placed[i].y(), c.placed[i].y(), 0.01) << i;
            EXPECT_NEAR(placed[i].width(), c.placed[i].width(), 0.01) << i;
            EXPECT_NEAR(placed[i].height(), c.placed[i].height(), 0.01) << i;
        }
    }
    EXPECT_TRUE(PrintPages(QRect(), page, 1, 0).empty());
}

} // namespace
} // namespace Quenmar::Savric::Support
