// Notes in the outline formats as independent readers see them: OPML's
// _note both ways, Markdown paragraphs under the heading or item
// (python3-markdown), and HTML notes that a browser shows but cannot run.

#include "FormatsTestSupport.h"
#include "OutlineTestSupport.h"

#include "formats/HtmlOutlineFormat.h"
#include "formats/MarkdownFormat.h"
#include "formats/OpmlFormat.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

template <class Format> std::string Exported(Document& document)
{
    std::ostringstream out;
    EXPECT_TRUE(Format().Export(out, &document));
    return out.str();
}

// Root "Trip" (note) with "Pack" (note) and under it "Tent" (note) and "Stove".
void NotedMap(Document& document)
{
    Node* pRoot = document.Root();
    document.ReplaceText(pRoot, u"Trip");
    // Notes are set as HTML. This one has two paragraphs and bold type, which plain text formats
    // lose and HTML output keeps.
    pRoot->SetNote(u"<p>Summer <b>2026</b></p><p>two weeks</p>");
    Node* pPack = document.NewNode(pRoot);
    document.ReplaceText(pPack, u"Pack");
    // Characters that Markdown would take for emphasis or a heading, and an escaped tag that has
    // to stay text in each format.
    pPack->SetNote(u"<p>*not bold* &lt;b&gt; # no heading</p>");
    Node* pTent = document.NewNode(pPack);
    document.ReplaceText(pTent, u"Tent");
    // A list has no paragraphs of its own, so the tests see what becomes of its items: one line
    // each in OPML.
    pTent->SetNote(u"<ul><li>pegs</li><li>poles</li></ul>");
    // Left without a note, so that a missing note can be told from an empty one.
    document.ReplaceText(document.NewNode(pPack), u"Stove");
}

TEST(OutlineNotes, OpmlHoldsNotesAsPlainTextThatComesBack)
{
    MapDocument map;
    NotedMap(map.document);
    const std::filesystem::path file = WriteTempFile("notes.opml", Exported<OpmlFormat>(map.document));
    // The script needs a real line break after the import, as Python allows no for statement
    // behind a semicolon. iter walks in document order, giving Trip, Pack, Tent, Stove, and repr
    // prints a line break within a note as \n, which keeps each note on one line.
    const ToolResult notes = RunTool("/usr/bin/python3 -c \"import sys, xml.etree.ElementTree as E\n"
                                     "for o in E.parse(sys.argv[1]).iter('outline'): print(repr(o.get('_note')))\" '" +
                                     file.string() + "'");
    ASSERT_TRUE(notes.bOk);
    // None for Stove means that the attribute is absent, not written empty.
    EXPECT_EQ(notes.strOutput, "'Summer 2026\\ntwo weeks'\n'*not bold* <b> # no heading'\n'pegs\\npoles'\nNone\n");

    MapDocument again;
    std::istringstream in(Exported<OpmlFormat>(map.document));
    ASSERT_TRUE(OpmlFormat().Import(in, &again.document));
    const Node* pRoot = again.document.Root();
    // Each line of the plain text comes back as a paragraph. The bold type is gone, and the list
    // under Tent returns as the two paragraphs pegs and poles.
    EXPECT_EQ(pRoot->Note(), u"<p>Summer 2026</p><p>two weeks</p>");
    // The sizes are asserted before the children are indexed, since an index past the end would be
    // undefined behaviour.
    ASSERT_EQ(pRoot->Children().size(), 1u);
    const Node* pPack = pRoot->Children()[0];
    EXPECT_EQ(pPack->Note(), u"<p>*not bold* &lt;b&gt; # no heading</p>");
    ASSERT_EQ(pPack->Children().size(), 2u);
    EXPECT_EQ(pPack->Children()[0]->Note(), u"<p>pegs</p><p>poles</p>");
    EXPECT_FALSE(pPack->Children()[1]->HasNote());
    std::filesystem::remove(file);
}

TEST(OutlineNotes, OpmlNotesOfOtherOutlinersAreRead)
{
    // The line breaks are character references because an XML parser turns literal ones in an
    // attribute into spaces. Two in a row enclose an empty line, so the first note has three
    // paragraphs with the middle one empty. The second note is nothing but spaces and counts as no
    // note.
    const std::string strOpml = "<?xml version=\"1.0\"?><opml version=\"2.0\"><head/><body>"
                                "<outline text=\"a\" _note=\"first&#10;&#10;second &lt;x&gt; &amp;\"/>"
                                "<outline text=\"b\" _note=\"  \"/></body></opml>";
    MapDocument map;
    std::istringstream in(strOpml);
    ASSERT_TRUE(OpmlFormat().Import(in, &map.document));
    ASSERT_EQ(map.document.Root()->Children().size(), 2u);
    EXPECT_EQ(map.document.Root()->Children()[0]->Note(), u"<p>first</p><p></p><p>second &lt;x&gt; &amp;</p>");
    EXPECT_FALSE(map.document.Root()->Children()[1]->HasNote());
}

TEST(OutlineNotes, MarkdownShowsNotesAsParagraphsUnderTheirHeadingOrItem)
{
    MapDocument map;
    NotedMap(map.document);
    // Deep enough that "Tent" is a list item.
    Node* pDeep = map.document.Root()->Children()[0]->Children()[0];
    // Starting from Tent at depth 2, this adds nodes at depths 3 and 4; the note goes to the last
    // one, the innermost list item.
    for (int i = 0; i < 2; ++i) {
        pDeep = map.document.NewNode(pDeep);
        map.document.ReplaceText(pDeep, u"deeper");
    }
    pDeep->SetNote(u"<p>deep note</p>");
    const std::filesystem::path file = WriteTempFile("notes.md", Exported<MarkdownFormat>(map.document));
    const ToolResult html = RunTool("/usr/bin/python3 -c \"import sys, markdown\n"
                                    "print(markdown.markdown(open(sys.argv[1], encoding='utf-8').read()))\" '" +
                                    file.string() + "'");
    ASSERT_TRUE(html.bOk);
    const std::string& strHtml = html.strOutput;
    // Under the heading, as text: nothing of it became markup.
    EXPECT_NE(strHtml.find("<h1>Trip</h1>\n<p>Summer 2026</p>\n<p>two weeks</p>"), std::string::npos) << strHtml;
    // Python's converter escapes the angle brackets itself, so finding them escaped once shows
    // that the tag reached it as text.
    EXPECT_NE(strHtml.find("<p>*not bold* &lt;b&gt; # no heading</p>"), std::string::npos) << strHtml;
    // Inside the list item whose note it is.
    const std::size_t nItem = strHtml.rfind("<li>", strHtml.find("deep note"));
    ASSERT_NE(nItem, std::string::npos) << strHtml;
    // Searching back from the note finds the nearest opening li tag. If the first closing tag
    // after that one is also the first after the note, no item ends between them and the note lies
    // inside this item.
    EXPECT_EQ(strHtml.find("</li>", nItem), strHtml.find("</li>", strHtml.find("deep note"))) << strHtml;
    EXPECT_NE(strHtml.find("deeper", nItem), std::string::npos);
    std::filesystem::remove(file);
}

TEST(OutlineNotes, HtmlShowsNotesButNothingInThemRuns)
{
    MapDocument map;
    NotedMap(map.document);
    // This node has no text, only a note that mixes what must go with what must stay. The script
    // and the iframe go with their content, the font element goes but leaves its text, and the
    // link with the javascript address keeps its element and text without the href.
    map.document.NewNode(map.document.Root())
        ->SetNote(u"<p onclick=\"steal()\">safe <a href=\"javascript:steal()\">bad</a> "
                  u"<a href=\"https://example.org/?a=1&amp;b=2\">good</a></p>"
                  u"<script>steal()</script><img src=\"/etc/passwd\"/><iframe src=\"x\">framed</iframe>"
                  u"<font color=\"red\">kept text</font>");
    const std::string strHtml = Exported<HtmlOutlineFormat>(map.document);
    const std::filesystem::path file = WriteTempFile("notes.html", strHtml);
    // xmllint reports problems on standard error, while RunTool reads standard output only, hence
    // the redirection. Any warning fails the test, even when the command succeeds.
    const ToolResult lint = RunTool("xmllint --noout --html '" + file.string() + "' 2>&1");
    EXPECT_TRUE(lint.bOk && lint.strOutput.empty()) << lint.strOutput;
    EXPECT_NE(strHtml.find("<div class=\"note\"><p>Summer <b>2026</b></p><p>two weeks</p></div>"), std::string::npos)
        << strHtml;
    EXPECT_NE(strHtml.find("<ul><li>pegs</li><li>poles</li></ul>"), std::string::npos);
    EXPECT_NE(strHtml.find("<a href=\"https://example.org/?a=1&amp;b=2\">good</a>"), std::string::npos) << strHtml;
    EXPECT_NE(strHtml.find("<a>bad</a>"), std::string::npos) << strHtml;
    EXPECT_NE(strHtml.find("kept text"), std::string::npos);
    // The whole page is searched, not just the notes, so the exporter's own markup may not contain
    // these strings either.
    for (const char* pszBad : {"onclick", "javascript:", "<script", "steal()", "<img", "passwd", "<iframe", "framed"})
        EXPECT_EQ(strHtml.find(pszBad), std::string::npos) << pszBad;
    // The tree a reader sees is unchanged by the notes.
    const ToolResult tree = ReadTree("html", file);
    ASSERT_TRUE(tree.bOk);
    // TreeListing prints in the form of the reader script, so the two can be compared as strings.
    // The node without text counts too, as a line with depth 1 and nothing after the tab.
    EXPECT_EQ(tree.strOutput, TreeListing(map.document));
    std::filesystem::remove(file);
}

} // namespace
