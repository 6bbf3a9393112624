// The kept metrics and sizes must give exactly what fresh font metrics give,
// whichever fonts and texts come in whatever order.
#include "support/AppTestSupport.h"

#include "drivers/QTBounds.h"
#include "model/GlyphContent.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

using namespace Quenmar::Savric;
using Quenmar::Savric::Support::AppTest;

namespace {

struct Size {
    int nWidth;
    int nHeight;
    bool operator==(const Size&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Size& size)
{
    return os << size.nWidth << " x " << size.nHeight;
}

struct Font {
    WString strFamily;
    Int16 nHeight;
    Int16 nStyle;
};

Size MeasuredBy(QTBounds& bounds, const Font& font, const WString& strText)
{
    Character character(nullptr, strText, 0, font.nHeight, font.nStyle, 0xFF000000, 0xFFFFFFFF);
    bounds.Measure(&character, font.strFamily);
    return {character.Width(), character.Height()};
}

Size Fresh(const Font& font, const WString& strText)
{
    const QFontMetrics metrics(QTBounds::CharacterFont(font.strFamily, font.nHeight, font.nStyle));
    const QString qstrText = QString::fromStdU16String(strText);
    const QRect rect = metrics.boundingRect(qstrText);
    return {metrics.horizontalAdvance(qstrText), rect.bottom() - rect.top() + 1};
}

std::string Describe(const Font& font, const WString& strText)
{
    return QString::fromStdU16String(font.strFamily + u" / " + strText).toStdString() + " / " +
           std::to_string(font.nHeight) + " / " + std::to_string(font.nStyle);
}

const std::vector<Font> kFonts = {
    {u"DejaVu Sans", 12, 0},
    {u"DejaVu Sans", 12, StyleBold},
    {u"DejaVu Sans", 30, StyleItalic},
    {u"DejaVu Serif", 12, 0},
    {u"DejaVu Serif", 9, 15},
    {u"DejaVu Sans Mono", 18, StyleUnderline},
    {u"Tahoma", 18, 0},
    {u"Tahoma", 0, 0},
    {u"Tahoma", -3, StyleStrikeOut},
};

// Ligatures, accents, a character from another script, a tab, a lone letter;
// right-to-left and mixed directions, stacked combining marks (glyphs moved up
// and down), the separator that ends the advance but not the bounding box, a
// character outside the basic plane, and line ends.
const std::vector<WString> kTexts = {u"W",
                                     u"Mind map",
                                     u"office affluent",
                                     u"\u00dcber \u00e9t\u00e9",
                                     u"\u4e2d\u6587",
                                     u"a\tb",
                                     u"  spaced  ",
                                     u"\u05e9\u05dc\u05d5\u05dd abc \u0645\u0631\u062d\u0628\u0627",
                                     u"x\u0301\u0323\u0302y\u0327",
                                     u"short\u009clonger variant",
                                     u"\u009cafter",
                                     u"\U0001F600 \U0001D11E",
                                     u"\r\n",
                                     u"line\none"};

class QTBoundsCacheTest : public AppTest {};

TEST_F(QTBoundsCacheTest, KeptSizesEqualFreshMetricsInEveryFont)
{
    QTBounds bounds;
    // Twice over, all fonts for each text in turn, so every second answer comes
    // from what was kept and the same text follows itself in other fonts.
    for (int nRound = 0; nRound < 2; ++nRound)
        for (const WString& strText : kTexts)
            for (const Font& font : kFonts)
                EXPECT_EQ(MeasuredBy(bounds, font, strText), Fresh(font, strText))
                    << Describe(font, strText) << ", round " << nRound;
    EXPECT_EQ(bounds.KeptTexts(), kTexts.size() * kFonts.size());
}

TEST_F(QTBoundsCacheTest, AFullStoreStartsAfreshAndStillMeasuresRight)
{
    QTBounds bounds(3);
    const Font& font = kFonts[0];
    for (int nRound = 0; nRound < 2; ++nRound)
        for (const WString& strText : kTexts) {
            EXPECT_EQ(MeasuredBy(bounds, font, strText), Fresh(font, strText)) << Describe(font, strText);
            EXPECT_LE(bounds.KeptTexts(), 3u);
            EXPECT_GE(bounds.KeptTexts(), 1u);
        }
}

// Texts measured ahead, on several threads each with fonts of its own, get
// the sizes fresh metrics give; measuring them in the order they were
// announced takes those sizes and keeps none of them: most texts of a large
// map are met once.
TEST_F(QTBoundsCacheTest, TextsMeasuredAheadKeepTheSizesFreshMetricsGive)
{
    std::vector<TextInFont> texts;
    for (std::size_t i = 0; i < 1200; ++i) {
        const Font& font = kFonts[i % kFonts.size()];
        const WString strNumber = QString::number(i / 7).toStdU16String();
        texts.push_back({kTexts[i % kTexts.size()] + strNumber, font.strFamily, font.nHeight, font.nStyle});
    }
    texts.push_back(texts.front()); // twice
    texts.push_back({u"", u"Tahoma", 18, 0});
    for (const std::size_t nKept : {QTBounds::kKeptTexts, std::size_t(50)}) {
        SCOPED_TRACE(nKept);
        QTBounds bounds(nKept);
        bounds.MeasureAhead(texts);
        for (const TextInFont& text : texts) {
            const Font font{text.family, text.nHeight, text.nStyle};
            if (!text.text.empty()) {
                EXPECT_EQ(MeasuredBy(bounds, font, text.text), Fresh(font, text.text)) << Describe(font, text.text);
            }
        }
        EXPECT_EQ(bounds.KeptTexts(), 0u);
    }
}

// The texts are measured in the background: a measurer may go, or start
// afresh, while they are still being shaped.
TEST_F(QTBoundsCacheTest, TextsStillBeingMeasuredAheadDoNotOutliveTheirStore)
{
    std::vector<TextInFont> texts;
    for (std::size_t i = 0; i < 3000; ++i)
        texts.push_back({u"text " + QString::number(i).toStdU16String(), u"DejaVu Sans", 12, 0});
    {
        QTBounds bounds;
        bounds.MeasureAhead(texts);
    }
    QTBounds bounds(100);
    bounds.MeasureAhead(texts);
    // Each of these fills the newer half and moves the texts ahead to the older.
    const Font font{u"DejaVu Sans", 12, 0};
    for (int i = 0; i < 120; ++i) {
        const WString strText = u"other " + QString::number(i).toStdU16String();
        EXPECT_EQ(MeasuredBy(bounds, font, strText), Fresh(font, strText));
    }
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(MeasuredBy(bounds, font, texts[i].text), Fresh(font, texts[i].text));
    }
    EXPECT_LE(bounds.KeptTexts(), 100u);
}

// Texts are measured ahead while the caller goes on: measuring them at once,
// announcing more before the threads are done, and a full table dropped
// while they still measure all give the sizes fresh metrics give.
TEST_F(QTBoundsCacheTest, MeasuringWhileTextsAreMeasuredAheadGivesFreshSizes)
{
    QTBounds bounds(1000);
    std::vector<std::pair<Font, WString>> all;
    for (int nRound = 0; nRound < 4; ++nRound) {
        std::vector<TextInFont> texts;
        for (std::size_t i = 0; i < 600; ++i) {
            const Font& font = kFonts[i % kFonts.size()];
            const WString strText =
                kTexts[i % kTexts.size()] + QString::number(nRound * 1000 + int(i)).toStdU16String();
            texts.push_back({strText, font.strFamily, font.nHeight, font.nStyle});
            all.emplace_back(font, strText);
        }
        bounds.MeasureAhead(texts);
        // The first texts of the round at once, where the threads start too.
        for (std::size_t i = 0; i < 600; i += 3) {
            const Font font{texts[i].family, texts[i].nHeight, texts[i].nStyle};
            EXPECT_EQ(MeasuredBy(bounds, font, texts[i].text), Fresh(font, texts[i].text))
                << Describe(font, texts[i].text);
        }
        EXPECT_LE(bounds.KeptTexts(), 1000u);
    }
    for (const auto& [font, strText] : all)
        EXPECT_EQ(MeasuredBy(bounds, font, strText), Fresh(font, strText)) << Describe(font, strText);
}

} // namespace

// Readers measure texts in the order they announced them, but some in another
// font than they guessed, and some that they never announced: each still
// takes the size of its own font.
TEST_F(QTBoundsCacheTest, TextsMeasuredOtherwiseThanAnnouncedTakeTheirOwnSizes)
{
    const Font announced{u"DejaVu Sans", 12, 0};
    const Font other{u"DejaVu Serif", 20, StyleBold};
    std::vector<TextInFont> texts;
    for (const WString& strText : kTexts)
        texts.push_back({strText + u" ahead", announced.strFamily, announced.nHeight, announced.nStyle});
    QTBounds bounds;
    bounds.MeasureAhead(texts);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Font& font = i % 3 == 1 ? other : announced;
        const WString strText = i % 5 == 2 ? u"never announced " + kTexts[i] : texts[i].text;
        EXPECT_EQ(MeasuredBy(bounds, font, strText), Fresh(font, strText)) << Describe(font, strText);
    }
    for (const TextInFont& text : texts)
        EXPECT_EQ(MeasuredBy(bounds, other, text.text), Fresh(other, text.text)) << Describe(other, text.text);
}
