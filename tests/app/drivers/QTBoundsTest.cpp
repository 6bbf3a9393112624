/*
 * Measures short texts through QTBounds and compares the sizes with each other instead of with
 * fixed pixel numbers, which would depend on the installed fonts. The Measured helper builds a
 * parentless Character, has it measured and hands back the resulting size. The remaining tests
 * check the font built from the style bits, an empty text, and the report made for a null element.
 */
#include "support/AppTestSupport.h"
#include "support/AssertRecorder.h"

#include "drivers/QTBounds.h"
#include "model/GlyphContent.h"

#include <QFont>

using namespace Quenmar::Savric;
using Quenmar::Savric::Support::AppTest;
using Quenmar::Savric::Support::AssertRecorder;

namespace {

const WString family = u"DejaVu Sans";

struct Size {
    int nWidth;
    int nHeight;
};

// Measuring must change the size only, so each call also checks that the position is still 0, 0.
Size Measured(const WString& strText, Int16 nHeight = 12, Int16 nStyle = 0)
{
    Character character(nullptr, strText, 0, nHeight, nStyle, 0xFF000000, 0xFFFFFFFF);
    QTBounds bounds;
    bounds.Measure(&character, family);
    EXPECT_EQ(0, character.X());
    EXPECT_EQ(0, character.Y());
    return {character.Width(), character.Height()};
}

class QTBoundsTest : public AppTest {};

TEST_F(QTBoundsTest, MeasuresTheAdvanceAndTheBoundingHeight)
{
    const Size one = Measured(u"W");
    const Size two = Measured(u"WW");
    EXPECT_GT(one.nWidth, 0);
    EXPECT_GT(one.nHeight, 0);
    EXPECT_GT(two.nWidth, one.nWidth);
    // Height belongs to the font, not to the length of the text.
    EXPECT_EQ(one.nHeight, two.nHeight);
}

TEST_F(QTBoundsTest, LargerPointSizesMeasureLarger)
{
    const Size small = Measured(u"Map", 10);
    const Size large = Measured(u"Map", 24);
    EXPECT_GT(large.nWidth, small.nWidth);
    EXPECT_GT(large.nHeight, small.nHeight);
}

TEST_F(QTBoundsTest, BoldIsAtLeastAsWideAsRegular)
{
    // Equal widths pass, since a bold face may have the same advances as the regular one.
    EXPECT_GE(Measured(u"Mind map", 14, 1).nWidth, Measured(u"Mind map", 14, 0).nWidth);
}

TEST_F(QTBoundsTest, StyleBitsSelectTheFontFaces)
{
    // Each bit is tried alone and then all together: 15 is 1 + 2 + 4 + 8, so all four faces are
    // expected at once.
    const struct {
        Int16 nStyle;
        bool bBold, bItalic, bUnderline, bStrikeOut;
    } cases[] = {
        {0, false, false, false, false}, {1, true, false, false, false}, {2, false, true, false, false},
        {4, false, false, true, false},  {8, false, false, false, true}, {15, true, true, true, true},
    };
    for (const auto& c : cases) {
        const QFont font = QTBounds::CharacterFont(family, 16, c.nStyle);
        EXPECT_EQ(16, font.pointSize()) << c.nStyle;
        EXPECT_EQ(c.bBold, font.weight() == QFont::Bold) << c.nStyle;
        EXPECT_EQ(c.bItalic, font.italic()) << c.nStyle;
        EXPECT_EQ(c.bUnderline, font.underline()) << c.nStyle;
        EXPECT_EQ(c.bStrikeOut, font.strikeOut()) << c.nStyle;
    }
}

TEST_F(QTBoundsTest, EmptyTextKeepsTheOldSize)
{
    Character character(nullptr, WString(), 0, 12, 0, 0xFF000000, 0xFFFFFFFF);
    // Four different values, so a field that was reset or swapped shows up.
    character.SetBounds(3, 4, 50, 60);
    QTBounds bounds;
    bounds.Measure(&character, family);
    EXPECT_EQ(3, character.X());
    EXPECT_EQ(4, character.Y());
    EXPECT_EQ(50, character.Width());
    EXPECT_EQ(60, character.Height());
}

TEST_F(QTBoundsTest, MissingCharacterIsReported)
{
    AssertRecorder recorder;
    QTBounds bounds;
    bounds.Measure(nullptr, family);
    ASSERT_EQ(1u, recorder.Count());
    EXPECT_EQ("pChar", recorder.Entries()[0].expression);
    EXPECT_EQ("QTBounds.cpp", recorder.Entries()[0].file);
    // This is the line of the assertion within QTBounds.cpp. Moving that assertion means changing
    // the number here.
    EXPECT_EQ(26, recorder.Entries()[0].line);
}

} // namespace
