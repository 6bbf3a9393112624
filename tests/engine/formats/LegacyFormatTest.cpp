/*
 * Checks the legacy map format both ways: what VorbelExportImport writes for a document, what it
 * reads back and what it refuses. MapStart and StyledChild give the export tests an expected
 * prologue and a node with known styles, while ImportOne wraps node elements in a map element and
 * returns the first root that results. Colors travel as signed decimals of their 32 bits and
 * gradient positions as percentages. A document already has a root before an import, so the tests
 * also look at what is replaced and what stays.
 */
#include "FormatsTestSupport.h"

#include "formats/VorbelExportImport.h"
#include "formats/XmlRepair.h"
#include "style/Theme.h"
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// The start of an export, compared byte for byte; pszColor is the background as signed decimal
// text, such as -1 for 0xFFFFFFFF.
std::string MapStart(MapDocument& map, const char* pszColor)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><map version=\"0.5\" id=\"vorbel\" theme=\"" +
           Utf8(map.templ.Theme()->Name()) + "\" color=\"" + pszColor + "\">";
}

// A node restyled by the user: its font and a two-stop gradient border.
Node* StyledChild(Document& document, Node* pParent)
{
    Node* pNode = document.NewNode(pParent);
    document.ReplaceText(pNode, u"styled");
    document.ApplyFont(pNode, u"Courier New", 14, 3, 0xFF112233, 0x80FFFFFF);
    // The border is changed through a reference, so RaiseStyleChanges is called by hand once the
    // fields are set.
    ShapeStyle& border = pNode->Border();
    border.shape = 3;
    border.penColor = 0xFF00FF00;
    border.fillStyle = 15;
    border.SetStops({0.0f, 0.5f}, {0xFFFFFFFF, 0xFF808080});
    pNode->RaiseStyleChanges();
    return pNode;
}

// A failed import is recorded but does not end the test; callers assert on the result, which is
// null when the document has no roots. The node lives in map's document, so map must outlive its
// use.
Node* ImportOne(MapDocument& map, const std::string& strNodes, const char* pszMap = "<map version=\"0.5\">")
{
    VorbelExportImport format;
    EXPECT_TRUE(ImportBytes(format, std::string(pszMap) + strNodes + "</map>", map.document));
    return map.document.Roots().empty() ? nullptr : map.document.Roots().front();
}

} // namespace

TEST(LegacyExport, WritesAnUnstyledNodeWithIdAndTextOnly)
{
    MapDocument map;
    map.document.SetBackgroundColor(0xFFFFFFFF);
    Node* pRoot = map.document.Root();
    map.document.ReplaceText(pRoot, u"A & \u00e4");
    VorbelExportImport format;
    EXPECT_EQ(MapStart(map, "-1") + "<node id=\"" + std::to_string(pRoot->Id()) +
                  "\" text=\"A &amp; \xC3\xA4\" /></map>",
              ExportBytes(format, map.document));
}

TEST(LegacyExport, WritesTheFontAndBorderOfRestyledNodesInOrder)
{
    MapDocument map;
    Node* pRoot = map.document.Root();
    Node* pStyled = StyledChild(map.document, pRoot);
    VorbelExportImport format;
    const std::string strXml = ExportBytes(format, map.document);
    // 0xFF112233 is 4279312947 unsigned; less 4294967296 that gives the -15654349 written here.
    // Stops are numbered from 1, and position 0.5 becomes 50. The fragment is searched for as one
    // piece, so the order of the attributes counts.
    const std::string strExpected =
        "<node id=\"" + std::to_string(pStyled->Id()) +
        "\" text=\"styled\" font=\"Courier New\" font-height=\"14\" font-style=\"3\" "
        "font-color=\"-15654349\" font-backcolor=\"-2130706433\" border-type=\"3\" "
        "border-color=\"-16711936\" border-fill-type=\"15\" border-position1=\"0\" "
        "border-backcolor1=\"-1\" border-position2=\"50\" border-backcolor2=\"-8355712\" />";
    EXPECT_NE(std::string::npos, strXml.find(strExpected)) << strXml;

    // The subtree's own node carries id and text only; its descendants everything.
    std::ostringstream subtree;
    ASSERT_TRUE(format.ExportSubtree(subtree, &map.document, pStyled));
    EXPECT_EQ("<node id=\"" + std::to_string(pStyled->Id()) + "\" text=\"styled\" />", subtree.str());
    std::ostringstream withChild;
    // Seen from its parent the styled node is a descendant, so the full fragment must appear
    // again, but without an XML declaration before the subtree.
    ASSERT_TRUE(format.ExportSubtree(withChild, &map.document, pRoot));
    EXPECT_NE(std::string::npos, withChild.str().find(strExpected)) << withChild.str();
    EXPECT_EQ(std::string::npos, withChild.str().find("<?xml")) << withChild.str();
}

TEST(LegacyRoundTrip, RestoresFontBorderIdsAndBackground)
{
    MapDocument map;
    map.document.SetBackgroundColor(0xFF204060);
    Node* pRoot = map.document.Root();
    // An XML parser turns a raw newline or tab in an attribute into a space, so this text survives
    // only if the writer escapes them.
    map.document.ReplaceText(pRoot, u"r\u00f6\u00f6t\n<\"&'>\t\U0001F34E");
    const Node* pStyled = StyledChild(map.document, pRoot);
    VorbelExportImport format;
    const std::string strFirst = ExportBytes(format, map.document);

    MapDocument again;
    ASSERT_TRUE(ImportBytes(format, strFirst, again.document));
    EXPECT_EQ(OutlineOf(map.document), OutlineOf(again.document));
    EXPECT_EQ(0xFF204060u, again.document.BackgroundColor());
    const Node* pRead = again.document.Root()->Children().at(0);
    EXPECT_EQ(pStyled->Id(), pRead->Id());
    EXPECT_EQ(pRoot->Id(), again.document.Root()->Id());
    // Font and border read together count as one style change, not two.
    EXPECT_EQ(1u, pRead->StyleChanges());
    EXPECT_EQ(0u, again.document.Root()->StyleChanges());
    EXPECT_EQ(u"Courier New", pRead->Font().family);
    EXPECT_EQ(14, pRead->Font().height);
    EXPECT_EQ(3, pRead->Font().style);
    EXPECT_EQ(0xFF112233u, pRead->Font().color);
    EXPECT_EQ(0x80FFFFFFu, pRead->Font().backColor);
    EXPECT_EQ(3, pRead->Border().shape);
    EXPECT_EQ(0xFF00FF00u, pRead->Border().penColor);
    EXPECT_EQ(15, pRead->Border().fillStyle);
    EXPECT_EQ((std::vector<float>{0.0f, 0.5f}), pRead->Border().StopPositions());
    EXPECT_EQ((std::vector<Color>{0xFFFFFFFF, 0xFF808080}), pRead->Border().StopColors());
    EXPECT_EQ(strFirst, ExportBytes(format, again.document));
}

TEST(LegacyImport, ClampsAndDefaultsTheFontAttributes)
{
    // An untouched root shows the theme's font. It is returned by value because the map dies with
    // the lambda.
    const FontSpec themeFont = [] {
        MapDocument map;
        return map.document.Root()->Font();
    }();
    struct Case {
        const char* pszName;
        std::string strAttributes;
        // 1 if a font was applied, 0 if the node kept the theme's. Applying takes a usable height
        // and a family: a missing family becomes Arial, but an empty one blocks the font.
        std::uint32_t nStyleChanges;
        WString family;
        // Eight bits wide, so the 300 of the second case is compared as 300 - 256 = 44.
        std::uint8_t nHeight;
        std::uint8_t nStyle;
        // When a font is applied, missing colors become black on white rather than the theme's.
        // Unsigned decimals are read too: 4278190335 is 0xFF0000FF.
        Color color;
        Color backColor;
    } cases[] = {
        {"all given",
         "font=\"Mono\" font-height=\"12\" font-style=\"2\" font-color=\"-16777216\" font-backcolor=\"-1\"", 1, u"Mono",
         12, 2, 0xFF000000, 0xFFFFFFFF},
        {"height above 300 is 300", "font=\"Mono\" font-height=\"500\"", 1, u"Mono", static_cast<std::uint8_t>(300), 0,
         0xFF000000, 0xFFFFFFFF},
        {"style above 16 is 0", "font=\"Mono\" font-height=\"12\" font-style=\"17\"", 1, u"Mono", 12, 0, 0xFF000000,
         0xFFFFFFFF},
        {"family defaults to Arial", "font-height=\"12\" font-color=\"4278190335\"", 1, u"Arial", 12, 0, 0xFF0000FF,
         0xFFFFFFFF},
        {"a family without height applies no font", "font=\"Mono\"", 0, themeFont.family, themeFont.height,
         themeFont.style, themeFont.color, themeFont.backColor},
        {"an empty family applies no font", "font=\"\" font-height=\"12\"", 0, themeFont.family, themeFont.height,
         themeFont.style, themeFont.color, themeFont.backColor},
        {"numbers that do not parse are 0", "font=\"Mono\" font-height=\"big\"", 0, themeFont.family, themeFont.height,
         themeFont.style, themeFont.color, themeFont.backColor},
    };
    for (const Case& c : cases) {
        MapDocument map;
        const Node* pNode = ImportOne(map, "<node text=\"n\" " + c.strAttributes + "/>");
        ASSERT_TRUE(pNode) << c.pszName;
        EXPECT_EQ(c.nStyleChanges, pNode->StyleChanges()) << c.pszName;
        EXPECT_EQ(c.family, pNode->Font().family) << c.pszName;
        EXPECT_EQ(c.nHeight, pNode->Font().height) << c.pszName;
        EXPECT_EQ(c.nStyle, pNode->Font().style) << c.pszName;
        EXPECT_EQ(c.color, pNode->Font().color) << c.pszName;
        EXPECT_EQ(c.backColor, pNode->Font().backColor) << c.pszName;
    }
}

// The first stop decides. Given, if only by its color, it replaces the theme's stops and counts as
// a style change; without it later stops are added behind the theme's and the count stays 0.
TEST(LegacyImport, ReadsBorderStops)
{
    struct Case {
        const char* pszName;
        std::string strAttributes;
        std::vector<float> positions;
        std::vector<Color> colors;
        std::uint32_t nStyleChanges;
    } cases[] = {
        {"three stops",
         "border-position1=\"0\" border-backcolor1=\"-1\" border-position2=\"50\" border-backcolor2=\"0\" "
         "border-position3=\"100\" border-backcolor3=\"-16777216\"",
         {0.0f, 0.5f, 1.0f},
         {0xFFFFFFFF, 0, 0xFF000000},
         1},
        {"a missing position is 0", "border-backcolor1=\"-1\"", {0.0f}, {0xFFFFFFFF}, 1},
        {"later stops without the first are appended",
         "border-position2=\"25\" border-backcolor2=\"-1\"",
         {/* theme stops, then */},
         {},
         0},
    };
    for (const Case& c : cases) {
        MapDocument map;
        // Copied before the import, as the last case expects the theme's stops followed by 0.25
        // and 0xFFFFFFFF, from 25 and -1.
        const ShapeStyle themeBorder = map.document.Root()->Border();
        const Node* pNode = ImportOne(map, "<node text=\"n\" " + c.strAttributes + "/>");
        ASSERT_TRUE(pNode) << c.pszName;
        std::vector<float> positions = c.positions;
        std::vector<Color> colors = c.colors;
        if (positions.empty()) {
            positions = themeBorder.StopPositions();
            positions.push_back(0.25f);
            colors = themeBorder.StopColors();
            colors.push_back(0xFFFFFFFF);
        }
        EXPECT_EQ(positions, pNode->Border().StopPositions()) << c.pszName;
        EXPECT_EQ(colors, pNode->Border().StopColors()) << c.pszName;
        EXPECT_EQ(c.nStyleChanges, pNode->StyleChanges()) << c.pszName;
    }
}

TEST(LegacyImport, ReadsTheBackgroundOnlyFromVersionZeroFive)
{
    struct Case {
        // Only the exact text 0.5 makes the color count; 0.8, no version or a trailing space leave
        // the background alone, though the nodes are still read.
        const char* pszMap;
        bool bRead;
    } cases[] = {
        {"<map version=\"0.5\" color=\"-16711936\">", true},
        {"<map version=\"0.8\" color=\"-16711936\">", false},
        {"<map color=\"-16711936\">", false},
        {"<map version=\"0.5 \" color=\"-16711936\">", false},
    };
    for (const Case& c : cases) {
        MapDocument map;
        const Color original = map.document.BackgroundColor();
        // Were this the default color, a read and an unread background would look the same.
        ASSERT_NE(0xFF00FF00u, original);
        ASSERT_TRUE(ImportOne(map, "<node text=\"kept\"/>", c.pszMap)) << c.pszMap;
        EXPECT_EQ(c.bRead ? 0xFF00FF00u : original, map.document.BackgroundColor()) << c.pszMap;
        EXPECT_EQ((Outline{{0, u"kept"}}), OutlineOf(map.document)) << c.pszMap;
    }
}

TEST(LegacyImport, WalksTheTreeLikeTheFreeMindReader)
{
    struct Case {
        const char* pszName;
        std::string strXml;
        // In the last case the inner map starts over at the existing root: C overwrites its text
        // A, B stays, and D is added behind B.
        Outline expected;
    } cases[] = {
        {"nested nodes",
         "<map version=\"0.5\"><node text=\"A\"><node text=\"B\"/><node/></node></map>",
         {{0, u"A"}, {1, u"B"}, {1, u""}}},
        {"other elements pass the parent on",
         "<map><node text=\"A\"><x><node text=\"B\"/></x></node></map>",
         {{0, u"A"}, {1, u"B"}}},
        {"a nested map starts at the root again",
         "<map><node text=\"A\"><node text=\"B\"><map><node text=\"C\"><node "
         "text=\"D\"/></node></map></node></node></map>",
         {{0, u"C"}, {1, u"B"}, {1, u"D"}}},
    };
    for (const Case& c : cases) {
        MapDocument map;
        VorbelExportImport format;
        EXPECT_TRUE(ImportBytes(format, c.strXml, map.document)) << c.pszName;
        EXPECT_EQ(c.expected, OutlineOf(map.document)) << c.pszName;
    }
}

TEST(LegacyImport, RefusesBadInputAndChangesNothing)
{
    const std::string strHuge(10 * 1024 * 1024, '7');
    struct Case {
        const char* pszName;
        // A std::string, since the binary case holds NUL bytes that would end a plain C string.
        std::string strBytes;
        const char* pszReason;
    } cases[] = {
        {"empty", "", "Error document empty"},
        {"binary garbage",
         Literal("\x7f"
                 "ELF\x02\x01\x01\0\0\0\0\xff"),
         "Error document empty"},
        {"truncated", "<map version=\"0.5\"><node id=\"1\" text=\"a\"", ""},
        {"truncated huge value", "<map version=\"0.5\" color=\"" + strHuge, ""},
        {"too deep",
         "<map>" + std::string() +
             [] {
                 std::string s;
                 // Opens kMaxNodeDepth + 1 nodes, one too many. None is closed, yet the depth is
                 // the expected reason, so it must be noticed before the end of the input.
                 for (int i = 0; i <= kMaxNodeDepth; ++i)
                     s += "<node>";
                 return s;
             }(),
         "nodes nested deeper than"},
    };
    for (const Case& c : cases) {
        MapDocument map;
        map.document.ReplaceText(map.document.Root(), u"Root Node");
        const Color background = map.document.BackgroundColor();
        VorbelExportImport format;
        std::istringstream in(c.strBytes);
        ImportProblem problem;
        EXPECT_FALSE(format.Import(in, &map.document, &problem)) << c.pszName;
        EXPECT_NE(std::string::npos, problem.strReason.find(c.pszReason)) << c.pszName << ": " << problem.strReason;
        EXPECT_EQ((Outline{{0, u"Root Node"}}), OutlineOf(map.document)) << c.pszName;
        // The background must survive as well as the nodes, even when the input breaks off inside
        // the color attribute.
        EXPECT_EQ(background, map.document.BackgroundColor()) << c.pszName;
    }
}

TEST(LegacyImport, ReadsHugeValues)
{
    const std::string strHuge(10 * 1024 * 1024, 'x');
    MapDocument map;
    ASSERT_TRUE(ImportOne(map, "<node id=\"" + std::string(100, '9') + "\" text=\"" + strHuge + "\"/>"));
    // Each x is one unit in UTF-8 and UTF-16 alike, so the sizes can be compared.
    EXPECT_EQ(strHuge.size(), TextOf(map.document.Root()).size());
    EXPECT_EQ(INT_MAX, map.document.Root()->Id()); // an id beyond int is clamped, not undefined
}

TEST(LegacyExport, WithoutConverterReportsItAndWritesNothing)
{
    AssertRecorder recorder;
    VorbelPreferences preferences;
    TestTemplate templ;
    FixedBounds bounds;
    // Built by hand to pass a null converter; the other parts are declared first and so outlive
    // the document.
    Document document(&preferences, &templ, nullptr, &bounds);
    VorbelExportImport format;
    std::ostringstream out;
    EXPECT_FALSE(format.Export(out, &document));
    // Not even the XML declaration may come out when the converter is missing.
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(recorder.Has("pConverter"));
}
