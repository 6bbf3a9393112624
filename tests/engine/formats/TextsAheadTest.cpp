// Reading a large FreeMind map hands the measurer the texts of the nodes
// ahead, in the fonts they get, so that it can measure them together.
#include "FormatsTestSupport.h"

#include "formats/FreemindExportImport.h"
#include "support/AheadRecorder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Nodes three levels deep; each text unique, every tenth on two lines.
std::string LargeMap(int nFirstLevel)
{
    std::string strXml = "<map version=\"1.0.1\"><node TEXT=\"root\">";
    int nNode = 0;
    for (int i = 0; i < nFirstLevel; ++i) {
        strXml += "<node TEXT=\"branch " + std::to_string(++nNode) + "\">";
        for (int j = 0; j < 30; ++j) {
            const std::string strNumber = std::to_string(++nNode);
            strXml += j % 10 == 0 ? "<node TEXT=\"leaf " + strNumber + "&#10;second line " + strNumber + "\"/>"
                                  : "<node TEXT=\"leaf " + strNumber + "\"/>";
        }
        strXml += "</node>";
    }
    return strXml + "</node></map>";
}

} // namespace

TEST(TextsAhead, TheTextsOfNodesAheadAreHandedInTheirFonts)
{
    VorbelPreferences preferences;
    TestTemplate templ;
    WinCharacterConverter converter;
    AheadRecorder bounds;
    Document document{&preferences, &templ, &converter, &bounds};
    FreemindExportImport format;
    ASSERT_TRUE(ImportBytes(format, LargeMap(400), document));
    ASSERT_EQ(document.Root()->Children().size(), 400u);
    // About 13,600 texts; only those of the first few hundred nodes, read
    // while the fonts of the levels are learned, come unannounced.
    EXPECT_GT(bounds.nHits_, 13000u);
    EXPECT_LT(bounds.nMisses_, 400u);
    // The texts read for handing them ahead are the ones the nodes get, each
    // its own element's.
    std::string strExpected = "root\n";
    int nNode = 0;
    for (int i = 0; i < 400; ++i) {
        strExpected += " branch " + std::to_string(++nNode) + "\n";
        for (int j = 0; j < 30; ++j) {
            const std::string strNumber = std::to_string(++nNode);
            strExpected += "  leaf " + strNumber + (j % 10 == 0 ? "\nsecond line " + strNumber : "") + "\n";
        }
    }
    EXPECT_EQ(Utf8Outline(OutlineOf(document)), strExpected);
}
