// A large map's XML is parsed in pieces on a thread of its own while the map
// is built. Walking the pieces must show a reader exactly what walking the
// whole parsed text shows, and a piece that cannot be parsed must fail the
// import as the whole text would.
#include "FormatsTestSupport.h"

#include "FreemindRandomMap.h"
#include "formats/FreemindExportImport.h"
#include "formats/VorbelExportImport.h"
#include "formats/XmlPieces.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

std::string Printed(const TiXmlNode* pXml)
{
    TiXmlPrinter printer;
    pXml->Accept(&printer);
    return printer.Str();
}

// What a reader sees of an XML node as it walks: its depth and, for an
// element, its name and attributes; for a node element also everything in it
// but its child nodes and comments (read with the node), for any other
// element below the top all of it. The top-level element is read for its attributes only.
std::string Seen(const TiXmlNode* pXml, std::size_t nDepth)
{
    std::string strSeen = std::to_string(nDepth) + " " + std::to_string(pXml->Type()) + " " + pXml->ValueStr();
    const TiXmlElement* pElement = pXml->ToElement();
    if (!pElement)
        return strSeen;
    for (const TiXmlAttribute* pAttribute = pElement->FirstAttribute(); pAttribute; pAttribute = pAttribute->Next())
        strSeen += std::string(" ") + pAttribute->Name() + "=" + pAttribute->Value();
    if (nDepth == 0)
        return strSeen;
    if (pElement->ValueStr() != "node")
        return strSeen + " " + Printed(pElement);
    for (const TiXmlNode* pChild = pElement->FirstChild(); pChild; pChild = pChild->NextSibling())
        if (!pChild->ToComment() && (!pChild->ToElement() || pChild->ValueStr() != "node"))
            strSeen += " " + Printed(pChild);
    return strSeen;
}

// The walk over all pieces, cut wherever they may be cut (nPieceBytes 1) or
// not at all; nPieces gets their number.
std::vector<std::string> Walked(const std::string& strXml, std::size_t nPieceBytes, std::size_t& nPieces)
{
    XmlPieces pieces;
    ImportProblem problem;
    std::vector<std::string> vSeen;
    EXPECT_TRUE(pieces.Start(strXml, nullptr, problem, nPieceBytes)) << problem.strReason;
    nPieces = pieces.Count();
    for (std::size_t n = 0; n < pieces.Count(); ++n) {
        const XmlPiece* pPiece = pieces.Get(n);
        EXPECT_NE(pPiece, nullptr) << n;
        if (!pPiece)
            break;
        pieces.DoneBefore(n);
        WalkPiece(*pPiece, [&](const TiXmlNode* pXml, std::size_t nDepth) { vSeen.push_back(Seen(pXml, nDepth)); });
    }
    return vSeen;
}

void ExpectSameWalk(const std::string& strXml, std::size_t nAtLeastPieces)
{
    std::size_t nWhole = 0;
    std::size_t nPieces = 0;
    const std::vector<std::string> vWhole = Walked(strXml, std::numeric_limits<std::size_t>::max(), nWhole);
    EXPECT_EQ(nWhole, 1u);
    EXPECT_EQ(Walked(strXml, 1, nPieces), vWhole);
    EXPECT_GE(nPieces, nAtLeastPieces);
}

// The node elements of many random maps, written by the FreeMind writer
// (with notes, fonts and rich content), under one root.
std::string ManyRandomMaps(int nMaps)
{
    std::string strXml = "<map version=\"1.0.1\">\n<node TEXT=\"all\">\n";
    FreemindExportImport format;
    for (int n = 1; n <= nMaps; ++n) {
        MapDocument map;
        FreemindRandomMap(static_cast<unsigned>(n)).Build(map.document);
        const std::string strMap = ExportBytes(format, map.document);
        const std::size_t nStart = strMap.find("<node");
        const std::size_t nEnd = strMap.rfind("</map>");
        strXml += strMap.substr(nStart, nEnd - nStart);
    }
    return strXml + "</node>\n</map>\n";
}

} // namespace

TEST(XmlPieces, AWalkOverThePiecesShowsWhatTheWholeTextShows)
{
    struct Case {
        const char* pszName;
        std::string strXml;
        std::size_t nAtLeastPieces;
    };
    const Case cases[] = {
        {"declaration, comments and markup in values",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE map>\n<!-- made by hand -->\n"
         "<map version=\"1.0.1\">\n<node TEXT=\"root &lt;/node&gt;\" LINK=\"a>b\"><font NAME=\"Serif\" SIZE=\"12\"/>\n"
         "  <node TEXT='one \"/>'><icon BUILTIN=\"idea\"/><node TEXT=\"deep\"/></node>\n  <!-- between -->\n"
         "  <node TEXT=\"two\"><richcontent TYPE=\"NOTE\"><html><body><p>a <b>b</b> <node/></p></body></html>"
         "</richcontent><node TEXT=\"three\"><node TEXT=\"four\"/></node></node>\n"
         "  <node TEXT=\"five\"/></node>\n</map>\n<!-- after -->\n",
         5},
        {"a font after the children stays with its node",
         "<map><node TEXT=\"r\"><node TEXT=\"a\"/><node TEXT=\"b\"><node TEXT=\"c\"/><font BOLD=\"true\"/></node>"
         "<node TEXT=\"d\"/></node></map>",
         3},
        {"text and CDATA after children",
         "<map><node TEXT=\"r\"><node TEXT=\"a\"/>loose text<node TEXT=\"b\"/><![CDATA[x<y]]><node TEXT=\"c\"/>"
         "</node></map>",
         2},
        {"a node as the top element", "<node TEXT=\"r\"><node TEXT=\"a\"/><node TEXT=\"b\"/></node>", 3},
        {"the legacy format's map",
         "<map version=\"0.5\" color=\"-1\"><node text=\"r\" id=\"1\"><node text=\"a\" id=\"2\"/>"
         "<node text=\"b\" id=\"3\"><node text=\"c\" id=\"4\"/></node></node></map>",
         4},
        {"random maps", ManyRandomMaps(30), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ExpectSameWalk(c.strXml, c.nAtLeastPieces);
    }
}

TEST(XmlPieces, CutsOnlyBeforeNodesWhoseOpenNodesHoldNothingElseAfterThem)
{
    struct Case {
        const char* pszXml;
        std::vector<std::string> vBefore; // the text at each cut
    };
    const Case cases[] = {
        {"<map><node><node id=\"a\"/><node id=\"b\"/></node></map>",
         {"<node><node id=\"a\"", "<node id=\"a\"", "<node id=\"b\""}},
        // The font is read with its node: nothing may come between.
        {"<map><node><node id=\"a\"/><font/></node></map>", {"<node><node id=\"a\""}},
        {"<map><node><node id=\"a\"/>text<node id=\"b\"/></node></map>", {"<node><node id=\"a\"", "<node id=\"b\""}},
        {"<map><node><richcontent><node id=\"a\"/></richcontent></node></map>", {"<node><richcontent"}},
        {"<map><node><node id=\"a\"/><!-- c --><node id=\"b\"/></node></map>",
         {"<node><node id=\"a\"", "<node id=\"a\"", "<node id=\"b\""}},
        // Markup the parser reads in ways of its own, and unbalanced tags: parsed whole.
        {"<map><node><?pi x?><node id=\"a\"/></node></map>", {}},
        {"<map><node><node id=\"a\"/></map>", {}},
        {"<map><node><!DOCTYPE x><node id=\"a\"/></node></map>", {}},
        {"<map><node TEXT=\"unclosed><node id=\"a\"/></node></map>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszXml);
        const std::string_view xml = c.pszXml;
        std::string_view top;
        const std::vector<PieceCut> vCuts = FindPieceCuts(xml, 1, top);
        ASSERT_EQ(vCuts.size(), c.vBefore.size());
        for (std::size_t n = 0; n < vCuts.size(); ++n)
            EXPECT_EQ(xml.substr(vCuts[n].nAt, c.vBefore[n].size()), c.vBefore[n]);
        if (!c.vBefore.empty()) {
            EXPECT_EQ(top, "map");
        }
    }
}

TEST(XmlPieces, APieceThatCannotBeParsedFailsTheImportAsTheWholeTextWould)
{
    FreemindExportImport freemind;
    VorbelExportImport legacy;
    struct Case {
        IExportImport* pFormat;
        const char* pszText; // the name of the text attribute
    };
    for (const Case& c : {Case{&freemind, "TEXT"}, Case{&legacy, "text"}}) {
        SCOPED_TRACE(c.pszText);
        const std::string strText = c.pszText;
        // Far more than a piece; the broken end tag on line 20,003.
        std::string strXml = "<map version=\"1.0.1\">\n<node " + strText + "=\"root\">\n";
        for (int n = 0; n < 20000; ++n)
            strXml += "<node " + strText + "=\"node " + std::to_string(n) + "\"/>\n";
        strXml += "<node " + strText + "=\"broken\"></nod>\n</node>\n</map>\n";
        MapDocument map;
        ImportProblem problem;
        EXPECT_FALSE(c.pFormat->ImportBytes(strXml, &map.document, &problem));
        EXPECT_EQ(problem.strReason, "Error reading end tag.");
        EXPECT_EQ(problem.nLine, 20003);
    }
}

// A map read in pieces tells how far it has come by the bytes of the pieces
// built, growing steadily to the whole.
TEST(XmlPieces, AMapReadInPiecesTellsHowFarItHasCome)
{
    std::string strXml = "<map version=\"1.0.1\">\n<node TEXT=\"root\">\n";
    for (int n = 0; n < 20000; ++n)
        strXml += "<node TEXT=\"node " + std::to_string(n) + "\"/>\n";
    strXml += "</node>\n</map>\n";
    MapDocument map;
    FreemindExportImport format;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    format.SetProgress([&told](std::size_t nDone, std::size_t nTotal) { told.emplace_back(nDone, nTotal); });
    ASSERT_TRUE(ImportBytes(format, strXml, map.document));
    ASSERT_GE(told.size(), 3u);
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].second, told.front().second);
        EXPECT_LE(told[i].first, told[i].second);
        if (i > 0) {
            EXPECT_GT(told[i].first, told[i - 1].first);
        }
    }
    EXPECT_EQ(told.back().first, told.back().second);
    EXPECT_EQ(NodeCount(map.document), 20001u);
}
