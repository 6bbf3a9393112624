/*
 * Runs FreeMind XML through FreemindExportImport in both directions and compares trees, texts,
 * looks, error reports and written bytes with what is expected. Import cases are tables of XML:
 * ImportOutline reads a row into a fresh MapDocument and flattens it to (depth, text) pairs, so no
 * row sees another's nodes. Tests of refused input call Import themselves, because they need the
 * ImportProblem and must show that the document stayed as it was. Round trips export, import into
 * a second document and export again, expecting the same bytes.
 */
#include "FormatsTestSupport.h"

#include "formats/FreemindExportImport.h"
#include "formats/XmlRepair.h"
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// The document hands out the ids, so expected XML is put together at run time with the "ID_"
// prefix the export writes.
std::string Id(const Node* pNode)
{
    return "ID_" + std::to_string(pNode->Id());
}

// Imports a FreeMind map into a fresh document and gives its outline.
Outline ImportOutline(const std::string& strXml)
{
    MapDocument map;
    FreemindExportImport format;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns one. After a failed import the outline is still built and
    // compared.
    EXPECT_TRUE(ImportBytes(format, strXml, map.document)) << strXml;
    return OutlineOf(map.document);
}

std::string Repeat(const std::string& strPart, int nTimes)
{
    std::string strOut;
    for (int i = 0; i < nTimes; ++i)
        strOut += strPart;
    return strOut;
}

// All opening tags come before all closing ones, so the elements nest instead of standing side by
// side: depth 2 with "<a>" and "</a>" gives <map><a><a></a></a></map>. The map element is not
// counted in nDepth.
std::string Chain(int nDepth, const char* pszOpen, const char* pszClose)
{
    return "<map>" + Repeat(pszOpen, nDepth) + Repeat(pszClose, nDepth) + "</map>";
}

} // namespace

TEST(FreemindExport, WritesTheTreeAsOneLineWithIdsAndTexts)
{
    MapDocument map;
    Document& document = map.document;
    Node* pA = document.Root();
    document.ReplaceText(pA, u"A");
    // Neither branch is given a side, yet the export writes one: the first goes right, the second
    // left. The root gets no POSITION at all.
    Node* pB = document.NewNode(pA);
    document.ReplaceText(pB, u"B");
    Node* pC = document.NewNode(pA);
    document.ReplaceText(pC, u"C");
    FreemindExportImport format;
    // No declaration: Freeplane knows FreeMind's files by their beginning.
    EXPECT_EQ("<map version=\"0.8.1\"><node ID=\"" + Id(pA) + "\" TEXT=\"A\"><node ID=\"" + Id(pB) +
                  "\" TEXT=\"B\" POSITION=\"right\" /><node ID=\"" + Id(pC) +
                  "\" TEXT=\"C\" POSITION=\"left\" /></node></map>",
              ExportBytes(format, document));

    // A subtree is written as its bare node element without the map around it, and B keeps the
    // POSITION it has as a branch of the root.
    std::ostringstream subtree;
    ASSERT_TRUE(format.ExportSubtree(subtree, &document, pB));
    EXPECT_EQ("<node ID=\"" + Id(pB) + "\" TEXT=\"B\" POSITION=\"right\" />", subtree.str());
}

TEST(FreemindExport, EscapesTextsAndLeavesOutCharactersXmlCannotHold)
{
    MapDocument map;
    map.document.ReplaceText(map.document.Root(), u"a<b>&\"c'\td\ne\u0001f\u00e4");
    FreemindExportImport format;
    const std::string strXml = ExportBytes(format, map.document);
    // The value holds a double quote, so single quotes delimit it, and both kinds are escaped
    // inside as well. Tab and line feed go out as references, since an XML reader turns raw ones
    // in an attribute into spaces. U+0001 has no form in XML 1.0 and vanishes between e and f. The
    // last character is the UTF-8 pair C3 A4.
    EXPECT_NE(std::string::npos, strXml.find("TEXT='a&lt;b&gt;&amp;&quot;c&apos;&#x09;d&#x0A;ef\xC3\xA4'")) << strXml;
}

TEST(FreemindExport, WithoutConverterReportsItAndWritesNothing)
{
    AssertRecorder recorder;
    VorbelPreferences preferences;
    TestTemplate templ;
    FixedBounds bounds;
    // The third argument is the converter that MapDocument otherwise supplies. Without it Export
    // has to fail before the first byte reaches the stream, so that no half-written map is left
    // behind.
    Document document(&preferences, &templ, nullptr, &bounds);
    FreemindExportImport format;
    std::ostringstream out;
    EXPECT_FALSE(format.Export(out, &document));
    EXPECT_TRUE(out.str().empty());
    EXPECT_TRUE(recorder.Has("pConverter"));
}

TEST(FreemindImport, BuildsTheTreeFromNodeElements)
{
    struct Case {
        const char* pszName;
        std::string strXml;
        // Depth counts node elements only: B inside cloud and edge is at depth 1 under A, not at
        // 3. The name of the outermost element does not matter either.
        Outline expected;
    } cases[] = {
        {"children go under the root",
         "<map><node TEXT=\"A\"><node TEXT=\"B\"/><node TEXT=\"C\"/></node></map>",
         {{0, u"A"}, {1, u"B"}, {1, u"C"}}},
        {"other elements pass the parent on",
         "<map><node TEXT=\"A\"><cloud><edge><node TEXT=\"B\"/></edge></cloud><font NAME=\"x\"/></node></map>",
         {{0, u"A"}, {1, u"B"}}},
        {"a node without TEXT is empty", "<map><node TEXT=\"A\"><node/></node></map>", {{0, u"A"}, {1, u""}}},
        {"comments hold no nodes",
         "<map><node TEXT=\"A\"><!-- <node TEXT=\"no\"> &nbsp; --></node></map>",
         {{0, u"A"}}},
        {"any root element", "<whatever><node TEXT=\"A\"/></whatever>", {{0, u"A"}}},
        {"other attributes are ignored",
         "<map version=\"1.0.1\"><node ID=\"x\" CREATED=\"1\" TEXT=\"A\"/></map>",
         {{0, u"A"}}},
        {"ignored attributes may hold markup",
         "<map><node LINK=\"a>b<c/>\" CREATED=\"1\" TEXT=\"A\"><node POSITION = 'left'TEXT=\"B\"/></node></map>",
         {{0, u"A"}, {1, u"B"}}},
    };
    // The last row has ">" and "<c/>" inside a quoted LINK value, spaces around "=" and no space
    // between 'left' and TEXT. A reader that looks for the next ">" without minding quotes would
    // end the tag too early.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, ImportOutline(c.strXml)) << c.pszName;
}

TEST(FreemindImport, TakesTheTextOfRichContentNodes)
{
    // The title "T" and the style rule are in the head of every row that uses this, and no
    // expected text contains them: only what is in the body counts.
    const std::string strBody = "<html><head><title>T</title><style>p {}</style></head><body>";
    struct Case {
        const char* pszName;
        std::string strNode;
        // Paragraphs, breaks, headings, list items and table rows start a new line, and cells of
        // one row are parted by a tab. Runs of white space shrink to one space, but a no-break
        // space inside the text stays; only those at the ends are trimmed. In CDATA, "&nbsp;"
        // remains six literal characters.
        WString expected;
    } cases[] = {
        {"paragraphs and breaks become lines, white space collapses",
         "<node><richcontent TYPE=\"NODE\">" + strBody +
             "\n  <p>\n    Hello <b>big</b>\n    world\n  </p>\n  "
             "<p>two<br/>three</p>\n</body></html></richcontent></node>",
         u"Hello big world\ntwo\nthree"},
        {"entities are decoded",
         "<node><richcontent TYPE=\"NODE\">" + strBody +
             "<p>a&nbsp;b &amp; &#233;&eacute; &#x1F34E;&mdash;&lt;</p></body></html></richcontent></node>",
         u"a\u00a0b & \u00e9\u00e9 \U0001F34E\u2014<"},
        {"list items, headings and cells",
         "<node><richcontent TYPE=\"NODE\">" + strBody +
             "<h1>Head</h1><ul><li>one</li><li>two</li></ul><table><tr><td>a</td><td>b</td></tr></table>"
             "</body></html></richcontent></node>",
         u"Head\none\ntwo\na\tb"},
        {"two breaks leave an empty line",
         "<node><richcontent TYPE=\"NODE\">" + strBody + "<p>a<br/><br/>b</p></body></html></richcontent></node>",
         u"a\n\nb"},
        {"surrounding no-break spaces are trimmed",
         "<node><richcontent TYPE=\"NODE\">" + strBody +
             "<p>&#160; a&#160;b &nbsp;</p></body></html></richcontent></node>",
         u"a\u00a0b"},
        {"CDATA stays literal",
         "<node><richcontent TYPE=\"NODE\">" + strBody +
             "<p><![CDATA[a&nbsp;<b>]]></p></body></html></richcontent></node>",
         u"a&nbsp;<b>"},
        {"pre keeps its white space",
         "<node><richcontent TYPE=\"NODE\">" + strBody + "<pre>a  b\n c</pre></body></html></richcontent></node>",
         u"a  b\n c"},
        {"TEXT wins over rich content",
         "<node TEXT=\"plain\"><richcontent TYPE=\"NODE\">" + strBody +
             "<p>rich</p></body></html></richcontent></node>",
         u"plain"},
        {"notes and details are not the text",
         "<node><richcontent TYPE=\"NOTE\">" + strBody +
             "<p>note</p></body></html></richcontent>"
             "<richcontent TYPE=\"DETAILS\">" +
             strBody + "<p>details</p></body></html></richcontent></node>",
         u""},
        {"the node's content follows its notes",
         "<node><richcontent TYPE=\"NOTE\">" + strBody +
             "<p>note</p></body></html></richcontent>"
             "<richcontent TYPE=\"NODE\">" +
             strBody + "<p>node</p></body></html></richcontent></node>",
         u"node"},
    };
    // The last rows fix which source wins: TEXT before rich content, and of the richcontent
    // elements just the one of TYPE NODE, even when a NOTE comes first. Comparing the whole
    // outline also shows that the HTML elements add no nodes.
    for (const Case& c : cases)
        EXPECT_EQ((Outline{{0, c.expected}}), ImportOutline("<map>" + c.strNode + "</map>")) << c.pszName;
}

// FreeMind 0.8 writes a formatted text as HTML into the TEXT attribute; it
// shows the text, never the markup.
TEST(FreemindImport, ReadsHtmlInTheTextAttributeAsRichContent)
{
    struct Case {
        const char* pszName;
        // These values are decoded twice, first as an XML attribute and then as HTML. "&amp;nbsp;"
        // becomes "&nbsp;" and then U+00A0, and "&amp;amp;" ends as a single ampersand.
        std::string strText;
        WString expected;
    } cases[] = {
        {"paragraphs, breaks and inline elements",
         "&lt;html&gt;&lt;head&gt;&lt;/head&gt;&lt;body&gt;&lt;p&gt;Hello &lt;b&gt;big&lt;/b&gt; "
         "&lt;i&gt;world&lt;/i&gt;&lt;br&gt;next&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;",
         u"Hello big world\nnext"},
        {"upper case, leading space and entities",
         " &lt;HTML&gt;&lt;BODY&gt;&lt;P&gt;a&amp;nbsp;b &amp;amp; &amp;eacute;&lt;/P&gt;&lt;/BODY&gt;&lt;/HTML&gt;",
         u"a\u00a0b & \u00e9"},
        {"markup that is no HTML document stays as it is", "&lt;b&gt;not html&lt;/b&gt;", u"<b>not html</b>"},
        {"an HTML text ended early", "&lt;html&gt;&lt;p&gt;unclosed &lt;b&gt;bold", u"unclosed bold"},
        {"a picture alone shows no text", "&lt;html&gt;&lt;img src=&quot;bild12.png&quot;&gt;", u""},
        {"HTML that cannot be read stays as it is", "&lt;html&gt;&lt;p&gt;x&lt;/q&gt;&lt;/html&gt;",
         u"<html><p>x</q></html>"},
    };
    // HTML that breaks off is read as far as it goes, with the open elements closed at the end. A
    // wrong end tag such as </q> for <p> makes the HTML reading fail, and the node then shows the
    // text as it was after the attribute decoding.
    for (const Case& c : cases)
        EXPECT_EQ((Outline{{0, c.expected}}),
                  ImportOutline("<map version=\"0.8.0\"><node TEXT=\"" + c.strText + "\"/></map>"))
            << c.pszName;
}

TEST(FreemindImport, BringsDamagedTextsInAsFreeMindShowsThem)
{
    // Two surrogate references in a row make one character: D83C and DF4E give U+1F34E, and
    // decimal 55356 and 57164 are D83C and DF4C, hence U+1F34C. With a letter between them neither
    // half has a partner and both are dropped. A reference to U+0000 is dropped too, and the text
    // after it must survive.
    struct Case {
        const char* pszName;
        std::string strText; // TEXT attribute value as written in the file
        // A line break or tab written as a reference is kept, while a raw one becomes a space, and
        // a raw CR LF pair becomes just one. An ampersand that starts no known reference is taken
        // literally, so "&foo;" and "&#xZZ;" come through unchanged.
        WString expected;
    } cases[] = {
        {"a reference to U+0000 is dropped, not a cut", "error&#x0; in&#1;&#xFFFE; action", u"error in action"},
        {"surrogate-pair references join", "&#xD83C;&#xDF4E;&#55356;&#57164;", u"\U0001F34E\U0001F34C"},
        {"a lone surrogate reference is dropped", "a&#xD83C;b&#xDF4E;c", u"abc"},
        {"HTML entities", "&nbsp;&eacute;&Eacute;&mdash;&copy;&euro;&hellip;&apos;",
         u"\u00a0\u00e9\u00c9\u2014\u00a9\u20ac\u2026'"},
        {"an ampersand without reference stays", "a & b &foo; &#xZZ; &", u"a & b &foo; &#xZZ; &"},
        {"numeric references", "&#65;&#x42;&#x10C;&#x111;&#x1EC3;", u"AB\u010c\u0111\u1ec3"},
        {"references to line breaks and tabs", "a&#xa;b&#9;c&#xd;&#xa;d", u"a\nb\tc\r\nd"},
        {"raw line breaks and tabs are attribute spaces", "a\nb\tc\r\nd", u"a b c d"},
        {"Latin-1 bytes", "caf\xe9 na\xefve", u"caf\u00e9 na\u00efve"},
        {"Windows-1252 bytes", "\x80 \x93quoted\x94 \x85", u"\u20ac \u201cquoted\u201d \u2026"},
        {"Windows-1251 words", "\xc4\xeb\xff \xf1\xf1\xfb\xeb\xea\xe8 (links)",
         u"\u0414\u043b\u044f \u0441\u0441\u044b\u043b\u043a\u0438 (links)"},
        {"accents next to each other stay Western",
         "Gr\xf6\xdf"
         "e a\xe7\xe3"
         "o",
         u"Gr\u00f6\u00dfe a\u00e7\u00e3o"},
        {"valid UTF-8 next to stray bytes", "\xc3\xa4\xa0\xe2\x82\xac", u"\u00e4\u00a0\u20ac"},
        {"raw forbidden control bytes",
         std::string("a\x01\x02"
                     "b\x1f"),
         u"ab"},
    };
    // Bytes that are not UTF-8 are read in a Windows code page, chosen by the text: whole words of
    // high bytes come out as Cyrillic, but two accents side by side, as F6 DF, stay Western. Valid
    // sequences beside a stray byte keep their UTF-8 meaning. Some literals are split because a
    // hex escape takes in every hex digit after it, so "\xdfe" would be one escape.
    for (const Case& c : cases)
        EXPECT_EQ((Outline{{0, c.expected}}), ImportOutline("<map><node TEXT=\"" + c.strText + "\"/></map>"))
            << c.pszName;
}

TEST(FreemindImport, DecodesTextsInTheDeclaredEncoding)
{
    // Without a named encoding C3 A4 has to come out as one character, not as two Latin-1 ones.
    // The byte-order mark EF BB BF must be skipped and not end up in front of the first element.
    struct Case {
        const char* pszName;
        std::string strXml;
        WString expected;
    } cases[] = {
        {"UTF-8 in capitals", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><map><node TEXT=\"\xe4\xb8\xad\"/></map>",
         u"\u4e2d"},
        {"no encoding means UTF-8", "<?xml version=\"1.0\"?><map><node TEXT=\"\xc3\xa4\"/></map>", u"\u00e4"},
        {"a byte-order mark", "\xEF\xBB\xBF<map><node TEXT=\"\xc3\xa4\"/></map>", u"\u00e4"},
        {"Latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><map><node TEXT=\"caf\xe9\"/></map>",
         u"caf\u00e9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ((Outline{{0, c.expected}}), ImportOutline(c.strXml)) << c.pszName;
}

TEST(FreemindImport, GivesEveryNodeAUniqueId)
{
    MapDocument map;
    FreemindExportImport format;
    // Two nodes claim ID_1 and two have no ID, so the ids in the file cannot be used as they
    // stand.
    ASSERT_TRUE(ImportBytes(format,
                            "<map><node ID=\"ID_1\" TEXT=\"A\"><node ID=\"ID_1\"/><node><node/></node></node></map>",
                            map.document));
    std::set<int> ids;
    std::vector<const Node*> pending(map.document.Roots().begin(), map.document.Roots().end());
    while (!pending.empty()) {
        const Node* pNode = pending.back();
        pending.pop_back();
        ids.insert(pNode->Id());
        pending.insert(pending.end(), pNode->Children().begin(), pNode->Children().end());
    }
    // The set swallows duplicates, so a size of 4 for four nodes proves that the ids differ. No
    // imported node may have id 0.
    EXPECT_EQ(4u, ids.size());
    EXPECT_EQ(0u, ids.count(0));
}

TEST(FreemindRoundTrip, KeepsTextsAndWritesTheSameBytesAgain)
{
    MapDocument map;
    Document& document = map.document;
    Node* pRoot = document.Root();
    document.ReplaceText(pRoot, u"R\u00f6\u00f6t \u4e2d\u6587 \U0001F34E");
    const WString texts[] = {
        u"line\nbreak\r\nand\ttab",       u"<tag> & \"quotes\" 'single'", u"&#x41; &amp; &nbsp;", u"  padded  ", u"",
        u"\u0442\u0435\u043a\u0441\u0442"};
    Node* pParent = pRoot;
    for (const WString& strText : texts) {
        Node* pNode = document.NewNode(pParent);
        document.ReplaceText(pNode, strText);
        // Each node hangs under the one before it, so the first five texts form a chain at depths
        // 1 to 5. After the empty text the parent goes back to the root, which makes the Cyrillic
        // word a second branch.
        pParent = strText.empty() ? pRoot : pNode;
    }
    FreemindExportImport format;
    const std::string strFirst = ExportBytes(format, document);
    // Line breaks are exported as LF.
    EXPECT_EQ(strFirst.find("\r"), std::string::npos);
    EXPECT_EQ(strFirst.find("&#x0D;"), std::string::npos);
    MapDocument again;
    ASSERT_TRUE(ImportBytes(format, strFirst, again.document));
    // The first branch still holds CR LF here, but came back with LF alone. Its text is brought in
    // line before the outlines are compared; strFirst was written earlier and is not affected.
    document.ReplaceText(pRoot->Children()[0], u"line\nbreak\nand\ttab");
    EXPECT_EQ(OutlineOf(document), OutlineOf(again.document)) << Utf8Outline(OutlineOf(again.document));
    // Comparing bytes covers more than the outline does: ids, positions and escaping have to be
    // the same after the round trip as well.
    EXPECT_EQ(strFirst, ExportBytes(format, again.document));
}

TEST(FreemindImport, RefusesBadInputAndChangesNothing)
{
    const std::string strHuge(10 * 1024 * 1024, 'x');
    struct Case {
        const char* pszName;
        std::string strBytes;
        const char* pszReason = ""; // in the error
        // Rows that leave this at 0 do not have their line checked.
        int nLine = 0;              // where it is, when the case names one
    } cases[] = {
        {"empty", ""},
        {"white space", "  \n "},
        {"binary garbage", Literal("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe")},
        {"truncated in a tag", "<map><node TEXT=\"a\"><node"},
        {"truncated in a value", "<map><node TEXT=\"" + strHuge},
        {"unclosed elements", "<map><node TEXT=\"a\">"},
        {"mismatched end tag", "<map><node TEXT=\"a\"></map></node>"},
        {"duplicate attribute", "<map><node TEXT=\"a\" TEXT=\"b\"/></map>"},
        {"a second top-level node", "<map version=\"1.0.1\">\n<node TEXT=\"a\">\n</node>\n<node TEXT=\"b\"/>\n</map>",
         "a second top-level node", 4},
        {"conflict markers", "<map>\n<<<<<<< HEAD\n<node TEXT=\"a\"/>\n=======\n<node TEXT=\"b\"/>\n>>>>>>> x\n</map>",
         "conflict marker", 2},
        {"a separator left behind", "<map>\r\n<node TEXT=\"a\"/>\r\n=======\r\n</map>", "conflict marker", 3},
        {"the first of several markers", "<map>\n=======\n<node TEXT=\"a\"/>\n<<<<<<< HEAD\n</map>", "conflict marker",
         2},
        {"nodes too deep", "<map>\n" + Repeat("<node>\n", kMaxNodeDepth + 1), "nodes nested deeper", kMaxNodeDepth + 2},
    };
    for (const Case& c : cases) {
        MapDocument map;
        // The root gets a known text first, so a refused import that cleared or replaced the tree
        // would show in the outline below.
        map.document.ReplaceText(map.document.Root(), u"Root Node");
        FreemindExportImport format;
        std::istringstream in(c.strBytes);
        ImportProblem problem;
        EXPECT_FALSE(format.Import(in, &map.document, &problem)) << c.pszName;
        EXPECT_NE(problem.strReason.find(c.pszReason), std::string::npos) << c.pszName << ": " << problem.strReason;
        if (c.nLine > 0) {
            EXPECT_EQ(problem.nLine, c.nLine) << c.pszName;
        }
        EXPECT_EQ((Outline{{0, u"Root Node"}}), OutlineOf(map.document)) << c.pszName;
    }
}

TEST(FreemindImport, ReadsHugeTextsAndIgnoresWellFormedFilesWithoutNodes)
{
    const std::string strHuge(10 * 1024 * 1024, 'x');
    // WString is filled from single bytes, which is right only because the text is plain ASCII.
    EXPECT_EQ((Outline{{0, WString(strHuge.begin(), strHuge.end())}}),
              ImportOutline("<map><node TEXT=\"" + strHuge + "\"/></map>"));

    MapDocument map;
    map.document.ReplaceText(map.document.Root(), u"Root Node");
    FreemindExportImport format;
    // Well-formed XML without a node element is no error: Import returns true and leaves the
    // existing tree alone, whereas malformed input returns false.
    EXPECT_TRUE(ImportBytes(format, "<html><body><p>no map</p></body></html>", map.document));
    EXPECT_EQ((Outline{{0, u"Root Node"}}), OutlineOf(map.document));
}

TEST(FreemindImportFile, ReadsAFileAndReportsOneThatCannotBeOpened)
{
    const std::string strFile = testing::TempDir() + "freemind-import-file.mm";
    {
        // The inner block closes the stream, so the content is on disk before ImportFile opens the
        // same path.
        std::ofstream file(strFile, std::ios::binary);
        file << "<map><node TEXT=\"A\"><node TEXT=\"B\"/></node></map>";
    }
    MapDocument map;
    FreemindExportImport format;
    EXPECT_TRUE(format.ImportFile(strFile.c_str(), &map.document));
    EXPECT_EQ((Outline{{0, u"A"}, {1, u"B"}}), OutlineOf(map.document));
    // Removing the file makes the same path serve as the missing one below.
    std::remove(strFile.c_str());

    MapDocument missing;
    ImportProblem problem;
    EXPECT_FALSE(format.ImportFile(strFile.c_str(), &missing.document, &problem));
    EXPECT_EQ("cannot read the file", problem.strReason);
    EXPECT_TRUE(missing.document.Roots().empty());
}

TEST(FreemindDepth, ReadsTheDeepestAcceptedMapAndWorksWithIt)
{
    MapDocument map;
    FreemindExportImport format;
    // Exactly at the limit the import must succeed; the next test goes one level further and must
    // be refused.
    ASSERT_TRUE(ImportBytes(format, Chain(kMaxNodeDepth, "<node TEXT=\"n\">", "</node>"), map.document));
    const Outline outline = OutlineOf(map.document);
    ASSERT_EQ(static_cast<std::size_t>(kMaxNodeDepth), outline.size());
    // The root has depth 0, so the deepest of kMaxNodeDepth nodes is at kMaxNodeDepth - 1.
    EXPECT_EQ(kMaxNodeDepth - 1, outline.back().first);
    // Layout, export and a second import run on this tree too, because a map that is accepted must
    // also be usable at its full depth.
    map.document.UpdateLayout();
    const std::string strXml = ExportBytes(format, map.document);
    MapDocument again;
    ASSERT_TRUE(ImportBytes(format, strXml, again.document));
    EXPECT_EQ(outline, OutlineOf(again.document));
}

TEST(FreemindDepth, RefusesDeeperFilesBeforeParsing)
{
    struct Case {
        const char* pszName;
        std::string strXml;
        // The reason is compared as a whole, so the limit it names must be the constant in force.
        // Elements other than nodes have a limit of their own. The row of unclosed levels is also
        // missing its end tags, but the depth is what gets reported, so that check comes first.
        std::string strReason;
    } cases[] = {
        {"one node level too many", Chain(kMaxNodeDepth + 1, "<node>", "</node>"),
         "nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels"},
        {"100,000 node levels", Chain(100000, "<node>", "</node>"),
         "nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels"},
        {"100,000 levels of other elements", Chain(100000, "<a>", "</a>"),
         "elements nested deeper than " + std::to_string(kMaxElementDepth) + " levels"},
        {"100,000 unclosed levels", Repeat("<node>", 100000),
         "nodes nested deeper than " + std::to_string(kMaxNodeDepth) + " levels"},
    };
    for (const Case& c : cases) {
        MapDocument map;
        FreemindExportImport format;
        std::istringstream in(c.strXml);
        ImportProblem problem;
        EXPECT_FALSE(format.Import(in, &map.document, &problem)) << c.pszName;
        EXPECT_EQ(c.strReason, problem.strReason) << c.pszName;
        // Nothing has called Root() on this document, and a document has no roots until Root() is
        // asked for one or an import adds some.
        EXPECT_TRUE(map.document.Roots().empty()) << c.pszName;
    }
}

namespace {

// Holds the font family by name, so looks taken from two documents can be compared. The defaulted
// comparison is what EXPECT_EQ uses.
struct Look {
    WString family;
    int height;
    int style;
    Color color;
    Color backColor;
    bool operator==(const Look&) const = default;
};

Look LookOf(const Document& document, const Node* pNode)
{
    const Character* pChar = pNode->FirstCharacter();
    WString strFamily;
    // A node without characters, or a family the document cannot name, gives a Look with height 0
    // and no family.
    if (!pChar || !document.FontFamily(pChar->FontFamily(), strFamily))
        return {};
    // The first character stands for the whole node; later ones are not looked at.
    return {strFamily, pChar->FontHeight(), pChar->Style(), pChar->GetColor(), pChar->BackColor()};
}

} // namespace

TEST(FreemindAttributes, ImportTakesFoldsSidesColoursAndFonts)
{
    const std::string strXml =
        "<map version=\"1.0.1\"><node TEXT=\"root\">"
        "<node TEXT=\"left\" POSITION=\"left\" FOLDED=\"true\" COLOR=\"#ff0000\" BACKGROUND_COLOR=\"#00ff00\">"
        "<font NAME=\"Serif\" SIZE=\"14\" BOLD=\"true\" ITALIC=\"true\"/><node TEXT=\"hidden\"/></node>"
        "<node TEXT=\"right\" POSITION=\"bottom_or_right\"><font NAME=\"Mono\" SIZE=\"9\"/></node>"
        "<node TEXT=\"plain\" POSITION=\"sideways\" COLOR=\"red\"/>"
        "</node></map>";
    MapDocument map;
    FreemindExportImport format;
    ASSERT_TRUE(ImportBytes(format, strXml, map.document));
    const auto& branches = map.document.Root()->Children();
    ASSERT_EQ(branches.size(), 3u);
    EXPECT_TRUE(branches[0]->IsFolded());
    EXPECT_EQ(branches[0]->Side(), BranchSide::Left);
    // "#ff0000" becomes 0xFFFF0000, the file's RGB with an opaque alpha byte on top. Style 3 is
    // the bold bit 1 plus the italic bit 2.
    EXPECT_EQ(LookOf(map.document, branches[0]), (Look{u"Serif", 14, 3, 0xFFFF0000, 0xFF00FF00}));
    EXPECT_FALSE(branches[1]->IsFolded());
    EXPECT_EQ(branches[1]->Side(), BranchSide::Right);
    // A font without colours is black on white, as FreeMind shows it.
    EXPECT_EQ(LookOf(map.document, branches[1]), (Look{u"Mono", 9, 0, 0xFF000000, 0xFFFFFFFF}));
    // What is not understood leaves the node as the theme makes it.
    EXPECT_EQ(branches[2]->Side(), BranchSide::Unset);
    EXPECT_EQ(branches[2]->StyleChanges(), 0u);
    const Node* pHidden = branches[0]->Children().at(0);
    // The child of the coloured branch has no style changes: colours and fonts apply to the node
    // that carries them and are not passed down. It is imported although its parent is folded.
    EXPECT_EQ(pHidden->StyleChanges(), 0u);
}

TEST(FreemindAttributes, WhatBothFormatsHoldSurvivesARoundTrip)
{
    MapDocument map;
    Document& document = map.document;
    Node* pRoot = document.Root();
    Node* pLeft = document.NewNode(pRoot);
    document.ReplaceText(pLeft, u"left");
    pLeft->SetSide(BranchSide::Left);
    document.ApplyFont(pLeft, u"Serif", 14, 1, 0xFF123456, 0xFFABCDEF);
    pLeft->RaiseStyleChanges();
    Node* pChild = document.NewNode(pLeft);
    document.ReplaceText(pChild, u"child");
    pLeft->SetFolded(true);
    // Both branches are on the left, so the result cannot come from the right-then-left order that
    // branches without a side are given.
    Node* pAlsoLeft = document.NewNode(pRoot);
    document.ReplaceText(pAlsoLeft, u"also left");
    pAlsoLeft->SetSide(BranchSide::Left);

    FreemindExportImport format;
    const std::string strFirst = ExportBytes(format, document);
    MapDocument again;
    ASSERT_TRUE(ImportBytes(format, strFirst, again.document));
    const auto& branches = again.document.Root()->Children();
    ASSERT_EQ(branches.size(), 2u);
    EXPECT_TRUE(branches[0]->IsFolded());
    EXPECT_EQ(branches[0]->Side(), BranchSide::Left);
    EXPECT_EQ(branches[1]->Side(), BranchSide::Left);
    // The family is looked up in the document that owns the node, so each side is read through its
    // own document.
    EXPECT_EQ(LookOf(again.document, branches[0]), LookOf(document, pLeft)) << strFirst;
    EXPECT_EQ(strFirst, ExportBytes(format, again.document));
}

TEST(FreemindImport, MendsRichTextAsFreeMindWritesIt)
{
    // The node has no TEXT attribute, so the rich content is what supplies its text.
    const auto Rich = [](const std::string& strBody) {
        return "<map><node><richcontent TYPE=\"NODE\"><html><body>" + strBody +
               "</body></html></richcontent></node></map>";
    };
    const struct {
        const char* pszName;
        std::string strBody;
        WString expected;
    } cases[] = {
        {"spaces between inline elements", "<p><b>bold</b> <i>italic</i>\n<u>under</u></p>", u"bold italic under"},
        {"unclosed void elements", "<p>a<img src=\"x.png\">b<BR>c<br></br>d<hr>e</p>", u"ab\nc\nd\ne"},
        {"three unclosed pictures", "<p><img src=\"a.png\"></p><p><img src=\"b.png\"> text <img src=\"c.png\"></p>",
         u"text"},
    };
    // Unclosed img, BR and hr would be errors in strict XML and are accepted here. "<br></br>" is
    // one break, not two, and hr also starts a new line. White space between two inline elements
    // separates words and must not be lost, while paragraphs with nothing but pictures leave no
    // empty lines.
    for (const auto& c : cases)
        EXPECT_EQ((Outline{{0, c.expected}}), ImportOutline(Rich(c.strBody))) << c.pszName;
}

// The map formats read with TinyXML tell a steadily growing part of a fixed whole
// while they build the tree, ending with the whole.
TEST(FreemindImport, TellsHowFarItHasCome)
{
    const std::string strXml = "<map version=\"1.0.1\"><node TEXT=\"root\">" +
                               Repeat("<node TEXT=\"child\"><font NAME=\"Serif\"/></node>", 600) + "</node></map>";
    MapDocument map;
    FreemindExportImport format;
    std::vector<std::pair<std::size_t, std::size_t>> told;
    // The callback is set before the import starts and keeps every report, so their order can be
    // checked afterwards.
    format.SetProgress([&told](std::size_t nDone, std::size_t nTotal) { told.emplace_back(nDone, nTotal); });
    ASSERT_TRUE(ImportBytes(format, strXml, map.document));
    // At least two reports are needed for the comparison with the one before to check anything.
    ASSERT_GE(told.size(), 2u);
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].second, told.front().second);
        EXPECT_LE(told[i].first, told[i].second);
        if (i > 0) {
            EXPECT_GE(told[i].first, told[i - 1].first);
        }
    }
    // The parsing before the walk counts as half of the whole.
    EXPECT_GE(2 * told.front().first, told.front().second);
    // The last report must reach the total exactly, or a progress display would stop short of its
    // end.
    EXPECT_EQ(told.back().first, told.back().second);
    // The root and 600 children; the font elements are no nodes.
    EXPECT_EQ(OutlineOf(map.document).size(), 601u);
}

TEST(FreemindAttributes, WritesOnlyABackgroundThatShows)
{
    struct Case {
        Color background;
        const char* pszWritten; // nullptr: no BACKGROUND_COLOR
    };
    const Color text = 0xFF0000FF;
    // Colours are alpha, red, green, blue from the top byte down. Left out are backgrounds with
    // alpha 0, white ones whether opaque or half transparent, and one equal to the text colour.
    // Only the yellow is written, without its alpha.
    const Case cases[] = {{0xFFFFFF00, "BACKGROUND_COLOR=\"#ffff00\""},
                          {0x00000000, nullptr},
                          {0x00FFFF00, nullptr},
                          {0xFFFFFFFF, nullptr},
                          {0x80FFFFFF, nullptr},
                          {text, nullptr}};
    for (const Case& c : cases) {
        MapDocument map;
        Node* pNode = map.document.NewNode(map.document.Root());
        map.document.ReplaceText(pNode, u"n");
        map.document.ApplyFont(pNode, u"Serif", 12, 0, text, c.background);
        pNode->RaiseStyleChanges();
        FreemindExportImport format;
        const std::string strXml = ExportBytes(format, map.document);
        if (c.pszWritten) {
            EXPECT_NE(strXml.find(c.pszWritten), std::string::npos) << strXml;
        } else {
            EXPECT_EQ(strXml.find("BACKGROUND_COLOR"), std::string::npos) << std::hex << c.background << strXml;
        }
        // The text colour is written in every row. This search would also match inside a
        // BACKGROUND_COLOR of the same value, but the checks above have ruled that out.
        EXPECT_NE(strXml.find("COLOR=\"#0000ff\""), std::string::npos) << strXml;
    }
}

TEST(FreemindExport, WritesTextsThatLookLikeHtmlAsRichContentThatShowsThem)
{
    // FreeMind and Freeplane take a TEXT beginning with "<html" for markup.
    const std::pair<WString, WString> cases[] = {{u"<html><b>not bold</b>", u"<html><b>not bold</b>"},
                                                 {u"<HTML>a & b\n\nthird line", u"<HTML>a & b\n\nthird line"},
                                                 {u" \t<html", u"<html"}};
    // The second text of a pair is what reading gives back. It differs in the last row alone,
    // where the space and tab before "<html" are trimmed as white space around rich content; the
    // empty line in the second row has to survive.
    for (const auto& [strText, strRead] : cases) {
        MapDocument map;
        Node* pNode = map.document.NewNode(map.document.Root());
        map.document.ReplaceText(pNode, strText);
        FreemindExportImport format;
        const std::string strXml = ExportBytes(format, map.document);
        EXPECT_EQ(strXml.find("&lt;html\""), std::string::npos) << strXml;
        // The text goes into the paragraph of a richcontent element, where its "<html" is shown as
        // characters instead of being taken for markup.
        EXPECT_NE(strXml.find("<richcontent TYPE=\"NODE\"><html><head /><body><p>"), std::string::npos) << strXml;
        MapDocument again;
        ASSERT_TRUE(ImportBytes(format, strXml, again.document));
        ASSERT_EQ(again.document.Root()->Children().size(), 1u);
        WString strBack;
        again.document.Root()->Children()[0]->CollectText(strBack, false, 0);
        EXPECT_EQ(strBack, strRead) << strXml;
        // Where the white space was trimmed, the second document holds a shorter text, so the same
        // bytes can be expected only if the text came back unchanged.
        if (strText == strRead) {
            EXPECT_EQ(strXml, ExportBytes(format, again.document));
        }
    }
}
