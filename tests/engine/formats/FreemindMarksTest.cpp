// Links and icons through FreeMind's .mm files.
#include "FormatsTestSupport.h"

#include "formats/FreemindExportImport.h"
#include "formats/FreemindIcons.h"
#include "model/NodeMarks.h"

#include <gtest/gtest.h>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Checks that links and icons keep their meaning between FreeMind's XML and the model: first the
// icon names in both directions, then an import of a handwritten map, then an export that is read
// back. Find picks nodes out of the resulting documents by their text and returns null when no
// node matches. It takes nodes from the end of a stack, so the order is not document order and the
// texts looked up must be unique in their map.
const Node* Find(const Document& document, const WString& strText)
{
    std::vector<const Node*> vPending(document.Roots().begin(), document.Roots().end());
    while (!vPending.empty()) {
        const Node* pNode = vPending.back();
        vPending.pop_back();
        if (TextOf(pNode) == strText)
            return pNode;
        vPending.insert(vPending.end(), pNode->Children().begin(), pNode->Children().end());
    }
    return nullptr;
}

} // namespace

TEST(FreemindIcons, MapsNamesBothWaysAndKeepsUnknownOnes)
{
    struct Case {
        const char16_t* pszFreemind;
        const char16_t* pszOurs;
    };
    // Each row is tested in both directions, so no two rows may share a name on either side. The
    // same word can mean different icons: FreeMind's "button_ok" is our "yes", while FreeMind's
    // "yes" is our "attention". That is also why FreeMind's "stop" gets the "ext:" prefix: our
    // "stop" already belongs to "stop-sign".
    const Case cases[] = {
        {u"full-1", u"priority-1"},
        {u"full-9", u"priority-9"},
        {u"50%", u"progress-50"},
        {u"button_ok", u"yes"},
        {u"button_cancel", u"no"},
        {u"help", u"question"},
        {u"messagebox_warning", u"warning"},
        {u"idea", u"idea"},
        {u"flag", u"flag-red"},
        {u"flag-blue", u"flag-blue"},
        {u"bookmark", u"star"},
        {u"stop-sign", u"stop"},
        {u"yes", u"attention"},
        {u"emoji-1F600", u"\U0001F600"},
        {u"emoji-1F44D-1F3FD", u"\U0001F44D\U0001F3FD"},
        // Unknown names, and what only looks like an emoji, are kept as they are.
        {u"freemind_butterfly", u"ext:freemind_butterfly"},
        {u"stop", u"ext:stop"},
        {u"links/DecoratedLink", u"ext:links/DecoratedLink"},
        {u"emoji-41", u"ext:emoji-41"},
        {u"emoji-D800", u"ext:emoji-D800"},
        {u"emoji-zz", u"ext:emoji-zz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.pszFreemind));
        EXPECT_EQ(IconFromFreemind(c.pszFreemind), c.pszOurs);
        EXPECT_EQ(FreemindIconName(c.pszOurs), c.pszFreemind);
    }
    // Every built-in icon has a FreeMind name that comes back as itself.
    for (const WString& strIcon : BuiltInIcons())
        EXPECT_EQ(IconFromFreemind(FreemindIconName(strIcon)), strIcon) << Utf8(strIcon);
}

TEST(FreemindMarks, ImportReadsLinksAndIconsAndPointsNodeLinksAtTheImportedNodes)
{
    // The root's link points forward, to a node the reader has not met yet. "#ID_404" names no
    // node in the map. "other.mm#ID_1" ends in an ID that does exist here, but it belongs to
    // another file, so it must stay as text.
    const std::string strXml = "<map version=\"1.0.1\"><node ID=\"ID_1\" TEXT=\"root\" LINK=\"#Freemind_Link_9\">"
                               "<icon BUILTIN=\"full-2\"/><icon BUILTIN=\"butterfly\"/><icon BUILTIN=\"idea\"/>"
                               "<node ID=\"Freemind_Link_9\" TEXT=\"target\" LINK=\"https://example.org/?a=1&amp;b\"/>"
                               "<node ID=\"ID_3\" TEXT=\"lost\" LINK=\"#ID_404\"/>"
                               "<node ID=\"ID_4\" TEXT=\"file\" LINK=\"other.mm#ID_1\"/>"
                               "</node></map>";
    MapDocument map;
    FreemindExportImport format;
    ASSERT_TRUE(ImportBytes(format, strXml, map.document));
    const Node* pRoot = map.document.Roots().front();
    const Node* pTarget = Find(map.document, u"target");
    ASSERT_NE(pTarget, nullptr);
    // The expected link is built from the ID the imported node has in the document, not from the
    // "Freemind_Link_9" of the file.
    EXPECT_EQ(pRoot->Link(), NodeLink(pTarget->Id()));
    const std::vector<WString> vIcons = {u"priority-2", u"ext:butterfly", u"idea"};
    EXPECT_EQ(pRoot->Icons(), vIcons);
    EXPECT_EQ(pTarget->Link(), u"https://example.org/?a=1&b");
    EXPECT_TRUE(pTarget->Icons().empty());
    EXPECT_EQ(Find(map.document, u"lost")->Link(), u"#ID_404");
    EXPECT_EQ(Find(map.document, u"file")->Link(), u"other.mm#ID_1");
}

TEST(FreemindMarks, ExportedLinksAndIconsComeBack)
{
    MapDocument map;
    Document& document = map.document;
    Node* pRoot = document.Root();
    document.ReplaceText(pRoot, u"root");
    Node* pA = document.NewNode(pRoot);
    document.ReplaceText(pA, u"a");
    Node* pB = document.NewNode(pRoot);
    document.ReplaceText(pB, u"b");
    // The link holds a letter outside ASCII and angle brackets, which need escaping in an XML
    // attribute. The three icons cover the three kinds of name: built-in, emoji and "ext:".
    pRoot->SetMarks(NodeMarks{u"https://example.org/\u00e4?x=<1>", {u"star", u"\U0001F680", u"ext:butterfly"}});
    // The link needs the ID of pB, so both nodes must exist before the marks are set.
    pA->SetMarks(NodeMarks{NodeLink(pB->Id()), {}});
    pB->SetMarks(NodeMarks{u"", {u"no"}});
    FreemindExportImport format;
    const std::string strXml = ExportBytes(format, document);
    // The file's own text is checked as well, because a wrong name used by both export and import
    // would still survive the round trip.
    EXPECT_NE(strXml.find("<icon BUILTIN=\"bookmark\" />"), std::string::npos) << strXml;
    EXPECT_NE(strXml.find("<icon BUILTIN=\"emoji-1F680\" />"), std::string::npos) << strXml;
    EXPECT_NE(strXml.find("LINK=\"#ID_" + std::to_string(pB->Id()) + "\""), std::string::npos) << strXml;

    MapDocument back;
    ASSERT_TRUE(ImportBytes(format, strXml, back.document));
    const Node* pRootBack = back.document.Roots().front();
    // The root's marks hold no node link, so they can be compared whole. The link of "a" has to be
    // compared with the ID its target got in the new document.
    EXPECT_EQ(pRootBack->Marks(), pRoot->Marks());
    const Node* pBBack = Find(back.document, u"b");
    ASSERT_NE(pBBack, nullptr);
    EXPECT_EQ(Find(back.document, u"a")->Link(), NodeLink(pBBack->Id()));
    EXPECT_EQ(pBBack->Icons(), pB->Icons());
}
