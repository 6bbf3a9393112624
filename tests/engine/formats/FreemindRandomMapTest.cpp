// Seeded random maps through a FreeMind export and import: the tree, the
// texts and what FreeMind holds of a node (fold, branch side, colours, font
// family, size, bold and italic) come back as they were written, and writing
// the imported map again gives the same bytes but for the node IDs.
#include "FormatsTestSupport.h"

#include "formats/FreemindExportImport.h"
#include "model/TreeWalk.h"
#include "support/RandomMapBuilder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>
#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Bold and italic only: FreeMind holds no underline.
constexpr TextLook kLooks[] = {
    {u"Serif", 14, 1, 0xFF123456, 0xFFABCDEF},
    {u"DejaVu Sans Mono", 9, 2, 0xFF000000, 0xFFFFFFFF},
    {u"Noto Sans CJK JP", 30, 3, 0xFFFF0000, 0xFF00FF00},
};

// Pieces of text a user types or pastes, markup and line breaks among them.
const WString kPieces[] = {u"a",  u"Z", u" ",   u"\n", u"ü",  u"ß",  u"日", u"<b>", u"&amp;",  u"&",
                           u"\"", u"'", u"]]>", u">",  u"\t", u"  ", u"=",  u"#",   u"\u00a0", u"\xD83D\xDE00"};

// Texts of pieces, and a look on some nodes.
class FreemindRandomMap : public RandomMapBuilder {
public:
    explicit FreemindRandomMap(unsigned nSeed) : RandomMapBuilder(nSeed, kPieces) {}

private:
    void Fill(Document& document, Node* pNode) override
    {
        WString strText;
        const int nPieces = 1 + Pick(8);
        for (int i = 0; i < nPieces; ++i)
            strText += AnyPiece();
        document.ReplaceText(pNode, strText);
        if (Pick(2) == 0) {
            const TextLook& look = AnyOf(std::span<const TextLook>(kLooks));
            document.ApplyFont(pNode, look.family, look.height, look.style, look.color, look.backColor);
            pNode->RaiseStyleChanges();
        }
    }
};

// Per node: level, text, fold, the side of a first-level branch and the look
// of a node the user styled.
std::vector<std::string> Described(Document& document)
{
    std::vector<std::string> lines;
    WalkTree(document.Root(), [&](Node* pNode, int nLevel) {
        std::string strLine = std::to_string(nLevel) + " [" + Utf8(TextOf(pNode)) + "]";
        if (pNode->HasNote())
            strLine += " note [" + Utf8(pNode->Note()) + "]";
        if (pNode->HasChildren())
            strLine += pNode->IsFolded() ? " folded" : " open";
        if (nLevel == 1)
            strLine += pNode->PlacedSide() == BranchSide::Left ? " left" : " right";
        const Character* pChar = pNode->FirstCharacter();
        WString strFamily;
        if (pNode->StyleChanges() > 0 && pChar && document.FontFamily(pChar->FontFamily(), strFamily))
            strLine += " " + Utf8(strFamily) + "/" + std::to_string(pChar->FontHeight()) + "/" +
                       std::to_string(pChar->Style()) + "/" + std::to_string(pChar->GetColor()) + "/" +
                       std::to_string(pChar->BackColor());
        lines.push_back(strLine);
        return WalkStep::Descend;
    });
    return lines;
}

// The import numbers the nodes afresh, in document order.
std::string WithoutIds(const std::string& strXml)
{
    static const std::string kStart = " ID=\"ID_";
    std::string strResult;
    std::size_t nFrom = 0;
    for (std::size_t nAt = strXml.find(kStart); nAt != std::string::npos; nAt = strXml.find(kStart, nFrom)) {
        std::size_t nEnd = nAt + kStart.size();
        while (nEnd < strXml.size() && std::isdigit(static_cast<unsigned char>(strXml[nEnd])))
            ++nEnd;
        if (nEnd == nAt + kStart.size() || nEnd >= strXml.size() || strXml[nEnd] != '"') {
            strResult.append(strXml, nFrom, nEnd - nFrom);
            nFrom = nEnd;
            continue;
        }
        strResult.append(strXml, nFrom, nAt - nFrom);
        nFrom = nEnd + 1;
    }
    return strResult.append(strXml, nFrom, std::string::npos);
}

} // namespace

TEST(FreemindRandomMaps, ComeBackWithWhatFreeMindHoldsAndWriteTheSameBytes)
{
    FreemindExportImport format;
    for (unsigned nSeed = 1; nSeed <= 40; ++nSeed) {
        SCOPED_TRACE(nSeed);
        MapDocument map;
        FreemindRandomMap(nSeed).Build(map.document);
        const std::string strFirst = ExportBytes(format, map.document);
        MapDocument again;
        ASSERT_TRUE(ImportBytes(format, strFirst, again.document)) << strFirst;
        EXPECT_EQ(Described(again.document), Described(map.document)) << strFirst;
        EXPECT_EQ(WithoutIds(ExportBytes(format, again.document)), WithoutIds(strFirst));
    }
}
