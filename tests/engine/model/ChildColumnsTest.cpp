#include "model/ChildColumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

namespace Quenmar::Savric {
namespace {

struct Box {
    bool bRight;
    int nBottom;
    int nTop;
};

// Children stacked in one or two columns, as the arrangement stacks them:
// each column downward (or upward) from nStart, random heights and gaps;
// with bTwoSides the sides alternate by chance.
std::vector<Box> Stacked(std::mt19937& random, std::size_t nChildren, bool bTwoSides, bool bDownward, int nStart)
{
    std::vector<Box> vBoxes;
    int nCursor[2] = {nStart, nStart};
    std::uniform_int_distribution<int> height(1, 60);
    std::uniform_int_distribution<int> gap(0, 8);
    for (std::size_t i = 0; i < nChildren; ++i) {
        const bool bRight = !bTwoSides || random() % 2 == 0;
        int& nAt = nCursor[bRight ? 1 : 0];
        const int nHeight = height(random);
        if (bDownward) {
            vBoxes.push_back({bRight, nAt - nHeight, nAt});
            nAt -= nHeight + gap(random);
        } else {
            vBoxes.push_back({bRight, nAt, nAt + nHeight});
            nAt += nHeight + gap(random);
        }
    }
    return vBoxes;
}

ChildColumns ColumnsOf(const std::vector<Box>& vBoxes)
{
    ChildColumns columns;
    columns.Clear();
    for (const Box& box : vBoxes)
        columns.Add(box.bRight, box.nBottom, box.nTop);
    columns.Finish();
    return columns;
}

bool Meets(const Box& box, const PaintBand& band)
{
    return box.nTop >= band.nBottom && box.nBottom <= band.nTop;
}

std::vector<std::uint32_t> Picks(const ChildColumns& columns, const PaintBand& band, int nParentBottom = 0,
                                 int nParentTop = 0, const std::vector<std::uint32_t>& vMust = {})
{
    std::vector<std::uint32_t> vPicks;
    columns.Pick(band, nParentBottom, nParentTop, vMust, vPicks);
    return vPicks;
}

// Without pixels and connectors, the picks are exactly the children whose
// boxes the band meets, in the parent's order, for both stacking directions
// and for two interleaved columns.
TEST(ChildColumns, PicksExactlyTheChildrenTheBandMeets)
{
    std::mt19937 random(7);
    for (int nCase = 0; nCase < 200; ++nCase) {
        const bool bTwoSides = nCase % 2 == 0;
        const bool bDownward = nCase % 4 < 2;
        const std::vector<Box> vBoxes = Stacked(random, 1 + random() % 600, bTwoSides, bDownward, 0);
        const ChildColumns columns = ColumnsOf(vBoxes);
        std::uniform_int_distribution<int> row(-20000, 20000);
        PaintBand band;
        band.nBottom = row(random);
        band.nTop = band.nBottom + int(random() % 3000);
        band.bConnectors = false;
        std::vector<std::uint32_t> vExpected;
        for (std::uint32_t i = 0; i < vBoxes.size(); ++i)
            if (Meets(vBoxes[i], band))
                vExpected.push_back(i);
        ASSERT_EQ(Picks(columns, band), vExpected) << "case " << nCase;
    }
}

// Boxes smaller than a pixel: one is visited per pixel row, every skipped
// one lies within the pixel row of a visited one, and the visited ones are
// about as many as the band has rows.
TEST(ChildColumns, VisitsOneChildPerPixelRowOfSmallBoxes)
{
    std::mt19937 random(11);
    const std::vector<Box> vBoxes = Stacked(random, 200000, true, true, 0);
    const ChildColumns columns = ColumnsOf(vBoxes);
    PaintBand band;
    band.nBottom = -3000000;
    band.nTop = -1000000;
    band.fPixel = 2000.0; // 1,000 rows
    band.bConnectors = false;
    const std::vector<std::uint32_t> vPicks = Picks(columns, band);
    EXPECT_LE(vPicks.size(), 2u * (1000u + 1u) * 2u);
    EXPECT_GE(vPicks.size(), 1000u);
    for (int nSide = 0; nSide < 2; ++nSide) {
        std::vector<Box> vPicked;
        for (std::uint32_t i : vPicks)
            if (vBoxes[i].bRight == (nSide == 1))
                vPicked.push_back(vBoxes[i]);
        for (std::uint32_t i = 0; i < vBoxes.size(); ++i) {
            const Box& box = vBoxes[i];
            if (box.bRight != (nSide == 1) || !Meets(box, band) || std::binary_search(vPicks.begin(), vPicks.end(), i))
                continue;
            const bool bCovered = std::any_of(vPicked.begin(), vPicked.end(), [&](const Box& picked) {
                return picked.nBottom <= box.nBottom && box.nTop <= picked.nBottom + band.fPixel;
            });
            ASSERT_TRUE(bCovered) << "child " << i << " is in no visited pixel row";
        }
    }
}

// Connectors from the parent to children beyond the band cross it: the
// nearest are all visited, farther ones ever fewer, those on the parent's
// side of the band or beyond the parent never.
TEST(ChildColumns, VisitsFewerConnectorsTheFartherTheyReach)
{
    // One column upward from the parent's place: 500,000 children 20 high.
    std::vector<Box> vBoxes;
    for (int i = 0; i < 500000; ++i)
        vBoxes.push_back({true, i * 20, i * 20 + 20});
    const ChildColumns columns = ColumnsOf(vBoxes);
    PaintBand band;
    band.nBottom = 100000;
    band.nTop = 101000;
    band.fPixel = 1.0;
    const std::vector<std::uint32_t> vPicks = Picks(columns, band, -50, 0);
    ASSERT_FALSE(vPicks.empty());
    // Nothing below the band: those connectors stay below it.
    EXPECT_EQ(vPicks.front(), 100000u / 20u - 1u); // the box touching the band's bottom
    std::set<std::uint32_t> picked(vPicks.begin(), vPicks.end());
    // Within the band and the first stretch beyond it every child.
    for (std::uint32_t i = 100000 / 20; i < 101000 / 20 + 128; ++i)
        ASSERT_TRUE(picked.count(i)) << i;
    // The last visited is as near the column's end as a step.
    const double fLastDistance = vBoxes[vPicks.back()].nBottom - band.nTop;
    EXPECT_LE(vBoxes.back().nBottom - vBoxes[vPicks.back()].nBottom, fLastDistance / 128.0 + 20.0);
    EXPECT_LT(vPicks.size(), 2000u);
    // Each step out is at most a share of the distance reached.
    for (std::size_t k = 1; k < vPicks.size(); ++k) {
        const double fDistance = vBoxes[vPicks[k - 1]].nBottom - band.nTop;
        const double fStep = vBoxes[vPicks[k]].nBottom - vBoxes[vPicks[k - 1]].nBottom;
        ASSERT_LE(fStep, std::max(fDistance / 128.0, 1.0) + 20.0) << k;
    }

    // The parent above the band: the same children's connectors run away
    // from it, only the band's own are visited.
    const std::vector<std::uint32_t> vAbove = Picks(columns, band, 200000, 200050);
    for (std::uint32_t i : vAbove)
        ASSERT_TRUE(Meets(vBoxes[i], band) || vBoxes[i].nTop < band.nBottom) << i;
    EXPECT_GT(vAbove.size(), 50u);
}

TEST(ChildColumns, OverlappingBoxesAreAllVisited)
{
    std::vector<Box> vBoxes;
    for (int i = 0; i < 300; ++i)
        vBoxes.push_back({true, i * 10, i * 10 + 25}); // each overlaps the next
    PaintBand band;
    band.nBottom = 5000;
    band.nTop = 6000;
    band.fPixel = 100.0;
    EXPECT_EQ(Picks(ColumnsOf(vBoxes), band).size(), vBoxes.size());
}

TEST(ChildColumns, ChildrenThatMustBeVisitedAreAdded)
{
    std::vector<Box> vBoxes;
    for (int i = 0; i < 1000; ++i)
        vBoxes.push_back({true, i * 10, i * 10 + 8});
    PaintBand band;
    band.nBottom = 0;
    band.nTop = 10000;
    band.fPixel = 1000.0;
    band.bConnectors = false;
    const std::vector<std::uint32_t> vPicks = Picks(ColumnsOf(vBoxes), band, 0, 0, {555, 3});
    EXPECT_TRUE(std::binary_search(vPicks.begin(), vPicks.end(), 555u));
    EXPECT_TRUE(std::binary_search(vPicks.begin(), vPicks.end(), 3u));
    EXPECT_LT(vPicks.size(), 40u);
    EXPECT_TRUE(std::is_sorted(vPicks.begin(), vPicks.end()));
}

// The child stacked next is found in either stacking direction; at a
// column's end there is none; a column out of order gives no answer.
TEST(ChildColumns, FindsTheChildStackedNext)
{
    std::mt19937 random(3);
    for (bool bDownward : {true, false}) {
        const std::vector<Box> vBoxes = Stacked(random, 400, true, bDownward, 0);
        const ChildColumns columns = ColumnsOf(vBoxes);
        for (std::uint32_t i = 0; i < vBoxes.size(); ++i)
            for (bool bUp : {true, false}) {
                // The expected: the same side's nearest box above (below).
                std::ptrdiff_t nExpected = -1;
                for (std::uint32_t k = 0; k < vBoxes.size(); ++k) {
                    if (vBoxes[k].bRight != vBoxes[i].bRight || k == i ||
                        (bUp ? vBoxes[k].nBottom < vBoxes[i].nTop : vBoxes[k].nTop > vBoxes[i].nBottom))
                        continue;
                    if (nExpected < 0 || (bUp ? vBoxes[k].nBottom < vBoxes[std::size_t(nExpected)].nBottom
                                              : vBoxes[k].nTop > vBoxes[std::size_t(nExpected)].nTop))
                        nExpected = k;
                }
                std::ptrdiff_t nFound = -2;
                ASSERT_TRUE(columns.Neighbour(i, vBoxes[i].bRight, vBoxes[i].nBottom, bUp, nFound));
                ASSERT_EQ(nFound, nExpected) << "child " << i << (bUp ? " up" : " down");
            }
    }
    std::vector<Box> vOverlapping;
    for (int i = 0; i < 10; ++i)
        vOverlapping.push_back({true, i * 10, i * 10 + 25});
    std::ptrdiff_t nFound = 0;
    EXPECT_FALSE(ColumnsOf(vOverlapping).Neighbour(3, true, 30, true, nFound));
}

} // namespace
} // namespace Quenmar::Savric
