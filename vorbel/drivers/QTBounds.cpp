#include "drivers/QTBounds.h"

#include "base/Assert.h"
#include "model/GlyphContent.h"

#include <QChar>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <private/qtextengine_p.h>

#include <algorithm>

using namespace Quenmar::Savric;

// The width is the advance, so that elements of one row follow each other
// without gaps or overlaps. The height is that of the text's bounding rectangle
// at screen resolution (node images have one pixel per map unit), covering
// ascent and descent: the row placement raises every row by the height of the
// row below it, and the painters draw the baseline at a fixed distance above.
void QTBounds::Measure(Character* pChar, const WString& strFamily)
{
    if (!SAVRIC_CHECK(pChar))
        return;
    if (pChar->Text().empty())
        return;
    SizedFont& font = Font(strFamily, pChar->FontHeight(), pChar->Style());
    auto kept = font.sizes.find(pChar->Text());
    if (kept == font.sizes.end()) {
        const Size size = MeasureText(font.font, QString::fromStdU16String(pChar->Text()));
        if (nTexts_ >= nKeptTexts_)
            DropSizes();
        kept = font.sizes.emplace(pChar->Text(), size).first;
        ++nTexts_;
    }
    pChar->SetBounds(0, 0, kept->second.nWidth, kept->second.nHeight);
}

// The figures of QFontMetrics::horizontalAdvance and QFontMetrics::boundingRect,
// computed the way they compute them but from one shaping of the text: the
// advance up to the first variable-length separator, the rectangle's height
// rounded as QRect rounds it.
QTBounds::Size QTBounds::MeasureText(const QFont& font, const QString& qstrText)
{
    QStackTextEngine engine(qstrText, font);
    qsizetype nAdvanced = qstrText.indexOf(QChar(0x9C));
    if (nAdvanced < 0)
        nAdvanced = qstrText.size();
    const int nWidth = nAdvanced == 0 ? 0 : qRound(engine.width(0, static_cast<int>(nAdvanced)));
    const glyph_metrics_t box = engine.boundingBox(0, static_cast<int>(qstrText.size()));
    return {nWidth, qRound(box.height)};
}

QFont QTBounds::CharacterFont(const WString& strFamily, Int16 nHeight, Int16 nStyle)
{
    QFont font(QString::fromStdU16String(strFamily));
    // Qt refuses sizes below one point; such a character keeps the default size.
    if (0 < nHeight)
        font.setPointSize(nHeight);
    font.setWeight((nStyle & StyleBold) ? QFont::Bold : QFont::Normal);
    font.setItalic((nStyle & StyleItalic) != 0);
    font.setUnderline((nStyle & StyleUnderline) != 0);
    font.setStrikeOut((nStyle & StyleStrikeOut) != 0);
    return font;
}

int QTBounds::MeasuringDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    return pScreen ? qRound(pScreen->logicalDotsPerInchY()) : 96;
}

QTBounds::SizedFont& QTBounds::Font(const WString& strFamily, Int16 nHeight, Int16 nStyle)
{
    if (pLastFont_ && pLastFont_->nHeight == nHeight && pLastFont_->nStyle == nStyle &&
        *pLastFont_->pstrFamily == strFamily)
        return *pLastFont_;
    auto family = families_.find(strFamily);
    if (family == families_.end())
        family = families_.emplace(strFamily, std::deque<SizedFont>()).first;
    std::deque<SizedFont>& fonts = family->second;
    auto font = std::find_if(fonts.begin(), fonts.end(), [&](const SizedFont& sized) {
        return sized.nHeight == nHeight && sized.nStyle == nStyle;
    });
    pLastFont_ = font != fonts.end()
                     ? &*font
                     : &fonts.emplace_back(
                           SizedFont{&family->first, nHeight, nStyle, CharacterFont(strFamily, nHeight, nStyle), {}});
    return *pLastFont_;
}

void QTBounds::DropSizes()
{
    for (auto& family : families_)
        for (SizedFont& font : family.second)
            font.sizes.clear();
    nTexts_ = 0;
}
