// The control points of the curved connector band, and which bands look
// alike in the view.
#include "drivers/OpenGLPainter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RibbonTest, BendDirectionFollowsTheSignsOfTheOffsets)
{
    // The tilt s is 1 only where both offsets are nonzero and share a sign; a zero offset gives
    // -1, just as opposite signs do.
    const struct {
        int x2, y2;
        float s;
    } cases[] = {
        {100, 50, 1}, {-100, -50, 1}, {100, -50, -1}, {-100, 50, -1}, {100, 0, -1}, {0, 50, -1},
    };
    for (const auto& c : cases) {
        float points[2][4][3];
        OpenGLPainter::RibbonControlPoints(0, 0, c.x2, c.y2, points);
        // The band leaves the start 20 wide, tilted by s, and ends 4 wide.
        EXPECT_FLOAT_EQ(points[0][0][1], 10 * c.s) << c.x2 << ", " << c.y2;
        EXPECT_FLOAT_EQ(points[1][0][1], -10 * c.s);
        EXPECT_FLOAT_EQ(points[0][3][1], c.y2 + 2 * c.s);
        EXPECT_FLOAT_EQ(points[1][3][1], c.y2 - 2 * c.s);
    }
}

TEST(RibbonTest, InnerPointsLieThreeTenthsAlong)
{
    float points[2][4][3];
    OpenGLPainter::RibbonControlPoints(10, 20, 110, 70, points);
    // The offsets are 100 and 50. On the first edge the second point keeps the start's x of 0 and
    // takes y = 20 + 0.3 * 50 = 35; the third takes x = 10 + 0.3 * 100 = 40 and the end's y of 72.
    // So each edge leaves vertically and arrives horizontally.
    const float expected[2][4][2] = {
        {{0, 30}, {0, 35}, {40, 72}, {110, 72}},
        {{20, 10}, {20, 35}, {40, 68}, {110, 68}},
    };
    for (int nEdge = 0; nEdge < 2; ++nEdge)
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(points[nEdge][i][0], expected[nEdge][i][0]) << nEdge << ", " << i;
            EXPECT_FLOAT_EQ(points[nEdge][i][1], expected[nEdge][i][1]) << nEdge << ", " << i;
            EXPECT_EQ(points[nEdge][i][2], 0.0f);
        }
}

// A far ribbon's edges must stay within a quarter pixel of their start
// wherever they lie within the reach up or down from it.
double LargestSideStepWithin(int x1, int y1, int x2, int y2, double fReach)
{
    float points[2][4][3];
    OpenGLPainter::RibbonControlPoints(x1, y1, x2, y2, points);
    double fLargest = 0.0;
    for (const auto& edge : points) {
        // The steps must be this fine: with the end 40000000 down, y changes by about 0.9 *
        // 40000000 / 100000 = 360 per step, so only one sample after the start lies within a reach
        // of 700.
        for (int k = 0; k <= 100000; ++k) {
            const double t = k / 100000.0, u = 1.0 - t;
            const double b[4] = {u * u * u, 3 * t * u * u, 3 * t * t * u, t * t * t};
            double x = 0.0, y = 0.0;
            for (int i = 0; i < 4; ++i) {
                x += b[i] * edge[i][0];
                y += b[i] * edge[i][1];
            }
            // On a far ribbon y moves steadily away from the start, so no later sample comes back
            // within reach.
            if (std::abs(y - edge[0][1]) > fReach)
                break;
            fLargest = std::max(fLargest, std::abs(x - edge[0][0]));
        }
    }
    return fLargest;
}

TEST(RibbonTest, FarRibbonsStayWithinAQuarterPixelOfTheirStartInTheView)
{
    const struct {
        const char* pszWhat;
        int x2, y2;
        double fReach, fUnitsPerPixel;
        bool bFar;
    } cases[] = {
        {"an end in the view", 120, 300, 700, 1.0, false},
        {"an end just beyond the view", 120, 2000, 700, 1.0, false},
        {"a sibling a million places down", 120, -40000000, 700, 1.0, true},
        {"the same, up and left", -300, 40000000, 700, 1.0, true},
        {"zoomed out until the end nears the view", 120, -40000000, 5000000, 7000.0, false},
        {"ten thousand units down", 120, -10000, 700, 1.0, false},
        {"a hundred thousand units down", 120, -100000, 700, 1.0, true},
        {"zoomed out over a taller view", 120, -40000000, 70000, 100.0, true},
        {"no view", 120, -40000000, 700, 0.0, false},
    };
    for (const auto& c : cases) {
        const bool bFar = OpenGLPainter::IsFarRibbon(0, 0, c.x2, c.y2, c.fReach, c.fUnitsPerPixel);
        EXPECT_EQ(bFar, c.bFar) << c.pszWhat;
        // The bound is checked one way only, since a ribbon may be refused as far although it
        // hardly bends: with the reach at 5000000 the edges step aside by a few units, against an
        // allowance of 0.25 * 7000 = 1750.
        if (bFar) {
            EXPECT_LE(LargestSideStepWithin(0, 0, c.x2, c.y2, c.fReach), 0.25 * c.fUnitsPerPixel) << c.pszWhat;
        }
    }
}

} // namespace
