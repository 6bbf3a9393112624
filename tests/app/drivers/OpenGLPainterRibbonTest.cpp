// The control points of the curved connector band.
#include "drivers/OpenGLPainter.h"

#include <gtest/gtest.h>

namespace {

TEST(RibbonTest, BendDirectionFollowsTheSignsOfTheOffsets)
{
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

} // namespace
