// Markdown, OPML and HTML outlines show the map's tree and every text exactly
// as independent readers see them: python3-markdown's rendering, xmllint and
// Python's HTML and XML parsers.

#include "OutlineTestSupport.h"

#include "formats/HtmlOutlineFormat.h"
#include "formats/MarkdownFormat.h"
#include "formats/OpmlFormat.h"
#include "model/NodeMarks.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

struct OutlineKind {
    // Names the reader that ReadTree runs, and labels the failures.
    const char* pszReader;
    const char* pszSuffix;
    // The xmllint options that check the file, or null.
    const char* pszXmllint;
    // Each call makes a fresh format object, so no state passes from one export to the next.
    std::function<bool(std::ostream&, Document*)> write;
};

// Tests pick entries by index, 0 for Markdown, 1 for HTML and 2 for OPML, so the order must hold.
// Only a null pszXmllint skips the lint: Markdown is not linted, and OPML is checked as plain XML.
const OutlineKind kKinds[] = {
    {"markdown", ".md", nullptr,
     [](std::ostream& out, Document* pDocument) { return MarkdownFormat().Export(out, pDocument); }},
    {"html", ".html", "--html",
     [](std::ostream& out, Document* pDocument) { return HtmlOutlineFormat().Export(out, pDocument); }},
    {"opml", ".opml", "", [](std::ostream& out, Document* pDocument) { return OpmlFormat().Export(out, pDocument); }},
};

// A failed export is recorded but whatever was written is still returned, so the comparisons that
// follow run on it.
std::string Written(const OutlineKind& kind, Document& document)
{
    std::ostringstream out;
    EXPECT_TRUE(kind.write(out, &document)) << kind.pszReader;
    return out.str();
}

// Writes the map, checks the file with xmllint where it is XML or HTML, and
// compares the tree the reader sees with the map's.
void ExpectReaderSeesMap(const OutlineKind& kind, Document& document, const std::string& strName)
{
    const std::filesystem::path file = WriteTempFile(strName + kind.pszSuffix, Written(kind, document));
    if (kind.pszXmllint) {
        // xmllint reports on stderr, which 2>&1 folds into the output; with --noout a good file
        // leaves it empty, so even a mere warning fails. The quotes let the path hold spaces.
        const ToolResult lint =
            RunTool(std::string("xmllint --noout ") + kind.pszXmllint + " '" + file.string() + "' 2>&1");
        EXPECT_TRUE(lint.bOk && lint.strOutput.empty()) << kind.pszReader << ": " << lint.strOutput;
    }
    const ToolResult tree = ReadTree(kind.pszReader, file);
    // ASSERT returns from this helper only: the caller goes on with its next map, and the file
    // stays on disk.
    ASSERT_TRUE(tree.bOk) << kind.pszReader;
    EXPECT_EQ(tree.strOutput, TreeListing(document)) << kind.pszReader << " " << strName;
    std::filesystem::remove(file);
}

TEST(OutlineExport, RandomMapsKeepTreeAndTexts)
{
    // The same six seeds serve each format, 18 exports in all. The seed is part of the name
    // printed when the trees differ, so the map can be built again.
    for (const OutlineKind& kind : kKinds)
        for (unsigned nSeed = 1; nSeed <= 6; ++nSeed) {
            MapDocument map;
            RandomMap(map.document, nSeed, 80);
            ExpectReaderSeesMap(kind, map.document, "outline-random-" + std::to_string(nSeed));
        }
}

TEST(OutlineExport, TextsThatLookLikeMarkupStayText)
{
    // Some of these matter only in one position: in Markdown a heading drops a closing #, and four
    // leading spaces can start a code block. Empty and blank texts must still give a node of their
    // own.
    const WString kTexts[] = {u"",
                              u"*not emphasis*",
                              u"__bold__",
                              u"`code`",
                              u"# not a heading",
                              u"1. not a list",
                              u"- not an item",
                              u"+ plus",
                              u"<b>tag</b>",
                              u"&amp; &lt;",
                              u"a\\b",
                              u"[link](x)",
                              u"![image](y)",
                              u"  leading and trailing  ",
                              u"tab\there",
                              u"two\nlines\r\nthree",
                              u"\n",
                              u"C# ends with #",
                              u"> quote",
                              u"    code?",
                              u"\u00fcml\u00e4ut \U0001F600"};
    for (const OutlineKind& kind : kKinds) {
        MapDocument map;
        map.document.ReplaceText(map.document.Root(), u"Root");
        // Its children lie two levels down, where Markdown changes from headings to list items.
        Node* pBranch = map.document.NewNode(map.document.Root());
        for (const WString& strText : kTexts) {
            // Each text as a heading and as a list item.
            map.document.ReplaceText(map.document.NewNode(map.document.Root()), strText);
            map.document.ReplaceText(map.document.NewNode(pBranch), strText);
        }
        ExpectReaderSeesMap(kind, map.document, "outline-markup");
    }
}

TEST(OutlineExport, MarkdownHasHeadingsForTwoLevelsAndListsBelow)
{
    MapDocument map;
    Document& document = map.document;
    document.ReplaceText(document.Root(), u"Map");
    Node* pA = document.NewNode(document.Root());
    document.ReplaceText(pA, u"A");
    Node* pA1 = document.NewNode(pA);
    document.ReplaceText(pA1, u"a1");
    document.ReplaceText(document.NewNode(pA1), u"deep");
    document.ReplaceText(document.NewNode(pA), u"a2");
    document.ReplaceText(document.NewNode(document.Root()), u"B");
    // Each list level below the first is indented by four spaces, the step Python-Markdown needs
    // to nest a list: a1 and a2 get none, deep gets four.
    EXPECT_EQ(Written(kKinds[0], document), "# Map\n\n## A\n\n- a1\n    - deep\n- a2\n\n## B\n");
}

TEST(OutlineExport, OpmlTitleIsTheRootsFirstLine)
{
    MapDocument map;
    map.document.ReplaceText(map.document.Root(), u"Plan & <goals>\nsecond");
    const std::filesystem::path file = WriteTempFile("outline-title.opml", Written(kKinds[2], map.document));
    const ToolResult title = RunTool("xmllint --xpath 'string(/opml/head/title)' '" + file.string() + "'");
    EXPECT_TRUE(title.bOk);
    // XPath's string() gives the text with its entities decoded, and xmllint ends it with the
    // newline expected here. The root's second line is left out.
    EXPECT_EQ(title.strOutput, "Plan & <goals>\n");
    const ToolResult version = RunTool("xmllint --xpath 'string(/opml/@version)' '" + file.string() + "'");
    EXPECT_EQ(version.strOutput, "2.0\n");
    std::filesystem::remove(file);
}

} // namespace

// Links are anchors (nodes of the map by their item's id), unsafe schemes
// are not, and icons show as the characters nearest to them, as Python's
// HTML parser reads the page.
TEST(OutlineExport, HtmlLinksAreAnchorsAndIconsShowBeforeTheText)
{
    MapDocument map;
    Document& document = map.document;
    Node* pRoot = document.Root();
    document.ReplaceText(pRoot, u"root");
    Node* pA = document.NewNode(pRoot);
    document.ReplaceText(pA, u"a");
    Node* pB = document.NewNode(pRoot);
    document.ReplaceText(pB, u"b");
    Node* pC = document.NewNode(pRoot);
    document.ReplaceText(pC, u"c");
    // The address has an ampersand and quotes to be escaped in the href. Of the three icons
    // priority-2 shows as a circled 2 and the rocket as itself, while ext:bee adds nothing to the
    // row read back.
    pRoot->SetMarks(NodeMarks{u"https://example.org/?x=1&y=\"2\"", {u"priority-2", u"\U0001F680", u"ext:bee"}});
    pA->SetMarks(NodeMarks{NodeLink(pB->Id()), {u"yes"}});
    // A link with this scheme must give no anchor, so the row for c has an empty second field.
    pC->SetMarks(NodeMarks{u"javascript:alert(1)", {}});
    const std::filesystem::path file = WriteTempFile("outline-links.html", Written(kKinds[1], document));
    const ToolResult lint = RunTool("xmllint --noout --html '" + file.string() + "' 2>&1");
    EXPECT_TRUE(lint.bOk && lint.strOutput.empty()) << lint.strOutput;
    // Prints one row per list item: its id, its link and its first text that is not blank. Icons
    // in a run of their own before the text therefore fill the third field in place of root and a.
    const char* pszScript = R"(
import sys
from html.parser import HTMLParser
class Links(HTMLParser):
    def __init__(self):
        super().__init__()
        self.items = []
    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "li":
            self.items.append([attrs.get("id", ""), "", ""])
        elif tag == "a":
            self.items[-1][1] = attrs.get("href", "")
    def handle_data(self, data):
        if self.items and not self.items[-1][2]:
            self.items[-1][2] = data.strip()
p = Links()
p.feed(open(sys.argv[1], encoding="utf-8").read())
for item in p.items:
    print("|".join(item))
)";
    const std::filesystem::path script = WriteTempFile("outline-links.py", pszScript);
    const ToolResult read = RunTool("/usr/bin/python3 '" + script.string() + "' '" + file.string() + "'");
    ASSERT_TRUE(read.bOk) << read.strOutput;
    // Only the target of a node link carries an id here, so b alone has one in its row, and a's
    // link repeats it after a #.
    const std::string strB = "ID_" + std::to_string(pB->Id());
    EXPECT_EQ(read.strOutput, "|https://example.org/?x=1&y=\"2\"|\u2461 \U0001F680\n"
                              "|#" +
                                  strB + "|\u2714\n" + strB +
                                  "||b\n"
                                  "||c\n");
    std::filesystem::remove(file);
    std::filesystem::remove(script);
}
