#include "style/Style.h"
#include "style/Theme.h"

#include <gtest/gtest.h>

using namespace Quenmar::Savric;

// Painters take a solid fill and a connector's line colour from the first
// stop; a style without stops draws white.
TEST(ShapeStyleRecord, TheFirstStopColourFallsBackToWhite)
{
    ShapeStyle style;
    EXPECT_TRUE(style.StopColors().empty());
    EXPECT_EQ(style.FirstStopColor(), 0xFFFFFFFFu);
    style.SetStops({0.0f, 1.0f}, {0xFF102030, 0xFF405060});
    EXPECT_EQ(style.FirstStopColor(), 0xFF102030u);
    style.SetStops({}, {});
    EXPECT_TRUE(style.StopPositions().empty());
    EXPECT_EQ(style.FirstStopColor(), 0xFFFFFFFFu);
}

// Copies share their stops, and new stops on a copy leave the original as it was.
TEST(ShapeStyleRecord, CopiesShareStopsUntilOneIsGivenNewOnes)
{
    ShapeStyle style;
    style.SetStops({0.0f, 1.0f}, {0xFF102030, 0xFF405060});
    ShapeStyle copy = style;
    EXPECT_EQ(&copy.StopColors(), &style.StopColors());
    copy.SetStops({0.0f, 0.5f, 1.0f}, {0xFF000000, 0xFF000000, 0xFF000000});
    EXPECT_EQ(style.FirstStopColor(), 0xFF102030u);
    EXPECT_EQ(style.StopPositions(), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(copy.StopPositions().size(), 3u);
}

// Every node frame and connector of a level is styled by the theme: they all
// hold one set of stops instead of a copy each.
TEST(ShapeStyleRecord, TheThemeGivesEveryStyleOfALevelTheSameStops)
{
    DefaultTheme theme;
    for (int nLevel : {0, 1}) {
        ShapeStyle first, second;
        theme.BorderStyle(nLevel, 0, nLevel == 0, first);
        theme.BorderStyle(nLevel, 3, nLevel == 0, second);
        ASSERT_FALSE(first.StopColors().empty()) << nLevel;
        EXPECT_EQ(&first.StopColors(), &second.StopColors()) << nLevel;
    }
    ShapeStyle firstEdge, secondEdge;
    theme.EdgeStyle(2, 0, false, firstEdge);
    theme.EdgeStyle(2, 1, false, secondEdge);
    EXPECT_EQ(&firstEdge.StopColors(), &secondEdge.StopColors());
}
