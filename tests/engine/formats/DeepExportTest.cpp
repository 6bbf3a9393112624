// Maps far deeper than the readers take (built through the engine, as a
// generator or a future reader may) still export whole: every writer walks
// the tree without recursion, and its output grows with the number of nodes.
#include "FormatsTestSupport.h"

#include "formats/FreemindExportImport.h"
#include "formats/VorbelExportImport.h"

#include <memory>

namespace Quenmar::Savric::Support {
namespace {

// Deep enough that a writer recursing once per level overflows the stack.
constexpr int kLevels = 60000;

std::size_t Count(const std::string& strText, const std::string& strPart)
{
    std::size_t nCount = 0;
    for (std::size_t nAt = strText.find(strPart); nAt != std::string::npos; nAt = strText.find(strPart, nAt + 1))
        ++nCount;
    return nCount;
}

TEST(DeepExport, WritersTakeAChainOfSixtyThousandLevels)
{
    MapDocument map;
    Node* pNode = map.document.Root();
    ASSERT_NE(pNode, nullptr);
    map.document.ReplaceText(pNode, u"r");
    for (int i = 1; i < kLevels; ++i) {
        pNode = map.document.NewNode(pNode);
        ASSERT_NE(pNode, nullptr);
        map.document.ReplaceText(pNode, u"n");
    }
    const struct {
        const char* pszFormat;
        std::unique_ptr<IExportImport> pFormat;
        std::size_t nBytesPerNode; // the most one node may take
    } cases[] = {
        {"FreeMind", std::make_unique<FreemindExportImport>(), 80},
        {"legacy", std::make_unique<VorbelExportImport>(), 80},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszFormat);
        const std::string strXml = ExportBytes(*c.pFormat, map.document);
        EXPECT_EQ(Count(strXml, "<node "), static_cast<std::size_t>(kLevels));
        EXPECT_EQ(Count(strXml, "</node>"), static_cast<std::size_t>(kLevels - 1)); // the deepest has none
        EXPECT_LT(strXml.size(), kLevels * c.nBytesPerNode);
        EXPECT_EQ(strXml.substr(strXml.size() - 13), "</node></map>");
    }
}

} // namespace
} // namespace Quenmar::Savric::Support
