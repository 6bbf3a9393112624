#include "drivers/QTBounds.h"

#include "base/Assert.h"
#include "model/GlyphContent.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

using namespace Quenmar::Savric;

// The width is the advance, so that elements of one row follow each other
// without gaps or overlaps. The height is that of the text's bounding
// rectangle at screen resolution, which covers ascent and descent: the row
// placement raises every row by the height of the row below it, and the
// painters draw the baseline at a fixed distance above the row's bottom.
// Node images are made at one pixel per map unit, which is why the screen's
// metrics are the right ones.
void QTBounds::Measure(Character* pChar, const WString& strFamily)
{
    if (!SAVRIC_CHECK(pChar))
        return;
    if (pChar->Text().empty())
        return;
    SizedFont& font = Font(strFamily, pChar->FontHeight(), pChar->Style());
    auto kept = font.sizes.find(pChar->Text());
    if (kept == font.sizes.end()) {
        const QString qstrText = QString::fromStdU16String(pChar->Text());
        const QRect rect = font.metrics.boundingRect(qstrText);
        const Size size{font.metrics.horizontalAdvance(qstrText), rect.bottom() - rect.top() + 1};
        if (nTexts_ >= nKeptTexts_)
            DropSizes();
        kept = font.sizes.emplace(pChar->Text(), size).first;
        ++nTexts_;
    }
    pChar->SetBounds(0, 0, kept->second.nWidth, kept->second.nHeight);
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

QTBounds::SizedFont& QTBounds::Font(const WString& strFamily, Int16 nHeight, Int16 nStyle)
{
    auto family = families_.find(strFamily);
    if (family == families_.end())
        family = families_.emplace(strFamily, std::vector<SizedFont>()).first;
    std::vector<SizedFont>& vFonts = family->second;
    for (SizedFont& font : vFonts)
        if (font.nHeight == nHeight && font.nStyle == nStyle)
            return font;
    vFonts.push_back({nHeight, nStyle, QFontMetrics(CharacterFont(strFamily, nHeight, nStyle)), {}});
    return vFonts.back();
}

void QTBounds::DropSizes()
{
    for (auto& family : families_)
        for (SizedFont& font : family.second)
            font.sizes.clear();
    nTexts_ = 0;
}
