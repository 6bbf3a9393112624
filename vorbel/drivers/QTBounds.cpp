#include "drivers/QTBounds.h"

#include "base/Assert.h"
#include "model/GlyphContent.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

using namespace Quenmar::Savric;

namespace {
constexpr Int16 nBold = 1;
constexpr Int16 nItalic = 2;
constexpr Int16 nUnderline = 4;
constexpr Int16 nStrikeOut = 8;
} // namespace

void QTBounds::Measure(Character* pChar, const WString& strFamily)
{
    if (!SAVRIC_CHECK(pChar))
        return;
    const QString qstrText = QString::fromStdU16String(pChar->Text());
    if (qstrText.isEmpty())
        return;
    const QFontMetrics metrics(CharacterFont(strFamily, pChar->FontHeight(), pChar->Style()));
    const QRect rect = metrics.boundingRect(qstrText);
    pChar->SetBounds(0, 0, metrics.horizontalAdvance(qstrText), rect.bottom() - rect.top() + 1);
}

QFont QTBounds::CharacterFont(const WString& strFamily, Int16 nHeight, Int16 nStyle)
{
    QFont font(QString::fromStdU16String(strFamily));
    // Qt refuses sizes below one point; such a character keeps the default size.
    if (0 < nHeight)
        font.setPointSize(nHeight);
    font.setWeight((nStyle & nBold) ? QFont::Bold : QFont::Normal);
    font.setItalic((nStyle & nItalic) != 0);
    font.setUnderline((nStyle & nUnderline) != 0);
    font.setStrikeOut((nStyle & nStrikeOut) != 0);
    return font;
}
