// Reading a large FreeMind map hands the measurer the texts of the nodes
// ahead, in the fonts they get, so that it can measure them together.
#include "FormatsTestSupport.h"

#include "formats/FreemindExportImport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

using Key = std::tuple<WString, WString, int, int>;

// Remembers what was handed ahead and counts the texts measured after it.
class AheadRecorder : public FixedBounds {
public:
    void Measure(Character* pChar, const WString& strFamily) override
    {
        FixedBounds::Measure(pChar, strFamily);
        // Line breaks are one text per font, kept after their first measuring.
        if (pChar && pChar->Text().find_first_not_of(u"\r\n") != WString::npos)
            (ahead_.count({pChar->Text(), strFamily, pChar->FontHeight(), pChar->Style()}) ? nHits_ : nMisses_)++;
    }
    void MeasureAhead(const std::vector<TextInFont>& texts) override
    {
        for (const TextInFont& text : texts)
            ahead_.insert({text.text, text.family, text.nHeight, text.nStyle});
    }

    std::size_t nHits_ = 0;
    std::size_t nMisses_ = 0;

private:
    std::set<Key> ahead_;
};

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
