#include "layout/Layout.h"
#include "model/GlyphContent.h"
#include "model/Node.h"
#include "painter/Painter.h"

#include "support/AssertRecorder.h"
#include "support/RecordingDriver.h"

#include "TreeBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::Savric {
namespace {

using Support::AssertRecorder;
using Support::Position;
using Support::PositionOf;
using Support::RecordingDriver;

// A node whose content elements have exact sizes; the elements are owned here.
class ContentNode {
public:
    ContentNode(std::uint8_t nPaddingLeft, std::uint8_t nPaddingTop) { node_.SetPadding(nPaddingLeft, nPaddingTop); }

    Character* Text(WChar nCode, int nWidth, int nHeight)
    {
        auto pChar = std::make_unique<Character>(&node_, nCode, 0, nHeight, 0, 0xFF000000, 0xFFFFFFFF);
        pChar->SetBounds(0, 0, nWidth, nHeight);
        // Positions nothing has set, to see which elements were placed.
        pChar->SetPosition(-1, -1);
        if (nCode < 32)
            pChar->SetVisible(false);
        return Append(std::move(pChar));
    }

    Image* Picture(int nWidth, int nHeight)
    {
        const std::vector<unsigned char> vData(static_cast<std::size_t>(nWidth * nHeight * 4), 0x7F);
        auto pImage = std::make_unique<Image>(&node_, u"picture.png", vData.data(), static_cast<int>(vData.size()),
                                              nWidth, nHeight);
        return Append(std::move(pImage));
    }

    int Height()
    {
        int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
        node_.GetBounds(nX, nY, nWidth, nHeight);
        return nHeight;
    }

    Node* operator->() { return &node_; }
    Node* Get() { return &node_; }

private:
    template <typename T> T* Append(std::unique_ptr<T> pContent)
    {
        T* pRaw = pContent.get();
        contents_.push_back(std::move(pContent));
        node_.AddContent(pRaw);
        return pRaw;
    }

    // Declared first so that they outlive the node, whose rows still point at them.
    std::vector<std::unique_ptr<GlyphContent>> contents_;
    Node node_;
};

struct PaintingPainter {
    PaintingPainter() { painter.SetDriver(&driver); }
    RecordingDriver driver;
    Painter painter;
};

TEST(ContentPlacement, OneCharacterSitsOnThePaddingAboveTheBottomEdge)
{
    ContentNode node(20, 20);
    Character* pA = node.Text(u'A', 15, 22);
    PaintingPainter p;
    p.painter.PlaceContent(node.Get(), false);
    EXPECT_EQ(PositionOf(pA), (Position{20, node.Height() - 20}));
    EXPECT_EQ(p.driver.Calls(), (std::vector<RecordingDriver::Call>{{"DrawCharacter", node.Get(), pA}}));
}

// Top row A (20 high) and a line break, bottom row B (24 high) and C: the bottom
// row sits pt above the bottom edge, the top row 24 + 24 * 20 / 100 above it.
// The invisible line break takes no room and is not drawn; its position is
// where its row ends. Rows are drawn bottom first, left to right.
TEST(ContentPlacement, RowsStackUpwardFromTheBottomRow)
{
    ContentNode node(20, 10);
    Character* pA = node.Text(u'A', 10, 20);
    Character* pBreak = node.Text(u'\n', 9, 20);
    Character* pB = node.Text(u'B', 12, 24);
    Character* pC = node.Text(u'C', 8, 16);
    PaintingPainter p;
    p.painter.PlaceContent(node.Get(), false);

    const int nHeight = node.Height();
    EXPECT_EQ(PositionOf(pB), (Position{20, nHeight - 10}));
    EXPECT_EQ(PositionOf(pC), (Position{32, nHeight - 10}));
    EXPECT_EQ(PositionOf(pA), (Position{20, nHeight - 10 - 28}));
    EXPECT_EQ(PositionOf(pBreak), (Position{30, nHeight - 10 - 28}));
    // The break keeps its measured size.
    EXPECT_EQ(pBreak->Width(), 9);
    EXPECT_EQ(p.driver.Calls(), (std::vector<RecordingDriver::Call>{{"DrawCharacter", node.Get(), pB},
                                                                    {"DrawCharacter", node.Get(), pC},
                                                                    {"DrawCharacter", node.Get(), pA}}));
}

// A, two breaks, B (all 20 high): the empty line between is as high as the
// break it holds, so A sits two lines of 20 + 20 * 20 / 100 above B, and the
// node's measured size holds the three rows; breaks take no width.
TEST(ContentPlacement, AnEmptyLineBetweenRowsIsOneLineHigh)
{
    ContentNode node(20, 10);
    Character* pA = node.Text(u'A', 10, 20);
    node.Text(u'\n', 9, 20);
    node.Text(u'\n', 9, 20);
    Character* pB = node.Text(u'B', 12, 20);
    PaintingPainter p;
    p.painter.PlaceContent(node.Get(), false);

    const int nHeight = node.Height();
    EXPECT_EQ(nHeight, 3 * (20 + 4) + 2 * 10);
    EXPECT_EQ(PositionOf(pB), (Position{20, nHeight - 10}));
    EXPECT_EQ(PositionOf(pA), (Position{20, nHeight - 10 - 48}));
    int nX = 0, nY = 0, nWidth = 0, nH = 0;
    node->GetBounds(nX, nY, nWidth, nH);
    EXPECT_EQ(nWidth, 12 + 2 * 20);
}

// A 40-high picture beside 20-high text raises the next row by 40, but only
// the text height scales the spacing: 40 + 20 * 20 / 100.
TEST(ContentPlacement, ImageCountsForRowHeightButNotForSpacing)
{
    ContentNode node(20, 10);
    Character* pTop = node.Text(u'X', 10, 18);
    node.Text(u'\n', 0, 18);
    Image* pImage = node.Picture(30, 40);
    Character* pText = node.Text(u'y', 10, 20);
    PaintingPainter p;
    p.painter.PlaceContent(node.Get(), false);

    const int nHeight = node.Height();
    EXPECT_EQ(PositionOf(pImage), (Position{20, nHeight - 10}));
    EXPECT_EQ(PositionOf(pText), (Position{50, nHeight - 10}));
    EXPECT_EQ(PositionOf(pTop), (Position{20, nHeight - 10 - 44}));
    EXPECT_EQ(p.driver.Operations(), (std::vector<std::string>{"DrawImage", "DrawCharacter", "DrawCharacter"}));
}

// Rows lower than a root's usual text rise by their own height, as the
// node's measured size counts them: 18 + 18 * 20 / 100, then 22 + 22 * 20 / 100;
// the top row stays inside the node.
TEST(ContentPlacement, LowRowsRiseByTheirOwnHeight)
{
    ContentNode node(20, 20);
    Character* pFirst = node.Text(u'a', 10, 20);
    node.Text(u'\n', 0, 20);
    Character* pSecond = node.Text(u'b', 10, 22);
    node.Text(u'\n', 0, 20);
    Character* pThird = node.Text(u'c', 10, 18);
    PaintingPainter p;
    p.painter.PlaceContent(node.Get(), false);

    const int nBottom = node.Height() - 20;
    EXPECT_EQ(PositionOf(pThird), (Position{20, nBottom}));
    EXPECT_EQ(PositionOf(pSecond), (Position{20, nBottom - 21}));
    EXPECT_EQ(PositionOf(pFirst), (Position{20, nBottom - 47}));
    EXPECT_GE(pFirst->Y() - 20, 20);
}

// Content ending with a line break has an empty last row, as high as the
// break: the row above rises by it, and the node holds it.
TEST(ContentPlacement, TrailingEmptyRowIsOneLineHigh)
{
    for (const int nBreak : {20, 30}) {
        ContentNode node(20, 20);
        Character* pA = node.Text(u'A', 10, 20);
        node.Text(u'\n', 0, nBreak);
        PaintingPainter p;
        p.painter.PlaceContent(node.Get(), false);
        const int nLine = nBreak + nBreak * 20 / 100;
        EXPECT_EQ(node->EmptyLastRowHeight(), nBreak);
        EXPECT_EQ(node.Height(), 2 * 20 + nLine + nLine);
        EXPECT_EQ(PositionOf(pA), (Position{20, node.Height() - 20 - nLine})) << nBreak;
    }
}

TEST(ContentPlacement, MissingNodeIsReportedAndNothingDrawn)
{
    PaintingPainter p;
    AssertRecorder asserts;
    p.painter.PlaceContent(nullptr, false);
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pGlyph"});
    EXPECT_EQ(asserts.Entries().front().file, "Painter.cpp");
    EXPECT_TRUE(p.driver.Calls().empty());
}

// ------------------------------------------------------------ TetragonLayout

TEST(TetragonLayout, LayoutGlyphMeasuresADirtyNode)
{
    ContentNode node(20, 10);
    node.Text(u'A', 15, 22);
    TetragonLayout layout(30);
    AssertRecorder asserts;
    EXPECT_TRUE(layout.LayoutGlyph(node.Get(), 0, 0));
    EXPECT_EQ(node->Width(), 15 + 40);
    EXPECT_EQ(node->Height(), 22 + 20);
    EXPECT_TRUE(asserts.Empty());
    // The set is never filled.
    EXPECT_EQ(layout.Size(), 0u);
    EXPECT_EQ(layout.begin(), layout.end());
}

TEST(TetragonLayout, LayoutGlyphReportsAZeroLengthAndAMissingGlyph)
{
    Node node;
    struct Case {
        int nLength;
        Glyph* pGlyph;
        std::vector<std::string> vAsserts;
    };
    const Case cases[] = {
        {30, nullptr, {"pGlyph"}},
        {0, &node, {"nLength_!=0"}},
        {0, nullptr, {"nLength_!=0", "pGlyph"}},
    };
    for (const Case& c : cases) {
        TetragonLayout layout(c.nLength);
        AssertRecorder asserts;
        EXPECT_FALSE(layout.LayoutGlyph(c.pGlyph, 0, 0));
        EXPECT_EQ(asserts.Expressions(), c.vAsserts);
        for (const auto& entry : asserts.Entries())
            EXPECT_EQ(entry.file, "Layout.cpp");
    }
}

} // namespace
} // namespace Quenmar::Savric
