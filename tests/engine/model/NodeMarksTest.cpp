// Links and icons on nodes: what a link leads to, how marks size a node, and
// the edits that change them.
#include "engine/model/DocumentTestSupport.h"

#include "commands/Command.h"
#include "model/NodeMarks.h"

namespace Quenmar::Savric {
namespace {

TEST(LinkKind, FollowsFromTheLinksForm)
{
    struct Case {
        const char16_t* pszLink;
        LinkKind kind;
        int nNode;
        const char16_t* pszFile;
    };
    const Case cases[] = {
        {u"", LinkKind::None, 0, u""},
        {u"#ID_42", LinkKind::Node, 42, u""},
        {u"https://example.org/a#ID_3", LinkKind::Url, 3, u"https://example.org/a"},
        {u"mailto:ann@example.org", LinkKind::Url, 0, u"mailto:ann@example.org"},
        {u"/home/ann/plan.vrb#ID_7", LinkKind::MapNode, 7, u"/home/ann/plan.vrb"},
        {u"file:///home/ann/plan.mm#ID_7", LinkKind::MapNode, 7, u"file:///home/ann/plan.mm"},
        {u"file:///home/ann/notes.txt", LinkKind::File, 0, u"file:///home/ann/notes.txt"},
        {u"C:/Program Files/x.txt", LinkKind::File, 0, u"C:/Program Files/x.txt"},
        {u"other.mm", LinkKind::File, 0, u"other.mm"},
        // Not node references: no digits, not only digits, out of range.
        {u"#ID_", LinkKind::File, 0, u"#ID_"},
        {u"#ID_12x", LinkKind::File, 0, u"#ID_12x"},
        {u"#ID_99999999999", LinkKind::File, 0, u"#ID_99999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Support::Narrow(c.pszLink));
        EXPECT_EQ(LinkKindOf(c.pszLink), c.kind);
        EXPECT_EQ(LinkedNodeId(c.pszLink), c.nNode);
        EXPECT_EQ(LinkedFile(c.pszLink), c.pszFile);
    }
    EXPECT_EQ(NodeLink(42), u"#ID_42");
}

TEST(IconKind, TellsBuiltInEmojiAndForeignApart)
{
    EXPECT_EQ(IconKindOf(u"priority-1"), IconKind::BuiltIn);
    EXPECT_EQ(IconKindOf(u"flag-green"), IconKind::BuiltIn);
    EXPECT_EQ(IconKindOf(u"\U0001F600"), IconKind::Emoji);
    EXPECT_EQ(IconKindOf(u"ext:butterfly"), IconKind::Foreign);
    EXPECT_EQ(IconKindOf(u"ext:\u00e4"), IconKind::Foreign);
    EXPECT_EQ(IconKindOf(u"priority-10"), IconKind::Foreign);
}

class NodeMarksTest : public Support::DocumentTest {
protected:
    int Width(Node* pNode)
    {
        int nX = 0, nY = 0, nW = 0, nH = 0;
        pNode->SetDirty(true);
        pNode->GetBounds(nX, nY, nW, nH);
        return nW;
    }
};

// Icons take room before the content and the link marker after it, so the
// content moves right by the icons' room only.
TEST_F(NodeMarksTest, IconsAndLinkWidenTheNodeAndMoveTheContentRight)
{
    const int nPlain = Width(pRoot);
    const int nLeft = pRoot->ContentLeft();
    const int nMark = pRoot->MarkSize();
    ASSERT_GT(nMark, 0);

    doc.AddIcon(u"star");
    doc.AddIcon(u"idea");
    const int nIcons = Width(pRoot) - nPlain;
    EXPECT_GE(nIcons, 2 * nMark);
    EXPECT_EQ(pRoot->ContentLeft() - nLeft, nIcons);

    doc.SetLink(u"https://example.org");
    const int nLink = Width(pRoot) - nPlain - nIcons;
    EXPECT_GE(nLink, nMark);
    EXPECT_EQ(pRoot->ContentLeft() - nLeft, nIcons);
    int nX = 0, nY = 0, nSize = 0;
    pRoot->LinkMarkBox(nX, nY, nSize);
    EXPECT_EQ(nSize, nMark);
    EXPECT_GE(nX, pRoot->ContentLeft() + (nPlain - 2 * pRoot->PaddingLeft()));
    EXPECT_LE(nX + nSize, Width(pRoot));

    doc.Undo();
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(Width(pRoot), nPlain);
    EXPECT_EQ(pRoot->ContentLeft(), nLeft);
}

TEST_F(NodeMarksTest, LinkEditsUndoAndRedo)
{
    EXPECT_EQ(doc.SetLink(u"#ID_5"), pRoot);
    EXPECT_EQ(pRoot->Link(), u"#ID_5");
    // The same link again is no edit.
    EXPECT_EQ(doc.SetLink(u"#ID_5"), nullptr);
    EXPECT_EQ(doc.SetLink(u""), pRoot);
    EXPECT_TRUE(pRoot->Marks().IsEmpty());
    EXPECT_EQ(doc.History().NextUndo()->Kind(), CommandKind::Link);
    doc.Undo();
    EXPECT_EQ(pRoot->Link(), u"#ID_5");
    doc.Undo();
    EXPECT_EQ(pRoot->Link(), u"");
    EXPECT_FALSE(doc.CanUndo());
    doc.Redo();
    EXPECT_EQ(pRoot->Link(), u"#ID_5");
}

// Icons go to every selected node in one step and keep their order; removing
// takes the last (or all) from those that have any.
TEST_F(NodeMarksTest, IconEditsApplyToTheSelectionAsOneStep)
{
    Node* pA = Child(pRoot, "a");
    Node* pB = Child(pRoot, "b");
    doc.SetActiveNode(pA);
    doc.AddIcon(u"priority-1");
    doc.SetSelectedNodes({pA, pB});
    doc.AddIcon(u"\U0001F600");
    const std::vector<WString> vA = {u"priority-1", u"\U0001F600"};
    const std::vector<WString> vB = {u"\U0001F600"};
    EXPECT_EQ(pA->Icons(), vA);
    EXPECT_EQ(pB->Icons(), vB);
    doc.Undo();
    EXPECT_EQ(pA->Icons(), std::vector<WString>{u"priority-1"});
    EXPECT_TRUE(pB->Icons().empty());
    doc.Redo();

    EXPECT_NE(doc.RemoveIcons(false), nullptr);
    EXPECT_EQ(pA->Icons(), std::vector<WString>{u"priority-1"});
    EXPECT_TRUE(pB->Icons().empty());
    EXPECT_NE(doc.RemoveIcons(true), nullptr);
    EXPECT_TRUE(pA->Icons().empty());
    // Nothing left to remove: no step.
    EXPECT_EQ(doc.RemoveIcons(true), nullptr);
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(pA->Icons(), vA);
    EXPECT_EQ(pB->Icons(), vB);
    EXPECT_EQ(asserts.Count(), 0);
}

TEST_F(NodeMarksTest, CopiedNodesHaveMarksOfTheirOwn)
{
    Node* pA = Child(pRoot, "a");
    pA->SetMarks(NodeMarks{u"#ID_1", {u"star"}});
    Node* pCopy = doc.CloneNode(pA);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->Marks(), pA->Marks());
    pA->SetMarks(NodeMarks());
    EXPECT_EQ(pCopy->Link(), u"#ID_1");
}

// Ids a file gives are kept when they can be: above 0 and not taken by an
// earlier node; the others and every later node get new ones above them all.
TEST_F(NodeMarksTest, AdoptedIdsStayUniqueAndNewIdsFollowThem)
{
    Node* pA = Child(pRoot, "a");
    Node* pB = Child(pRoot, "b");
    Node* pC = Child(pRoot, "c");
    doc.Factory()->AdoptIds({{pRoot, 900}, {pA, 7}, {pB, 7}, {pC, 0}});
    EXPECT_EQ(pRoot->Id(), 900);
    EXPECT_EQ(pA->Id(), 7);
    EXPECT_GT(pB->Id(), 900);
    EXPECT_GT(pC->Id(), 900);
    EXPECT_NE(pB->Id(), pC->Id());
    EXPECT_GT(Child(pRoot, "d")->Id(), std::max(pB->Id(), pC->Id()));
}

} // namespace
} // namespace Quenmar::Savric
