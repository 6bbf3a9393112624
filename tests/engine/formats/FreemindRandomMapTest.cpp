// Seeded random maps through a FreeMind export and import: the tree, the
// texts and what FreeMind holds of a node (fold, branch side, colours, font
// family, size, bold and italic) come back as they were written, and writing
// the imported map again gives the same bytes but for the node IDs.
#include "FormatsTestSupport.h"

#include "FreemindRandomMap.h"
#include "formats/FreemindExportImport.h"
#include "model/TreeWalk.h"

#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>
#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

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
