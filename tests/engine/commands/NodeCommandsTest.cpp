// Creating, deleting and moving nodes through the document's commands.
#include "engine/model/DocumentTestSupport.h"

namespace Quenmar::Savric {
namespace {

// Each test starts from the root node of the base fixture and reads the tree as text, with
// children in brackets behind their parent, so one comparison covers both order and nesting.
class NodeCommandsTest : public Support::DocumentTest {
protected:
    // Root Node(a,b,c), with b active.
    void ThreeChildren()
    {
        pA = Child(pRoot, "a");
        pB = Child(pRoot, "b");
        pC = Child(pRoot, "c");
        doc.SetActiveNode(pB);
    }

    std::string Map() const { return Support::Shape(pRoot); }

    // Names the new node so that the map shows where it went.
    void Name(Node* pNode, const std::string& strText) { doc.ReplaceText(pNode, Support::Wide(strText)); }

    Node* pA = nullptr;
    Node* pB = nullptr;
    Node* pC = nullptr;
};

// Creating nodes.

TEST_F(NodeCommandsTest, NewNodesGoWhereTheOperationSays)
{
    struct Case {
        const char* pszName;
        // A pointer to the member function lets one loop run all the creating operations.
        Node* (Document::*create)();
        bool bActiveIsFirst;
        const char* pszMap;
    };
    // b is active except in the third row. There a is, so that the new node has to go in front
    // with no sibling before it.
    const Case cases[] = {
        {"sibling after", &Document::CreateNode, false, "Root Node(a,b,new,c)"},
        {"sibling before", &Document::CreateNodeBefore, false, "Root Node(a,new,b,c)"},
        {"before a first child", &Document::CreateNodeBefore, true, "Root Node(new,a,b,c)"},
        {"child", &Document::CreateChildNode, false, "Root Node(a,b(new),c)"},
    };
    ThreeChildren();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        doc.SetActiveNode(c.bActiveIsFirst ? pA : pB);
        Node* pNew = (doc.*c.create)();
        ASSERT_NE(pNew, nullptr);
        // Naming adds no history entry: the undo that follows takes back the creation itself.
        Name(pNew, "new");
        EXPECT_EQ(Map(), c.pszMap);
        EXPECT_EQ(Support::TreeFaults(pRoot), "");
        // Undo and redo keep the place.
        doc.Undo();
        EXPECT_EQ(Map(), "Root Node(a,b,c)");
        // Redo returns the same node and not a copy. It kept its name while off the map, so the
        // map matches without naming it again.
        EXPECT_EQ(doc.Redo(), pNew);
        EXPECT_EQ(Map(), c.pszMap);
        doc.Undo();
    }
}

TEST_F(NodeCommandsTest, SiblingOfTheRootBecomesItsLastChild)
{
    Child(pRoot, "a");
    // The root has no parent to hold a sibling, so both operations add a child at the end, the
    // "before" one too.
    for (Node* (Document::*create)() : {&Document::CreateNode, &Document::CreateNodeBefore}) {
        doc.SetActiveNode(pRoot);
        Node* pNew = (doc.*create)();
        ASSERT_NE(pNew, nullptr);
        EXPECT_EQ(pRoot->LastChild(), pNew);
    }
}

TEST_F(NodeCommandsTest, UndoOfACreateReturnsThePreviouslyActiveNode)
{
    ThreeChildren();
    Node* pNew = doc.CreateNode();
    doc.SetActiveNode(pNew);
    // b was active when the node was created, and the undo returns it although the new node is
    // active by now.
    EXPECT_EQ(doc.Undo(), pB);
    // Detached but not destroyed: the history still holds the node for the redo.
    EXPECT_EQ(pNew->Parent(), nullptr);
    EXPECT_EQ(doc.Redo(), pNew);
    EXPECT_EQ(pNew->Parent(), pRoot);
}

TEST_F(NodeCommandsTest, UndoOfACreateDetachesTheNodeFromWhereverItIs)
{
    ThreeChildren();
    Node* pNew = doc.CreateChildNode();
    doc.AttachNode(pNew, pC, nullptr); // moved behind the history's back
    EXPECT_EQ(doc.Undo(), pB);
    // The undo notices that c is not the parent it recorded and reports it, but still takes the
    // node off c.
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pTargetParent_ == pTarget_->Parent()"});
    EXPECT_EQ(pNew->Parent(), nullptr);
    EXPECT_EQ(Map(), "Root Node(a,b,c)");
}

TEST_F(NodeCommandsTest, CreatedNodeHasAConnectorFromItsParentAndTheParentAFolder)
{
    ThreeChildren();
    Node* pNew = doc.CreateChildNode();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->GetConnector()->BeginNode(), pB);
    EXPECT_EQ(pNew->GetConnector()->EndNode(), pNew);
    EXPECT_EQ(Support::FolderCount(pB), 1);
    doc.CreateChildNode();
    // The folder comes with the first child, and a second child must not add another.
    EXPECT_EQ(Support::FolderCount(pB), 1);
}

TEST_F(NodeCommandsTest, WithNothingSelectedCommandsReturnNull)
{
    Child(pRoot, "a");
    doc.SetActiveNode(pRoot);
    // Created and undone only to put an entry on the redo list, which tells below whether a
    // command was run.
    doc.CreateChildNode();
    doc.Undo();
    ASSERT_TRUE(doc.CanRedo());
    doc.SetActiveNode(nullptr);

    // These make no command at all: the redo list survives.
    EXPECT_EQ(doc.CreateNode(), nullptr);
    EXPECT_EQ(doc.CreateNodeBefore(), nullptr);
    EXPECT_EQ(doc.InsertCharacter(u'x'), nullptr);
    const unsigned char pixel[4] = {};
    EXPECT_EQ(doc.InsertImage(u"p.png", pixel, 4, 1, 1), nullptr);
    EXPECT_TRUE(doc.CanRedo());

    // These run a command that fails, which empties the redo list.
    using Operation = Node* (*)(Document&);
    // The lambdas capture nothing, so they convert to plain function pointers. SetFont belongs
    // here because no node is active; on an active node without text it makes no command and the
    // redo list survives.
    const Operation operations[] = {
        [](Document& d) { return d.CreateChildNode(); },
        [](Document& d) { return d.DeleteNode(); },
        [](Document& d) { return d.RemoveContent(1); },
        [](Document& d) { return d.Paste(u"x", true); },
        [](Document& d) { return d.SetFont(u"Tahoma", 12, 0, 0xFF000000, 0xFFFFFFFF); },
    };
    for (Operation operation : operations) {
        // Moves the entry to the undo list and back, which shows that it works and is not merely
        // counted.
        doc.Redo();
        doc.Undo();
        ASSERT_TRUE(doc.CanRedo());
        EXPECT_EQ(operation(doc), nullptr);
        EXPECT_FALSE(doc.CanRedo());
        EXPECT_FALSE(doc.CanUndo());
        // Bring back a redo entry for the next operation.
        doc.SetActiveNode(pRoot);
        doc.CreateChildNode();
        doc.Undo();
        // The next operation must again find no active node; one was needed just now to create the
        // child.
        doc.SetActiveNode(nullptr);
    }
}

// Deleting nodes.

TEST_F(NodeCommandsTest, DeleteUnlinksTheSubtreeAndUndoPutsItBackInPlace)
{
    ThreeChildren();
    Node* pGrandChild = Child(pB, "b1");
    // The parent of the deleted node is the result and becomes the selected node.
    EXPECT_EQ(doc.DeleteNode(), pRoot);
    EXPECT_EQ(Map(), "Root Node(a,c)");
    EXPECT_TRUE(pRoot->IsSelected());
    EXPECT_EQ(doc.Undo(), pB);
    EXPECT_EQ(Map(), "Root Node(a,b(b1),c)");
    // The branch is unlinked at b alone, so b1 stays attached to b throughout.
    EXPECT_EQ(pGrandChild->Parent(), pB);
    EXPECT_TRUE(pB->IsSelected());
    EXPECT_FALSE(pRoot->IsSelected());
    EXPECT_EQ(doc.Redo(), pRoot);
    EXPECT_EQ(Map(), "Root Node(a,c)");
    EXPECT_EQ(Support::TreeFaults(pRoot), "");
}

// The Delete key on the root: refused as the user's request it is, not
// reported as a programmer's error, and the history stays as it was.
TEST_F(NodeCommandsTest, DeletingTheRootIsRefusedAndChangesNothing)
{
    ThreeChildren();
    doc.CreateChildNode();
    doc.CreateChildNode();
    doc.Undo();
    doc.SetActiveNode(pRoot);
    // Drops whatever the setup recorded, so the check below speaks for DeleteNode alone.
    asserts.Clear();
    EXPECT_EQ(doc.DeleteNode(), nullptr);
    EXPECT_TRUE(asserts.Empty());
    // Two creations less one undo leave one entry. The surviving redo entry shows that no command
    // was run, as even a failed one would have emptied that list.
    EXPECT_EQ(doc.History().UndoCount(), 1u);
    EXPECT_TRUE(doc.CanRedo());
    EXPECT_EQ(Map(), "Root Node(a,b(),c)");
}

TEST_F(NodeCommandsTest, DeletingANodeWithItsSelectedChildDeletesTheSubtreeOnce)
{
    ThreeChildren();
    Node* pB1 = Child(pB, "b1");
    doc.SetSelectedNodes({pC, pB, pB1});
    // A copy, since deleting replaces the selection by the result.
    const Document::NodeList vSelection = doc.SelectedNodes();
    EXPECT_EQ(doc.DeleteNode(), pRoot);
    EXPECT_EQ(Map(), "Root Node(a)");
    // b1 left the map inside b's branch and was not unlinked on its own, although it was selected
    // too.
    EXPECT_EQ(pB1->Parent(), pB);

    // The result is the last node of the selection list, even though it was never unlinked itself.
    EXPECT_EQ(doc.Undo(), pB1);
    EXPECT_EQ(Map(), "Root Node(a,b(b1),c)");
    EXPECT_EQ(doc.SelectedNodes(), vSelection);
    for (Node* pNode : vSelection)
        EXPECT_TRUE(pNode->IsSelected());
    EXPECT_EQ(doc.Redo(), pRoot);
    EXPECT_EQ(Map(), "Root Node(a)");
    EXPECT_EQ(Support::TreeFaults(pRoot), "");
}

TEST_F(NodeCommandsTest, MultiDeleteSkipsTheRootButDeletesTheRest)
{
    ThreeChildren();
    doc.SetSelectedNodes({pRoot, pA, pC});
    EXPECT_NE(doc.DeleteNode(), nullptr);
    // A rectangle over the whole map catches the root: no fault of the program.
    EXPECT_EQ(asserts.Count(), 0u);
    // The root is passed over and the other selected nodes still go, so a root in the selection
    // does not block the deletion.
    EXPECT_EQ(Map(), "Root Node(b)");
    doc.Undo();
    EXPECT_EQ(Map(), "Root Node(a,b,c)");
}

TEST_F(NodeCommandsTest, MultiDeleteOfOnlyTheRootAndAnotherRootFails)
{
    // Naming the root twice gives a list of two entries, of which nothing is left to delete once
    // the root is passed over.
    doc.SetSelectedNodes({pRoot, pRoot});
    EXPECT_EQ(doc.DeleteNode(), nullptr);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(NodeCommandsTest, MultiDeleteGoesByTheSelectionNotByStaleMarks)
{
    ThreeChildren();
    Node* pB1 = Child(pB, "b1");
    pB->SetSelected(true); // marked, but not part of the selection below
    doc.SetSelectedNodes({pB1, pC});
    // Marked again so that the stale mark is there at the delete, whatever setting the selection
    // did to it.
    pB->SetSelected(true);
    Node* pResult = doc.DeleteNode();
    // Had the marks counted, b would be gone as well. Going by the list, only its child b1 and c
    // are removed.
    EXPECT_EQ(Map(), "Root Node(a,b)");
    // Only the result, which becomes the selection, stays marked.
    EXPECT_EQ(pResult, pRoot);
    EXPECT_FALSE(pB->IsSelected());
    EXPECT_TRUE(pRoot->IsSelected());
}

// Moving nodes.

TEST_F(NodeCommandsTest, MoveReparentsAndUndoRestoresThePlace)
{
    ThreeChildren();
    Node* pB1 = Child(pB, "b1");
    ASSERT_TRUE(doc.CanMove(pA, pB, pB1));
    // The arguments are the node, its new parent and the sibling it goes behind: with b1 given, a
    // becomes the second child of b.
    EXPECT_EQ(doc.MoveNode(pA, pB, pB1), pA);
    EXPECT_EQ(Map(), "Root Node(b(b1,a),c)");
    EXPECT_EQ(pA->StyleChanges(), 1u);
    EXPECT_TRUE(pA->IsSelected());
    EXPECT_EQ(Support::TreeFaults(pRoot), "");

    EXPECT_EQ(doc.Undo(), pA);
    // The old place is restored as well as the old parent: a stands before b again.
    EXPECT_EQ(Map(), "Root Node(a,b(b1),c)");
    EXPECT_EQ(pA->StyleChanges(), 0u);
    EXPECT_EQ(Support::TreeFaults(pRoot), "");
    doc.Redo();
    EXPECT_EQ(Map(), "Root Node(b(b1,a),c)");
}

TEST_F(NodeCommandsTest, MoveUnderTheMovedNodesOwnSubtreeFailsAndChangesNothing)
{
    ThreeChildren();
    Node* pB1 = Child(pB, "b1");
    // b1 lies below b, so this move would close a ring and cut the branch off from the root.
    EXPECT_EQ(doc.MoveNode(pB, pB1, nullptr), nullptr);
    EXPECT_EQ(Map(), "Root Node(a,b(b1),c)");
    // The refused move leaves no entry, so there is no undo step for a change that never happened.
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(NodeCommandsTest, MoveToAnotherParentGivesItAFolderAndRestylesTheConnector)
{
    ThreeChildren();
    Node* pB1 = Child(pB, "b1");
    // c has no children yet and so no folder, which ties the one found after the move to the move.
    ASSERT_EQ(Support::FolderCount(pC), 0);
    doc.MoveNode(pB1, pC, nullptr);
    EXPECT_EQ(Support::FolderCount(pC), 1);
    // The connector has to start at the new parent, or the line would still be drawn from b.
    EXPECT_EQ(pB1->GetConnector()->BeginNode(), pC);
}

} // namespace
} // namespace Quenmar::Savric
