// Markdown and OPML bring maps back: what the program writes comes back as
// it was, and files other programs write build the tree their readers show.

#include "OutlineTestSupport.h"

#include "formats/MarkdownFormat.h"
#include "formats/OpmlFormat.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Every call uses a new Format, so no state passes from one import to the next. A failure that
// leaves ErrorString empty fails the test here; whether failing was right in itself is left to the
// caller, who gets the result.
template <class Format> bool Import(const std::string& strBytes, Document& document)
{
    Format format;
    std::istringstream in(strBytes);
    const bool bOk = format.Import(in, &document);
    EXPECT_TRUE(bOk || !format.ErrorString().empty());
    return bOk;
}

// A failed Export is recorded but does not stop the test, so the caller still gets whatever was
// written up to then.
template <class Format> std::string Exported(Document& document)
{
    std::ostringstream out;
    EXPECT_TRUE(Format().Export(out, &document));
    return out.str();
}

// The listing of the map imported from the bytes.
template <class Format> std::string ImportedTree(const std::string& strBytes)
{
    // EXPECT, because gtest's ASSERT macros return without a value and so do not compile in a
    // function that returns a string.
    MapDocument map;
    EXPECT_TRUE(Import<Format>(strBytes, map.document)) << strBytes;
    return TreeListing(map.document);
}

// Compares depths and texts only, through TreeListing. That listing prints LF, CR LF and CR alike,
// so a line break may come back as another kind and still pass. The seeds are fixed, so a failure
// named by its seed can be repeated.
template <class Format> void ExpectRoundTrips()
{
    for (unsigned nSeed = 1; nSeed <= 8; ++nSeed) {
        MapDocument map;
        RandomMap(map.document, nSeed, 120);
        MapDocument back;
        // An import that fails ends the loop, since the listing of its map would say nothing more.
        ASSERT_TRUE(Import<Format>(Exported<Format>(map.document), back.document));
        EXPECT_EQ(TreeListing(back.document), TreeListing(map.document)) << "seed " << nSeed;
    }
}

TEST(OutlineImport, MarkdownWrittenComesBackAsItWas)
{
    ExpectRoundTrips<MarkdownFormat>();
}

TEST(OutlineImport, OpmlWrittenComesBackAsItWas)
{
    ExpectRoundTrips<OpmlFormat>();
}

TEST(OutlineImport, MarkdownOfOtherProgramsBuildsTheTreeItShows)
{
    // The tree has one line per node: depth, tab, text. A doubled backslash before n in these
    // literals is a line break inside a node's text, so "line one\\nline two\\nthree" is one node.
    // A single top item or heading becomes the root, while two of them, as in "## A\n## B\n", go
    // under a root without text. A skipped heading level adds no node: "###" right under "#" has
    // depth 1. The byte DF, which is not valid UTF-8 there, is read as Latin-1, though the heading
    // before it is UTF-8.
    const struct {
        const char* pszMarkdown;
        const char* pszTree;
    } kCases[] = {
        {"# Plan\n\n## A\n\n- a1\n  - a11\n    - a111\n* a2\n\n## B\n",
         "0\tPlan\n1\tA\n2\ta1\n3\ta11\n4\ta111\n2\ta2\n1\tB\n"},
        {"Title\n=====\n\nPart\n----\n\n1. one\n2) two\n", "0\tTitle\n1\tPart\n2\tone\n2\ttwo\n"},
        {"## A\n## B\n", "0\t\n1\tA\n1\tB\n"},
        {"# T\n\n### skipped level\n", "0\tT\n1\tskipped level\n"},
        {"- **bold**, _it_, [link](http://x.org), ![pic](p.png), `co*de`, <http://y.org>, <b>tag</b>\n",
         "0\tbold, it, link, pic, co*de, http://y.org, tag\n"},
        {"- snake_case_name 2 * 3 **unclosed\n", "0\tsnake_case_name 2 * 3 **unclosed\n"},
        {"- line one  \n  line two\\\n  three\n- soft\n  wrapped\n",
         "0\t\n1\tline one\\nline two\\nthree\n1\tsoft wrapped\n"},
        {"# T\n\n```\ncode *x*\n\n  indented\n```\n", "0\tT\n1\tcode *x*\\n\\n  indented\n"},
        {"# T\n\nSome text\nmore.\n\n- item\n\n  inside the item\n",
         "0\tT\n1\tSome text more.\n1\titem\n2\tinside the item\n"},
        {"- a\n\t- b\n\t\t- c\n", "0\ta\n1\tb\n2\tc\n"},
        {"- a &amp; b \\* &#x1F600; &copy; &#0; &bogus;\n",
         "0\ta & b * \xF0\x9F\x98\x80 \xC2\xA9 \xEF\xBF\xBD &bogus;\n"},
        {"> quoted\n> text\n", "0\tquoted text\n"},
        {"\xEF\xBB\xBF# caf\xC3\xA9\r\n\r\n- Stra\xDF"
         "e\r\n",
         "0\tcaf\xC3\xA9\n1\tStra\xC3\x9F"
         "e\n"},
        {"", "0\t\n"},
        {"# T\n\n---\n\n- after a rule\n", "0\tT\n1\tafter a rule\n"},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(ImportedTree<MarkdownFormat>(test.pszMarkdown), test.pszTree) << test.pszMarkdown;
}

TEST(OutlineImport, OpmlOfOtherOutlinersBuildsTheTreeItHolds)
{
    // With two outlines in the body the root takes the head's title; a lone outline becomes the
    // root itself. Only the text attribute names a node, so the outline that has just a title
    // stays empty. The byte E9 is read by the declared encoding and comes back as C3 A9, and the
    // HTML entity eacute is understood although XML does not define it.
    const struct {
        const char* pszOpml;
        const char* pszTree;
    } kCases[] = {
        {"<?xml version=\"1.0\"?><opml version=\"1.0\"><head><title>Notes</title></head><body>"
         "<outline text=\"A &amp; B\" _note=\"n\"><outline text=\"a1\"/></outline><outline text=\"C\"/></body></opml>",
         "0\tNotes\n1\tA & B\n2\ta1\n1\tC\n"},
        {"<opml version=\"2.0\"><body><outline text=\"only\"><outline title=\"no text\"/></outline></body></opml>",
         "0\tonly\n1\t\n"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><opml><body><outline text=\"caf\xE9\"/></body></opml>",
         "0\tcaf\xC3\xA9\n"},
        {"<opml><body><outline text=\"two&#10;lines &eacute;\"/></body></opml>", "0\ttwo\\nlines \xC3\xA9\n"},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(ImportedTree<OpmlFormat>(test.pszOpml), test.pszTree) << test.pszOpml;
}

TEST(OutlineImport, FilesThatAreNoOpmlFailWithAReasonAndLeaveTheMap)
{
    // In turn: nothing, no markup, an outline left open, well-formed XML with another top element,
    // and an opml element without a body.
    const char* const kFiles[] = {"", "not xml at all", "<opml><body><outline text=\"x\"></body></opml>",
                                  "<map><node TEXT=\"x\"/></map>", "<opml><head/></opml>"};
    for (const char* pszFile : kFiles) {
        MapDocument map;
        // A root text set beforehand shows in the last check whether the failed import changed the
        // map.
        map.document.ReplaceText(map.document.Root(), u"kept");
        OpmlFormat format;
        std::istringstream in(pszFile);
        EXPECT_FALSE(format.Import(in, &map.document)) << pszFile;
        EXPECT_FALSE(format.ErrorString().empty()) << pszFile;
        EXPECT_EQ(TreeListing(map.document), "0\tkept\n") << pszFile;
    }
}

TEST(OutlineImport, OutlinesDeeperThanAMapMayAreRefused)
{
    // Item i is indented by 2 * i spaces, which makes it the child of item i - 1: a single chain
    // of 2100 levels, about 4.4 million bytes long.
    std::string strMarkdown;
    for (int i = 0; i < 2100; ++i)
        strMarkdown += std::string(static_cast<std::size_t>(2 * i), ' ') + "- x\n";
    MapDocument map;
    map.document.ReplaceText(map.document.Root(), u"kept");
    MarkdownFormat format;
    std::istringstream in(strMarkdown);
    EXPECT_FALSE(format.Import(in, &map.document));
    // Only this word of the message is checked, so the rest can be reworded freely.
    EXPECT_NE(format.ErrorString().find("deeper"), std::string::npos);
    EXPECT_EQ(TreeListing(map.document), "0\tkept\n");
}

} // namespace
