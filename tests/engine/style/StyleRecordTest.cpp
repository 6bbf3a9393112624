#include "style/Style.h"

#include <gtest/gtest.h>

using namespace Quenmar::Savric;

// Painters take a solid fill and a connector's line colour from the first
// stop; a style without stops draws white.
TEST(ShapeStyleRecord, TheFirstStopColourFallsBackToWhite)
{
    ShapeStyle style;
    EXPECT_TRUE(style.stopColors.empty());
    EXPECT_EQ(style.FirstStopColor(), 0xFFFFFFFFu);
    style.stopPositions = {0.0f, 1.0f};
    style.stopColors = {0xFF102030, 0xFF405060};
    EXPECT_EQ(style.FirstStopColor(), 0xFF102030u);

    ShapeStyle copy = style;
    copy.stopColors.front() = 0xFF000000;
    copy.stopPositions.push_back(0.5f);
    EXPECT_EQ(style.FirstStopColor(), 0xFF102030u);
    EXPECT_EQ(style.stopPositions.size(), 2u);
}
