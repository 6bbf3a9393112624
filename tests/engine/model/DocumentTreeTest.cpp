// The document's node primitives and the drag and drop decisions.
#include "engine/model/DocumentTestSupport.h"

#include <algorithm>

namespace Quenmar::Savric {
namespace {

using Support::Shape;
using Support::TreeFaults;

// Checks the primitives that build and relink the tree, the selection after folding, and the rules
// for where a dragged node may go. The fixture builds a small fixed map, and its Shape string
// shows the result of each move, while TreeFaults checks parent links, connectors and folders.
// CanMove judges a move that is already chosen, and FindDropTarget turns a point on a node into a
// parent and a previous sibling. In both, as in AttachNode, a null previous sibling means the
// first place.
class DocumentTreeTest : public Support::DocumentTest {
protected:
    // Root Node(a(a1,a2),b)
    DocumentTreeTest()
    {
        pA = Child(pRoot, "a");
        pA1 = Child(pA, "a1");
        pA2 = Child(pA, "a2");
        pB = Child(pRoot, "b");
    }

    Node* pA = nullptr;
    Node* pA1 = nullptr;
    Node* pA2 = nullptr;
    Node* pB = nullptr;
};

TEST_F(DocumentTreeTest, NewNodeIsTheLastChildWithItsConnectorAndTheParentsFolder)
{
    // pB has no children yet, so this call must also give it a folder, which TreeFaults demands of
    // a node with children.
    Node* pNew = doc.NewNode(pB);
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pB->LastChild(), pNew);
    EXPECT_EQ(pNew->GetDocument(), &doc);
    EXPECT_NE(pNew->Topology(), nullptr);
    EXPECT_EQ(TreeFaults(pRoot), "");
    EXPECT_EQ(doc.NewNode(nullptr), nullptr);
    EXPECT_TRUE(asserts.Has("pParent"));
}

TEST_F(DocumentTreeTest, AttachMovesTheNodeAfterThePreviousSiblingOrFirst)
{
    // AttachNode also takes the node out of its old parent's list, so no DetachNode is needed
    // before it.
    EXPECT_TRUE(doc.AttachNode(pA2, pB, nullptr));
    EXPECT_EQ(Shape(pRoot), "Root Node(a(a1),b(a2))");
    EXPECT_TRUE(doc.AttachNode(pA1, pB, pA2));
    EXPECT_EQ(Shape(pRoot), "Root Node(a,b(a2,a1))");
    // A move inside the same parent: b goes from behind a to the front. By now a has lost both
    // children, and TreeFaults accepts either no folder or one on such a node.
    EXPECT_TRUE(doc.AttachNode(pB, pRoot, nullptr));
    EXPECT_EQ(Shape(pRoot), "Root Node(b(a2,a1),a)");
    EXPECT_EQ(TreeFaults(pRoot), "");
    EXPECT_TRUE(asserts.Empty());
}

TEST_F(DocumentTreeTest, AttachRefusesNullsAndCycles)
{
    EXPECT_FALSE(doc.AttachNode(nullptr, pB, nullptr));
    EXPECT_FALSE(doc.AttachNode(pB, nullptr, nullptr));
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pGlyph", "pNewParent"}));
    // Either move would make pA its own ancestor and cut the loop off from the root, so the shape
    // must stay as it was.
    EXPECT_FALSE(doc.AttachNode(pA, pA1, nullptr));
    EXPECT_FALSE(doc.AttachNode(pA, pA, nullptr));
    EXPECT_EQ(Shape(pRoot), "Root Node(a(a1,a2),b)");
}

TEST_F(DocumentTreeTest, AttachOfANodeWithoutConnectorIsReportedButDone)
{
    // The root has no connector, so neither does its clone. The attach records that but still
    // links the node and returns true.
    Node* pLoose = doc.CloneNode(pRoot);
    EXPECT_TRUE(doc.AttachNode(pLoose, pB, nullptr));
    EXPECT_TRUE(asserts.Has("pConnector"));
    EXPECT_EQ(pLoose->Parent(), pB);
}

TEST_F(DocumentTreeTest, DetachUnlinksOnlyNodesWithAParent)
{
    // The detached node keeps its own subtree. A second call finds no parent and returns false, as
    // it does for the root, and neither is recorded, so the list holds only the null call.
    EXPECT_TRUE(doc.DetachNode(pA));
    EXPECT_EQ(pA->Parent(), nullptr);
    EXPECT_EQ(Shape(pA), "a(a1,a2)");
    EXPECT_FALSE(doc.DetachNode(pA));
    EXPECT_FALSE(doc.DetachNode(pRoot));
    EXPECT_FALSE(doc.DetachNode(nullptr));
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pGlyph"});
}

// What a fold hides keeps a stale place on the map, so it leaves the
// selection; an active node it hides hands over to the folded node above it.
TEST_F(DocumentTreeTest, FoldingDropsTheNodesItHidesFromTheSelection)
{
    // Makes a three levels tall: folding a1 hides deep, and folding a hides a1, a2 and deep.
    Node* pDeep = Child(pA1, "deep");
    const struct {
        const char* pszCase;
        Document::NodeList vSelected; // the last is active
        Document::NodeList vAfter;
    } cases[] = {
        {"the active node hidden", {pB, pA, pDeep}, {pB, pA}},
        {"a hidden node selected", {pDeep, pA1, pB}, {pA1, pB}},
        {"the outer fold takes over", {pA, pA1, pDeep}, {pA}},
        {"nothing hidden", {pA1, pB}, {pA1, pB}},
    };
    // FoldSelected folds the selected nodes together. In the third row both a and a1 are folded,
    // but a hides a1 as well, so the active state passes from deep to a and not to the nearer a1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        doc.SetSelectedNodes(c.vSelected);
        c.vSelected.back()->SetActive(true);
        Node* pResult = doc.FoldSelected(true);
        ASSERT_NE(pResult, nullptr);
        EXPECT_EQ(doc.SelectedNodes(), c.vAfter);
        EXPECT_EQ(pResult, c.vAfter.back());
        EXPECT_TRUE(pResult->IsActive());
        // Looks at the flag of each node on the map, so a node dropped from the list but still
        // marked as selected would show.
        for (Node* pNode : {pRoot, pA, pA1, pA2, pB, pDeep})
            EXPECT_EQ(pNode->IsSelected(), std::count(c.vAfter.begin(), c.vAfter.end(), pNode) == 1)
                << Support::TextOf(pNode);
        // Opens the folds again, because the next row starts from the same unfolded map.
        doc.Undo();
        EXPECT_FALSE(pA->IsFolded());
        EXPECT_FALSE(pA1->IsFolded());
    }
}

TEST_F(DocumentTreeTest, CanMoveRefusesMovesThatBreakTheMapOrChangeNothing)
{
    struct Case {
        const char* pszName;
        Node* pSource;
        Node* pTarget;
        Node* pPrevious;
        bool bAllowed;
    };
    // The previous sibling decides whether a move changes anything. a2 after a1 and a1 in first
    // place describe where they already stand and are refused, while a2 in first place swaps the
    // two and is allowed.
    const Case cases[] = {
        {"onto itself", pA, pA, nullptr, false},        {"after itself", pA1, pA, pA1, false},
        {"to its own place", pA2, pA, pA1, false},      {"to its own first place", pA1, pA, nullptr, false},
        {"the root", pRoot, pB, nullptr, false},        {"under its descendant", pA, pA1, nullptr, false},
        {"to another parent", pA1, pB, nullptr, true},  {"before its previous sibling", pA2, pA, nullptr, true},
        {"after its next sibling", pA1, pA, pA2, true}, {"up to its grandparent", pA1, pRoot, pB, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(doc.CanMove(c.pSource, c.pTarget, c.pPrevious), c.bAllowed) << c.pszName;
    EXPECT_FALSE(doc.CanMove(nullptr, pA, nullptr));
    EXPECT_FALSE(doc.CanMove(pA, nullptr, nullptr));
    // Only the two null calls are recorded: the refusals in the table are ordinary answers, not
    // argument errors.
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pSource", "pTarget"}));
}

// Adds a finished layout and the box of pA. UpdateLayout has to run before GetBounds, since the
// drop points below are computed from that box.
class DropTargetTest : public DocumentTreeTest {
protected:
    DropTargetTest()
    {
        doc.UpdateLayout();
        pA->GetBounds(nX, nY, nWidth, nHeight);
    }

    struct Drop {
        Node* pTarget;
        Node* pPrevious;
    };
    // The parameters nX and nY hide the members of the same names, so in here they are the drop
    // point and not the corner of pA.
    Drop At(Node* pNode, int nX, int nY, bool bReverse = true)
    {
        Node* pPrevious = pRoot; // overwritten by every call
        Node* pTarget = doc.FindDropTarget(nX, nY, pNode, &pPrevious, bReverse);
        return {pTarget, pPrevious};
    }

    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
};

TEST_F(DropTargetTest, DropOnANodeGoesBesideItOrUnderItByThePointsQuarter)
{
    // The points below take the left edge of pA as its inner side, the one facing the root, which
    // holds only while pA lies to the right of the root.
    ASSERT_GT(pA->X(), pRoot->X()) << "a lies on the right of the root";
    const int nInner = nX + 1;
    const int nOuter = nX + nWidth - 1;
    // High means the larger y value here.
    const int nHigh = nY + nHeight - 1;
    const int nLow = nY + 1;
    struct Case {
        const char* pszName;
        int nX;
        int nY;
        bool bReverse;
        Node* pTarget;
        Node* pPrevious;
    };
    // On the inner half the node becomes a sibling of pA, so the target is the root. A null
    // previous puts it before pA, the first child, and pA itself puts it after. bReverse swaps
    // which vertical half means which. On the outer half the target is pA and the previous sibling
    // its last child, a2. The far edge at nX + nWidth still counts as on the node.
    const Case cases[] = {
        {"inner high, reversed: before", nInner, nHigh, true, pRoot, nullptr},
        {"inner low, reversed: after", nInner, nLow, true, pRoot, pA},
        {"inner high: after", nInner, nHigh, false, pRoot, pA},
        {"inner low: before", nInner, nLow, false, pRoot, nullptr},
        {"outer: last child", nOuter, nHigh, true, pA, pA2},
        {"outer edge: last child", nX + nWidth, nY, true, pA, pA2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        const Drop drop = At(pA, c.nX, c.nY, c.bReverse);
        EXPECT_EQ(drop.pTarget, c.pTarget);
        EXPECT_EQ(drop.pPrevious, c.pPrevious);
    }
    EXPECT_TRUE(asserts.Empty());
}

TEST_F(DropTargetTest, DropOutsideTheNodeHasNoTarget)
{
    // One unit past the edge that still hits in the test above. The previous sibling must come
    // back null too, although At starts it as pRoot.
    const Drop drop = At(pA, nX + nWidth + 1, nY);
    EXPECT_EQ(drop.pTarget, nullptr);
    EXPECT_EQ(drop.pPrevious, nullptr);
    EXPECT_EQ(At(pA, nX, nY - 1).pTarget, nullptr);
}

TEST_F(DropTargetTest, DropOnTheRootAppendsToIt)
{
    int nRootX = 0, nRootY = 0, nRootWidth = 0, nRootHeight = 0;
    pRoot->GetBounds(nRootX, nRootY, nRootWidth, nRootHeight);
    // All four corners give the same answer: the root is not split into quarters, and the drop
    // always goes behind its last child, b.
    for (int nPointX : {nRootX, nRootX + nRootWidth}) {
        for (int nPointY : {nRootY, nRootY + nRootHeight}) {
            const Drop drop = At(pRoot, nPointX, nPointY);
            EXPECT_EQ(drop.pTarget, pRoot);
            EXPECT_EQ(drop.pPrevious, pB);
        }
    }
}

TEST_F(DropTargetTest, DropOnNothingIsReported)
{
    EXPECT_EQ(At(nullptr, 0, 0).pTarget, nullptr);
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pSelectedNode"});
}

} // namespace
} // namespace Quenmar::Savric
