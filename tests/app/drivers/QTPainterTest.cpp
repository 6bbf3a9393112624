/*
 * Draws single nodes and their contents with QTPainter and reads the result back from the node
 * pixmap. BeginGlyph creates that pixmap, the Draw calls paint into it, and EndGlyph drops it, so
 * an image has to be copied out in between. Coordinates are relative to the node, and untouched
 * pixels stay transparent, which lets the tests tell ink from background. The last tests break
 * this order on purpose and check what is reported.
 */
#include "QTDriverTestSupport.h"
#include "support/AssertRecorder.h"

#include "model/GlyphContent.h"

#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;
using Quenmar::Savric::Support::AssertRecorder;

namespace {

class QTPainterTest : public Support::QTDriverTest {
protected:
    // The root with the given frame, rendered into the node pixmap.
    QImage RenderFrame(const ShapeStyle& border)
    {
        Root()->Border() = border;
        // Kept in the fixture so that a test can pick its sample points from the size of the node
        // it has just rendered.
        Root()->GetBounds(nX_, nY_, nWidth_, nHeight_);
        // ASSERT_TRUE returns without a value and so cannot be used in a function that returns an
        // image.
        EXPECT_TRUE(pRenderer_->BeginGlyph(Root()));
        pRenderer_->DrawNodeFrame(Root());
        // Copied before EndGlyph, after which NodePixmap gives null.
        const QImage image = pRenderer_->NodePixmap()->toImage();
        pRenderer_->EndGlyph(Root());
        return image;
    }

    // The pen is green and the tests fill with other colours, so a sample tells border from fill.
    // Leaving out the stops gives a fill style without any colour of its own.
    static ShapeStyle Frame(std::uint8_t nShape, std::uint8_t nFill, std::vector<float> vPositions = {},
                            std::vector<Color> vColors = {})
    {
        ShapeStyle style;
        style.shape = nShape;
        style.penStyle = 1;
        style.penColor = green;
        style.penWidth = 3;
        style.fillStyle = nFill;
        style.SetStops(std::move(vPositions), std::move(vColors));
        return style;
    }

    int nX_ = 0, nY_ = 0, nWidth_ = 0, nHeight_ = 0;
};

TEST_F(QTPainterTest, NodePixmapHasTheNodeSizeAndStartsTransparent)
{
    int nX, nY, nWidth, nHeight;
    Root()->GetBounds(nX, nY, nWidth, nHeight);
    EXPECT_EQ(nullptr, pRenderer_->NodePixmap());
    ASSERT_TRUE(pRenderer_->BeginGlyph(Root()));
    ASSERT_NE(nullptr, pRenderer_->NodePixmap());
    const QImage image = pRenderer_->NodePixmap()->toImage();
    EXPECT_EQ(QSize(nWidth, nHeight), image.size());
    EXPECT_EQ(0, InkCount(image));
    pRenderer_->EndGlyph(Root());
    EXPECT_EQ(nullptr, pRenderer_->NodePixmap());
}

TEST_F(QTPainterTest, ShapeZeroDrawsNoFrameAtAll)
{
    EXPECT_EQ(0, InkCount(RenderFrame(Frame(0, 1, {0.0f}, {red}))));
}

TEST_F(QTPainterTest, SolidFillsTheShapeAndLeavesItsOutsideClear)
{
    // Shape 2 covers its corners, while 3 and 4 must leave the pixel at (1, 1) untouched.
    const struct {
        std::uint8_t nShape;
        bool bCornerClear;
    } cases[] = {{2, false}, {3, true}, {4, true}};
    for (const auto& c : cases) {
        const QImage image = RenderFrame(Frame(c.nShape, 1, {0.0f}, {red}));
        EXPECT_TRUE(IsNear(image, nWidth_ / 2, nHeight_ / 2, red)) << int(c.nShape);
        EXPECT_EQ(c.bCornerClear, IsClear(image, 1, 1)) << int(c.nShape);
    }
}

TEST_F(QTPainterTest, RectangleWithoutFillDrawsOnlyItsBorder)
{
    const QImage image = RenderFrame(Frame(2, 0));
    EXPECT_TRUE(IsClear(image, nWidth_ / 2, nHeight_ / 2));
    EXPECT_TRUE(IsNear(image, 0, nHeight_ / 2, green));
}

TEST_F(QTPainterTest, BottomLineLiesOnePenWidthAboveTheBottom)
{
    const QImage image = RenderFrame(Frame(1, 1, {0.0f}, {red}));
    // With the pen 3 wide, a node 40 high is sampled in row 37.
    EXPECT_TRUE(IsNear(image, nWidth_ / 2, nHeight_ - 3, green));
    // A red fill was asked for, yet this shape has no inside to fill.
    EXPECT_TRUE(IsClear(image, nWidth_ / 2, nHeight_ / 2));
    EXPECT_TRUE(IsClear(image, nWidth_ / 2, 1));
}

TEST_F(QTPainterTest, SolidFillWithoutStopsIsWhite)
{
    const QImage image = RenderFrame(Frame(2, 1));
    EXPECT_TRUE(IsNear(image, nWidth_ / 2, nHeight_ / 2, white));
}

TEST_F(QTPainterTest, LinearGradientRunsFromTopToBottom)
{
    const QImage image = RenderFrame(Frame(2, 15, {0.0f, 1.0f}, {red, blue}));
    // Both samples lie just inside the border of 3: for a height of 40 they are rows 4 and 35,
    // each with four rows between it and the edge.
    const QColor top = QColor::fromRgba(image.pixel(nWidth_ / 2, 4));
    const QColor bottom = QColor::fromRgba(image.pixel(nWidth_ / 2, nHeight_ - 5));
    EXPECT_GT(top.red(), top.blue());
    EXPECT_GT(bottom.blue(), bottom.red());
    // Horizontally the colour does not change.
    EXPECT_EQ(image.pixel(nWidth_ / 4, nHeight_ / 2), image.pixel(3 * nWidth_ / 4, nHeight_ / 2));
}

TEST_F(QTPainterTest, RadialGradientRunsFromTheCentreOutward)
{
    const QImage image = RenderFrame(Frame(2, 17, {0.0f, 1.0f}, {red, blue}));
    // The node's centre need not fall on a whole pixel, so the sample may already hold a little of
    // the second colour.
    EXPECT_TRUE(IsNear(image, nWidth_ / 2, nHeight_ / 2, red, 24));
    const QColor edge = QColor::fromRgba(image.pixel(nWidth_ - 5, nHeight_ / 2));
    EXPECT_GT(edge.blue(), edge.red());
}

TEST_F(QTPainterTest, CharacterIsDrawnInItsColourOnItsBaseline)
{
    Root()->Border() = Frame(0, 0);
    Character character(Root(), u"W", 0, 20, 0, blue, white);
    constexpr int nCharX = 10;
    constexpr int nCharY = 40;
    character.SetPosition(nCharX, nCharY);
    ASSERT_TRUE(pRenderer_->BeginGlyph(Root()));
    pRenderer_->DrawCharacter(Root(), &character);
    const QImage image = pRenderer_->NodePixmap()->toImage();

    int nLowestInk = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!IsClear(image, x, y)) {
                // Rows are visited from top to bottom, so the last one stored is the lowest with
                // ink.
                nLowestInk = y;
                // One pixel of slack on the left for antialiasing.
                EXPECT_GE(x, nCharX - 1);
                const QColor ink = QColor::fromRgba(image.pixel(x, y));
                EXPECT_GE(ink.blue(), ink.red());
            }
    // "W" stands on the baseline, 7 units above the element's y.
    EXPECT_NEAR(nCharY - 7, nLowestInk, 1);
}

TEST_F(QTPainterTest, CharacterWithoutTextDrawsNothing)
{
    Character character(Root(), WString(), 0, 20, 0, blue, white);
    character.SetPosition(10, 40);
    ASSERT_TRUE(pRenderer_->BeginGlyph(Root()));
    pRenderer_->DrawCharacter(Root(), &character);
    EXPECT_EQ(0, InkCount(pRenderer_->NodePixmap()->toImage()));
}

TEST_F(QTPainterTest, ImageIsDrawnAboveItsPosition)
{
    constexpr int nWidth = 4;
    constexpr int nHeight = 3;
    // One 32-bit value per pixel, while the Image takes its size in bytes: 4 * 3 pixels make 48.
    const std::vector<std::uint32_t> pixels(nWidth * nHeight, green);
    Image picture(Root(), u"green.png", reinterpret_cast<const unsigned char*>(pixels.data()),
                  static_cast<int>(pixels.size() * 4), nWidth, nHeight);
    picture.SetPosition(5, 20);
    ASSERT_TRUE(pRenderer_->BeginGlyph(Root()));
    pRenderer_->DrawImage(Root(), &picture);
    const QImage image = pRenderer_->NodePixmap()->toImage();

    EXPECT_EQ(nWidth * nHeight, InkCount(image));
    // The position is the lower left corner. At y = 20 a picture 3 high fills rows 17 to 19, and
    // from x = 5 it fills columns 5 to 8. The two clear samples lie just below and just left of
    // it.
    EXPECT_TRUE(IsNear(image, 5, 17, green, 0));
    EXPECT_TRUE(IsNear(image, 8, 19, green, 0));
    EXPECT_TRUE(IsClear(image, 5, 20));
    EXPECT_TRUE(IsClear(image, 4, 17));
}

TEST_F(QTPainterTest, ImageWithTooFewPixelsIsNotRead)
{
    const std::vector<std::uint32_t> pixels(5, green);
    // The stated size of 4 by 3 needs 48 bytes, but only 5 * 4 = 20 are given. The picture must be
    // left out whole, not drawn as far as the data reaches.
    Image picture(Root(), u"short.png", reinterpret_cast<const unsigned char*>(pixels.data()),
                  static_cast<int>(pixels.size() * 4), 4, 3);
    picture.SetPosition(5, 20);
    ASSERT_TRUE(pRenderer_->BeginGlyph(Root()));
    pRenderer_->DrawImage(Root(), &picture);
    EXPECT_EQ(0, InkCount(pRenderer_->NodePixmap()->toImage()));
}

TEST_F(QTPainterTest, DrawingWithoutANodePixmapIsReported)
{
    AssertRecorder recorder;
    Character character(Root(), u"W", 0, 20, 0, blue, white);
    // No BeginGlyph came before, so each of the two calls has to report the absent pixmap once and
    // return without drawing.
    pRenderer_->DrawNodeFrame(Root());
    pRenderer_->DrawCharacter(Root(), &character);
    EXPECT_EQ(2u, recorder.Count());
    EXPECT_TRUE(recorder.Has("pNodePixmap_"));
}

TEST_F(QTPainterTest, BeginningAgainEndsTheHeldPixmapFirst)
{
    AssertRecorder recorder;
    ASSERT_TRUE(pRenderer_->BeginGlyph(Root()));
    pRenderer_->DrawNodeFrame(Root());
    // The EndGlyph in between is left out on purpose. The call reports the held pixmap but still
    // succeeds, and the new one must not show the frame drawn into the old.
    ASSERT_TRUE(pRenderer_->BeginGlyph(Root()));
    EXPECT_EQ(std::vector<std::string>{"!pNodePixmap_"}, recorder.Expressions());
    EXPECT_EQ(0, InkCount(pRenderer_->NodePixmap()->toImage()));
}

} // namespace
