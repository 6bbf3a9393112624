#pragma once

// Seeded random maps of what FreeMind holds, for the exchange-format tests.

#include "model/Document.h"
#include "model/Node.h"
#include "support/RandomMapBuilder.h"

#include <span>

namespace Quenmar::Savric::Support {

// Bold and italic only: FreeMind holds no underline.
inline constexpr TextLook kFreemindLooks[] = {
    {u"Serif", 14, 1, 0xFF123456, 0xFFABCDEF},
    {u"DejaVu Sans Mono", 9, 2, 0xFF000000, 0xFFFFFFFF},
    {u"Noto Sans CJK JP", 30, 3, 0xFFFF0000, 0xFF00FF00},
};

// Pieces of text a user types or pastes, markup and line breaks among them.
inline const WString kFreemindTexts[] = {u"a",   u"Z",     u" ", u"\n", u"ü",      u"ß",           u"日",
                                         u"<b>", u"&amp;", u"&", u"\"", u"'",      u"]]>",         u">",
                                         u"\t",  u"  ",    u"=", u"#",  u"\u00a0", u"\xD83D\xDE00"};

// Texts of pieces, and a look on some nodes.
class FreemindRandomMap : public RandomMapBuilder {
public:
    explicit FreemindRandomMap(unsigned nSeed) : RandomMapBuilder(nSeed, kFreemindTexts) {}

private:
    void Fill(Document& document, Node* pNode) override
    {
        WString strText;
        const int nPieces = 1 + Pick(8);
        for (int i = 0; i < nPieces; ++i)
            strText += AnyPiece();
        document.ReplaceText(pNode, strText);
        if (Pick(2) == 0) {
            const TextLook& look = AnyOf(std::span<const TextLook>(kFreemindLooks));
            document.ApplyFont(pNode, look.family, look.height, look.style, look.color, look.backColor);
            pNode->RaiseStyleChanges();
        }
    }
};

} // namespace Quenmar::Savric::Support
