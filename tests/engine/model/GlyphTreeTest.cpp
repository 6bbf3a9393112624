/*
 * Checks the node tree of a glyph document: how nodes link, measure, answer hits, paint, accept
 * visitors, move, fold and copy, and how folders and connectors hang on them. Trees are built from
 * plain objects owned by a GlyphStore, and the fixtures supply a four-node tree, with a painter
 * where drawing matters. Recording doubles stand in for the driver, visitor and topology, so a
 * test compares the list of calls with an expected one. Where a precondition is broken on purpose,
 * an AssertRecorder is set up before the call and the recorded expression text is compared
 * afterwards.
 */
#include "DocumentTestSupport.h"
#include "GlyphStore.h"

#include "layout/Layout.h"
#include "layout/Topology.h"
#include "model/GlyphVisitor.h"
#include "painter/Painter.h"
#include "support/AssertRecorder.h"
#include "support/RecordingDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

using namespace Quenmar::Savric;
using Support::AssertRecorder;
using Support::GlyphStore;
using Support::RecordingDriver;

namespace {

// Stays an aggregate so that expected values can be written as Box{x, y, width, height}. The
// defaulted comparison covers the four fields, so a new field would join every check.
struct Box {
    int nX, nY, nWidth, nHeight;
    bool operator==(const Box&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the same namespace as Box. Without it a failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& os, const Box& box)
{
    return os << "(" << box.nX << ", " << box.nY << ", " << box.nWidth << ", " << box.nHeight << ")";
}

Box BoundsOf(Node* pNode)
{
    // GetBounds writes through references, so the box starts zeroed: a call that leaves its
    // outputs alone then gives zeros rather than indeterminate values.
    Box box{};
    pNode->GetBounds(box.nX, box.nY, box.nWidth, box.nHeight);
    return box;
}

Box SubtreeOf(Node* pNode)
{
    // Unlike BoundsOf, this takes in what the node shows below itself, including the folder button
    // when the node is folded.
    Box box{};
    pNode->SubtreeBounds(box.nX, box.nY, box.nWidth, box.nHeight);
    return box;
}

// Records what a walk calls, as "operation:id".
class RecordingVisitor : public GlyphVisitor {
public:
    int VisitConnector(Connector* pConnector) override { return Note("VisitConnector", pConnector->Id()); }
    int VisitNode(Node* pNode) override { return Note("VisitNode", pNode->Id()); }
    int EnterConnector(Connector* pConnector) override { return Note("EnterConnector", pConnector->Id()); }
    int EnterNode(Node* pNode) override { return Note("EnterNode", pNode->Id()); }
    int LeaveConnector(Connector* pConnector) override { return Note("LeaveConnector", pConnector->Id()); }
    int LeaveNode(Node* pNode) override { return Note("LeaveNode", pNode->Id()); }

    std::vector<std::string> calls;

private:
    // Answers the id, so a walk's result tells which call it came from.
    int Note(const char* pszOperation, int nId)
    {
        // The text form keeps order and target in one list, so a walk is checked with a single
        // comparison. The operation names are literals that the expected lists in the tests
        // repeat.
        calls.push_back(std::string(pszOperation) + ":" + std::to_string(nId));
        return nId;
    }
};

// A topology that remembers its arrangement requests and answers a fixed
// connector geometry.
class FakeTopology : public GlyphTopology {
public:
    bool Arrange(Node* pGlyph, Layout* pLayout) override
    {
        // Keeps just the latest request. Before the first one the tuple holds two null pointers.
        arranged = std::make_tuple(pGlyph, pLayout);
        return true;
    }
    bool ConnectorGeometry(Node*, Node*, int& nX, int& nY, int& nW, int& nH, int& nX1, int& nY1, int& nX2,
                           int& nY2) override
    {
        // Eight different numbers, so an output passed on in the wrong place shows up in the
        // comparison.
        nX = 1, nY = 2, nW = 3, nH = 4, nX1 = 5, nY1 = 6, nX2 = 7, nY2 = 8;
        return true;
    }

    std::tuple<Node*, Layout*> arranged{};
};

// root 1 with children 2 (child 3) and 4.
class SmallTree : public ::testing::Test {
protected:
    SmallTree()
    {
        // The nodes already exist here, since member initialisers run before the constructor body.
        // A connector's id is ten times that of its child node, so a recorded id tells nodes and
        // connectors apart. The root gets no connector.
        pRoot->SetId(1);
        pA->SetId(2);
        pA1->SetId(3);
        pB->SetId(4);
        pA->GetConnector()->SetId(20);
        pA1->GetConnector()->SetId(30);
        pB->GetConnector()->SetId(40);
    }

    // Must stay the first member: the pointers below are initialised from it in declaration order,
    // each parent before its children. NewChild gives pRoot and pA one folder each, while pA1 and
    // pB have none.
    GlyphStore store;
    Node* pRoot = store.NewNode();
    Node* pA = store.NewChild(pRoot);
    Node* pA1 = store.NewChild(pA);
    Node* pB = store.NewChild(pRoot);
};

} // namespace

// Links

TEST(NodeLinks, InsertChildPlacesTheChildAfterItsPreviousSibling)
{
    // The existing children have the ids 0, 1 and 2, and the new one has 9. With nPrevious 0 the
    // new child goes behind id 0, giving 0, 9, 1, 2.
    struct Case {
        const char* name;
        int nPrevious; // index into the existing children, -1 for none
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"null previous: first", -1, {9, 0, 1, 2}},
        {"after the first", 0, {0, 9, 1, 2}},
        {"after the last: appended", 2, {0, 1, 2, 9}},
    };
    for (const Case& c : cases) {
        GlyphStore store;
        Node* pParent = store.NewNode();
        std::vector<Node*> vChildren;
        for (int i = 0; i < 3; ++i) {
            vChildren.push_back(store.NewNode());
            vChildren.back()->SetId(i);
            pParent->AddChild(vChildren.back());
        }
        Node* pNew = store.NewNode();
        pNew->SetId(9);
        // Folded only after the three children are in, because AddChild unfolds the parent. That
        // leaves InsertChild as the call that has to clear the flag.
        pParent->SetFolded(true);
        EXPECT_TRUE(pParent->InsertChild(pNew, c.nPrevious < 0 ? nullptr : vChildren[c.nPrevious])) << c.name;
        std::vector<int> ids;
        for (Node* pChild : pParent->Children())
            ids.push_back(pChild->Id());
        EXPECT_EQ(ids, c.expected) << c.name;
        EXPECT_EQ(pNew->Parent(), pParent) << c.name;
        EXPECT_FALSE(pParent->IsFolded()) << c.name;
    }
}

TEST(NodeLinks, InsertChildAfterAStrangerReportsAndPutsTheChildFirst)
{
    AssertRecorder recorder;
    GlyphStore store;
    Node* pParent = store.NewNode();
    Node* pFirst = store.NewNode();
    pParent->AddChild(pFirst);
    Node* pStranger = store.NewNode();
    Node* pNew = store.NewNode();
    // A previous sibling from elsewhere raises an assertion but doesn't stop the insertion: the
    // call still succeeds and the child goes to the front, as with a null previous.
    EXPECT_TRUE(pParent->InsertChild(pNew, pStranger));
    EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{"0"});
    EXPECT_EQ(pParent->FirstChild(), pNew);
}

TEST(NodeLinks, AddChildAppendsAndUnfolds)
{
    GlyphStore store;
    Node* pParent = store.NewNode();
    Node* pFirst = store.NewNode();
    Node* pSecond = store.NewNode();
    pParent->AddChild(pFirst);
    pParent->SetFolded(true);
    EXPECT_TRUE(pParent->AddChild(pSecond));
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    EXPECT_EQ(pParent->Children(), (Node::NodeList{pFirst, pSecond}));
    EXPECT_EQ(pSecond->Parent(), pParent);
    EXPECT_FALSE(pParent->IsFolded());
}

TEST(NodeLinks, RemoveChildUnlinksOnlyItsOwnChildren)
{
    GlyphStore store;
    Node* pParent = store.NewNode();
    Node* pChild = store.NewNode();
    Node* pOther = store.NewNode();
    Node* pOtherChild = store.NewNode();
    pParent->AddChild(pChild);
    pOther->AddChild(pOtherChild);

    // Refused because pOtherChild hangs on another parent. Its link must survive the refusal, or
    // it would be listed by pOther while pointing nowhere.
    EXPECT_FALSE(pParent->RemoveChild(pOtherChild));
    EXPECT_EQ(pOtherChild->Parent(), pOther);
    EXPECT_TRUE(pParent->RemoveChild(pChild));
    EXPECT_EQ(pChild->Parent(), nullptr);
    EXPECT_FALSE(pParent->HasChildren());
    EXPECT_EQ(pParent->FirstChild(), nullptr);
    EXPECT_EQ(pParent->LastChild(), nullptr);
}

TEST_F(SmallTree, SiblingsIndicesAndLevels)
{
    EXPECT_EQ(pA->PreviousSibling(), nullptr);
    EXPECT_EQ(pA->NextSibling(), pB);
    EXPECT_EQ(pB->PreviousSibling(), pA);
    EXPECT_EQ(pB->NextSibling(), nullptr);
    // A node without a parent has no siblings to look through, so it answers null here and index 0
    // below. Level counts the steps up to the root, which gives pA1 two.
    EXPECT_EQ(pRoot->NextSibling(), nullptr);
    EXPECT_EQ(pRoot->ChildIndex(), 0);
    EXPECT_EQ(pB->ChildIndex(), 1);
    EXPECT_EQ(pRoot->Level(), 0);
    EXPECT_EQ(pA1->Level(), 2);
    EXPECT_EQ(pRoot->FirstChild(), pA);
    EXPECT_EQ(pRoot->LastChild(), pB);
}

TEST_F(SmallTree, AncestorsAndSiblings)
{
    // The argument is the supposed ancestor and the receiver the descendant, so this asks whether
    // pRoot lies above pA1. A node is not its own ancestor, and null answers false without an
    // assertion.
    EXPECT_TRUE(pA1->IsAncestor(pRoot));
    EXPECT_TRUE(pA1->IsAncestor(pA));
    EXPECT_FALSE(pA1->IsAncestor(pA1));
    EXPECT_FALSE(pA->IsAncestor(pA1));
    EXPECT_FALSE(pA->IsAncestor(pB));
    EXPECT_FALSE(pA->IsAncestor(nullptr));

    EXPECT_TRUE(pA->IsSibling(pB));
    EXPECT_FALSE(pA->IsSibling(pA1));
    EXPECT_FALSE(pA->IsSibling(nullptr));
    Node* pLoose = store.NewNode();
    EXPECT_TRUE(pRoot->IsSibling(pLoose)); // both parentless
}

TEST_F(SmallTree, FoldersAreDetectedAmongDecorators)
{
    EXPECT_TRUE(pRoot->HasFolder());
    EXPECT_TRUE(pA->HasFolder());
    EXPECT_FALSE(pA1->HasFolder());
    EXPECT_EQ(pA->Decorators().size(), 1u);
    // A folder's Parent is the node it folds, not that node's parent in the tree.
    EXPECT_EQ(static_cast<Folder*>(pA->Decorators()[0])->Parent(), pA);
}

// Measuring

TEST(NodeMeasuring, SizeComesFromTheRowsPlusPaddings)
{
    // Elements are added one per character, and a line break is an element too. It belongs to the
    // row it ends and is 10 wide like a letter.
    struct Case {
        const char* name;
        WString strText;          // '#' stands for a 30 x 50 image
        std::vector<int> heights; // per element, 20 when missing
        Box expected;
    };
    // Take "ab\nc": the first row holds a, b and the break, so it is 30 wide, and paddings of 3 on
    // both sides make 36. Each row is 20 high plus 4 spacing, so the height is 2 * 24 + 8 = 56.
    // With a single row the spacing is dropped. An image raises its row to 50, yet the spacing
    // still comes from the text height of 20.
    const Case cases[] = {
        // A node without content is a square of its font height.
        {"empty", u"", {}, {0, 0, 20 + 6, 20 + 8}},
        {"one row: no spacing", u"ab", {}, {0, 0, 20 + 6, 20 + 8}},
        {"tallest element sets the row", u"ab", {20, 30}, {0, 0, 20 + 6, 30 + 8}},
        {"two rows: spacing once per row", u"ab\nc", {}, {0, 0, 30 + 6, 2 * (20 + 4) + 8}},
        {"an empty last row after a break is a line", u"a\n", {}, {0, 0, 20 + 6, 2 * (20 + 4) + 8}},
        {"leading break: an empty-free first row", u"\na", {}, {0, 0, 10 + 6, 48 + 8}},
        {"images count for the row, not for the spacing", u"#\nb", {}, {0, 0, 40 + 6, (4 + 50) + (4 + 20) + 8}},
        {"spacing truncates", u"a\nb", {22, 22, 22}, {0, 0, 20 + 6, 2 * (22 + 4) + 8}},
    };
    for (const Case& c : cases) {
        GlyphStore store;
        Node* pNode = store.NewNode();
        pNode->SetPadding(3, 4);
        for (std::size_t i = 0; i < c.strText.size(); ++i) {
            // An empty list means the standard height for each element. For the truncation case 22
            // high text gives 4.4 spacing, which counts as 4.
            const int nHeight = i < c.heights.size() ? c.heights[i] : GlyphStore::nCharHeight;
            if (c.strText[i] == u'#')
                pNode->AddContent(store.NewImage(30, 50));
            else
                pNode->AddContent(store.NewText(WString(1, c.strText[i]), nHeight));
        }
        // Asks for the bounds first and then for width and height one by one, as both ways have to
        // agree.
        EXPECT_EQ(BoundsOf(pNode), c.expected) << c.name;
        EXPECT_EQ(pNode->Width(), c.expected.nWidth) << c.name;
        EXPECT_EQ(pNode->Height(), c.expected.nHeight) << c.name;
    }
}

TEST(NodeMeasuring, ACleanNodeAnswersItsCachedSizeAndItsPosition)
{
    GlyphStore store;
    Node* pNode = store.NewNode(7, 9);
    Character* pChar = store.Type(pNode, u"a")[0];
    EXPECT_EQ(BoundsOf(pNode), (Box{7, 9, 10, 20}));
    EXPECT_TRUE(pNode->IsDirty()); // only painting clears it
    pNode->SetDirty(false);
    // The node is clean now, so the new element size must not show until the dirty flag is set
    // again. The position is no part of the cached size, so SetPosition takes effect at once.
    pChar->SetBounds(0, 0, 99, 99);
    pNode->SetPosition(1, 2);
    EXPECT_EQ(BoundsOf(pNode), (Box{1, 2, 10, 20}));
    pNode->SetDirty(true);
    EXPECT_EQ(BoundsOf(pNode), (Box{1, 2, 99, 99}));
}

TEST(NodeMeasuring, FollowsEveryChangeOfWhatItIsMadeOf)
{
    // The store is passed along because a change that adds content needs an owner for the new
    // elements.
    struct Case {
        const char* name;
        std::function<void(GlyphStore&, Node*)> change;
        Box expected;
    };
    // The node starts as "ab\nc": rows 20 and 10 wide, each 20 high plus 4 spacing.
    const Case cases[] = {
        {"an element is measured again",
         [](GlyphStore&, Node* pNode) { pNode->Contents()[3]->SetBounds(0, 0, 50, 30); },
         {0, 0, 50, 24 + 36}},
        {"line spacing", [](GlyphStore&, Node* pNode) { pNode->SetLineSpacing(50); }, {0, 0, 30, 2 * 30}},
        {"paddings", [](GlyphStore&, Node* pNode) { pNode->SetPadding(1, 2); }, {0, 0, 32, 52}},
        {"content added", [](GlyphStore& store, Node* pNode) { store.Type(pNode, u"de"); }, {0, 0, 30, 48}},
        {"content removed",
         [](GlyphStore&, Node* pNode) { pNode->RemoveContent(pNode->Contents()[2]); },
         {0, 0, 30, 20}},
        {"content cleared", [](GlyphStore&, Node* pNode) { pNode->ClearContent(); }, {0, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        GlyphStore store;
        Node* pNode = store.NewNode();
        store.Type(pNode, u"ab\nc");
        // Measured once before the change, so the node has a result it could wrongly hold on to.
        // The break counts 10 in the first row, hence 30 wide. A wrong start ends the test here,
        // since the later figures build on it.
        ASSERT_EQ(BoundsOf(pNode), (Box{0, 0, 30, 48}));
        c.change(store, pNode);
        // Line spacing is a percentage of the text height: 50 turns two rows of 20 into two of 30.
        // Making the last element 30 high gives its row 30 + 6, next to the untouched 24. Removing
        // the break joins the rows to one of 30 x 20 without spacing.
        EXPECT_EQ(BoundsOf(pNode), c.expected) << c.name;
    }
}

// Hit testing

TEST(NodeHitTest, EdgesBelongToTheNode)
{
    GlyphStore store;
    Node* pNode = store.NewNode(100, 200); // 20 x 20
    // Right and bottom edges are inclusive: with a width of 20 from x = 100, 120 still hits and
    // 121 misses.
    const std::tuple<int, int, bool> cases[] = {
        {100, 200, true}, {120, 220, true}, {110, 220, true}, {121, 210, false}, {99, 210, false}, {110, 221, false},
    };
    for (auto [nX, nY, bHit] : cases)
        EXPECT_EQ(pNode->HitTest(nX, nY), bHit ? pNode : nullptr) << nX << "," << nY;
}

// What a fold hides keeps a stale place, so it is never hit; the folder is.
TEST_F(SmallTree, HitTestFindsShownDescendantsAndFolders)
{
    // Each node is 20 x 20, so the points tested lie 5 inside pA1 and pB. Folding leaves pA1 at
    // its old coordinates, which is why the same point is asked again afterwards.
    pA->SetPosition(100, 0);
    pA1->SetPosition(200, 0);
    pB->SetPosition(100, -100);
    EXPECT_EQ(pRoot->HitTest(205, 5), pA1);
    pA->SetFolded(true);
    EXPECT_EQ(pRoot->HitTest(205, 5), nullptr);
    EXPECT_EQ(pRoot->HitTest(105, -95), pB);
    EXPECT_EQ(pRoot->HitTest(500, 500), nullptr);
    // pA's folder: right of pA (its parent lies left), gap 4, vertically centred.
    EXPECT_EQ(pRoot->HitTest(125, 10), pA->Decorators()[0]);
}

TEST(NodeHitTest, TheRootsFolderIsNotAsked)
{
    GlyphStore store;
    Node* pRoot = store.NewNode();
    store.NewChild(pRoot, 500, 500);
    // Without a grandparent the root's folder has no place, so asking it would
    // only report an assertion.
    AssertRecorder recorder;
    // The point lies where a button to the right of the root would be: gap 4 after a width of 20
    // puts it at x = 24 to 34, y = 5 to 15.
    EXPECT_EQ(pRoot->HitTest(25, 10), nullptr);
    EXPECT_TRUE(recorder.Empty());
}

// Painting

class PaintedTree : public SmallTree {
protected:
    // The driver is declared after the painter, but both members exist by the time this body runs,
    // so its address can be handed over.
    PaintedTree() { painter.SetDriver(&driver); }

    using Call = RecordingDriver::Call;
    std::vector<Call> ConnectorCalls(Node* pNode)
    {
        // Needs a node that has a connector, so the root can't be passed. The curve is recorded
        // under the child node with the connector second, which is why OperationsOn for a node
        // lists DrawCurveConnector.
        Connector* pConnector = pNode->GetConnector();
        return {{"BeginConnector", pConnector, nullptr},
                {"DrawCurveConnector", pNode, pConnector},
                {"EndConnector", pConnector, nullptr}};
    }
    std::vector<Call> NodeCalls(Node* pNode, bool bFolder)
    {
        // The folder is drawn after EndGlyph, outside the node's own bracket. Passing true needs a
        // decorator at index 0.
        std::vector<Call> calls{
            {"BeginGlyph", pNode, nullptr}, {"DrawNodeFrame", pNode, nullptr}, {"EndGlyph", pNode, nullptr}};
        if (bFolder)
            calls.push_back({"DrawFolder", pNode, pNode->Decorators()[0]});
        return calls;
    }
    static void Append(std::vector<Call>& calls, const std::vector<Call>& more)
    {
        calls.insert(calls.end(), more.begin(), more.end());
    }

    Painter painter;
    RecordingDriver driver;
};

TEST_F(PaintedTree, DescendantsComeFirstThenTheConnectorThenTheNode)
{
    EXPECT_TRUE(pRoot->Paint(&painter, false));
    // The order is part of what is drawn: later calls paint over earlier ones, so a node covers
    // the end of its connector, and a parent comes after its whole subtree.
    std::vector<Call> expected;
    Append(expected, ConnectorCalls(pA1));
    Append(expected, NodeCalls(pA1, false));
    Append(expected, ConnectorCalls(pA));
    Append(expected, NodeCalls(pA, true));
    Append(expected, ConnectorCalls(pB));
    Append(expected, NodeCalls(pB, false));
    Append(expected, NodeCalls(pRoot, false)); // the root's folder is never drawn
    EXPECT_EQ(driver.Calls(), expected);
}

TEST_F(PaintedTree, AFoldedNodeHidesItsSubtreeButShowsItsFolder)
{
    pA->SetFolded(true);
    pRoot->Paint(&painter, false);
    // The connector leading to the hidden child must go as well, or a line would run to a place
    // with no node.
    EXPECT_TRUE(driver.OperationsOn(pA1).empty());
    EXPECT_TRUE(driver.OperationsOn(pA1->GetConnector()).empty());
    EXPECT_EQ(driver.OperationsOn(pA), (std::vector<std::string>{"DrawCurveConnector", "BeginGlyph", "DrawNodeFrame",
                                                                 "EndGlyph", "DrawFolder"}));
}

TEST_F(PaintedTree, PaintingClearsDirtyFlagsOfThePaintedNodesOnly)
{
    // Folding keeps pA1 out of the painting, so its flag has to stay set. Cleared, it would let
    // pA1 answer a cached size after unfolding, although it was not painted.
    pA->SetFolded(true);
    pRoot->Paint(&painter, false);
    EXPECT_FALSE(pRoot->IsDirty());
    EXPECT_FALSE(pA->IsDirty());
    EXPECT_FALSE(pB->IsDirty());
    EXPECT_TRUE(pA1->IsDirty());
}

TEST_F(PaintedTree, ARefusedGlyphStillGetsItsOverlay)
{
    // Makes the driver turn down BeginGlyph. The frame is then skipped, but EndGlyph is still
    // called, and the active mark follows it.
    driver.SetBeginGlyph(false);
    pB->SetActive(true);
    pB->Paint(&painter, false);
    EXPECT_EQ(driver.OperationsOn(pB),
              (std::vector<std::string>{"DrawCurveConnector", "BeginGlyph", "EndGlyph", "DrawActiveMark"}));
}

TEST(NodePaint, WithoutPainterNothingIsDrawn)
{
    AssertRecorder recorder;
    GlyphStore store;
    Node* pNode = store.NewNode();
    EXPECT_FALSE(pNode->Paint(nullptr, false));
    EXPECT_TRUE(recorder.Has("pPainter"));
    // Nothing was painted, so the node must still count as dirty.
    EXPECT_TRUE(pNode->IsDirty());
}

// Visiting

TEST_F(SmallTree, AcceptVisitsInChildOrderAndAnswersTheLastCall)
{
    RecordingVisitor visitor;
    // Parents come before their children, and the result is that of the last visit, here pB with
    // id 4. The connectors are not visited by this walk.
    EXPECT_EQ(pRoot->Accept(&visitor, true), 4);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"VisitNode:1", "VisitNode:2", "VisitNode:3", "VisitNode:4"}));

    RecordingVisitor single;
    EXPECT_EQ(pA->Accept(&single, false), 2);
    EXPECT_EQ(single.calls, std::vector<std::string>{"VisitNode:2"});
}

TEST_F(SmallTree, TraverseEntersAndLeavesAndAnswersTheTopLeave)
{
    RecordingVisitor visitor;
    // Each Leave comes after the node's whole subtree, so the root's is the last call and its id 1
    // is the answer.
    EXPECT_EQ(pRoot->Traverse(&visitor, true), 1);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"EnterNode:1", "EnterNode:2", "EnterNode:3", "LeaveNode:3",
                                                       "LeaveNode:2", "EnterNode:4", "LeaveNode:4", "LeaveNode:1"}));

    RecordingVisitor single;
    EXPECT_EQ(pA->Traverse(&single, false), 2);
    EXPECT_EQ(single.calls, (std::vector<std::string>{"EnterNode:2", "LeaveNode:2"}));
}

TEST_F(SmallTree, ConnectorsVisitThemselves)
{
    RecordingVisitor visitor;
    Connector* pConnector = pA->GetConnector();
    // One visitor serves both calls, so its list holds the single visit followed by the enter and
    // leave pair.
    EXPECT_EQ(pConnector->Accept(&visitor, true), 20);
    EXPECT_EQ(pConnector->Traverse(&visitor, true), 20);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"VisitConnector:20", "EnterConnector:20", "LeaveConnector:20"}));
}

// Geometry

TEST_F(SmallTree, TranslateMovesTheSubtreeAndItsBoundsShown)
{
    pA->SetPosition(100, 0);
    pA1->SetPosition(200, 50);
    pB->SetPosition(100, -100);
    // From the top of pB at -100 to the bottom of pA1 at 50 + 20 = 70 makes a height of 170. The
    // width runs from 0 to 200 + 20.
    EXPECT_EQ(SubtreeOf(pRoot), (Box{0, -100, 220, 170}));
    EXPECT_EQ(SubtreeOf(pA), (Box{100, 0, 120, 70}));
    EXPECT_EQ(SubtreeOf(pA1), (Box{200, 50, 20, 20}));

    // Moves descendants along with the root, so pA1 goes from (200, 50) to (205, 45) and the
    // subtree keeps its size.
    pRoot->Translate(5, -5);
    EXPECT_EQ(pRoot->X(), 5);
    EXPECT_EQ(pA1->X(), 205);
    EXPECT_EQ(pA1->Y(), 45);
    EXPECT_EQ(SubtreeOf(pRoot), (Box{5, -105, 220, 170}));

    // Folded, pA holds itself and its folder button (gap 4, then the button).
    pA->SetFolded(true);
    int nX = 0, nY = 0, nW = 0, nH = 0;
    // The default button is 10 wide, so pA's box is 20 + 4 + 10 = 34 wide. The root's then runs
    // from 5 to 139, which is 134, and its bottom rises to 15 because pA1 no longer counts.
    ASSERT_TRUE(pA->Decorators()[0]->GetBounds(nX, nY, nW, nH, nullptr));
    EXPECT_EQ(nX, 105 + 20 + 4);
    EXPECT_EQ(SubtreeOf(pA), (Box{105, -5, 20 + 4 + nW, 20}));
    EXPECT_EQ(SubtreeOf(pRoot), (Box{5, -105, 120 + 4 + nW, 120}));
    pA->SetFolded(false);
    EXPECT_EQ(SubtreeOf(pRoot), (Box{5, -105, 220, 170}));
}

TEST_F(SmallTree, SelectInRectKeepsTheListInStepWithTheRectangle)
{
    pA->SetPosition(100, 0);
    pA1->SetPosition(200, 0);
    pB->SetPosition(100, -100);
    // The same list goes through all four calls without being emptied: SelectInRect has to take
    // out what no longer fits as well as add what does.
    Node::NodeList vNodes;
    pRoot->SelectInRect(90, -10, 230, 10, vNodes);
    EXPECT_EQ(vNodes, (Node::NodeList{pA, pA1}));
    // What a folded branch hides is not caught: a rectangle over the empty
    // place selected nodes the user could not see (and Delete removed them).
    pA->SetFolded(true);
    pRoot->SelectInRect(90, -10, 230, 10, vNodes);
    EXPECT_EQ(vNodes, Node::NodeList{pA});
    // Corners in the other order, moved down: pA and pA1 leave, pB joins.
    pRoot->SelectInRect(230, -90, 90, -95, vNodes);
    EXPECT_EQ(vNodes, Node::NodeList{pB});
    // Touching an edge is enough; a node already listed is not added twice.
    pRoot->SelectInRect(120, -80, 300, -200, vNodes);
    EXPECT_EQ(vNodes, Node::NodeList{pB});
}

TEST(NodeArrange, ForwardsToTheTopology)
{
    GlyphStore store;
    FakeTopology topology;
    TetragonLayout layout(30);
    Node* pNode = store.NewNode();
    pNode->SetTopology(&topology);
    EXPECT_TRUE(pNode->Arrange(&layout));
    // The cast gives both tuples the same pointer types, as the topology receives the layout
    // through its base class.
    EXPECT_EQ(topology.arranged, std::make_tuple(pNode, static_cast<Layout*>(&layout)));
}

// Folders

TEST(FolderGeometry, TheButtonSitsOnTheNodesOuterSide)
{
    // The grandparent is seen from the folder: it is the parent of the node the button belongs to.
    // Its x decides the side, since the button goes on the side away from it.
    struct Case {
        const char* name;
        int nGrandParentX;
        Box expected;
    };
    // Node at (100, 50), 20 x 24 (font 20, padding top 2); button 10 x 8, gap 4.
    const Case cases[] = {
        {"parent on the left: right of the node", 0, {100 + 20 + 4, 50 + (24 - 8) / 2, 10, 8}},
        {"parent on the right: left of the node", 300, {100 - 4 - 10, 50 + 8, 10, 8}},
        {"parent level with the node: right", 100, {124, 58, 10, 8}},
    };
    for (const Case& c : cases) {
        GlyphStore store;
        Node* pParent = store.NewNode(c.nGrandParentX, 0);
        Node* pNode = store.NewNode(100, 50);
        pNode->SetPadding(0, 2);
        // Linked with AddChild instead of NewChild, so no folder is attached on the way. The one
        // under test is not in the node's decorators either: it works out its place from its node
        // and that node's parent alone.
        pParent->AddChild(pNode);
        Folder* pFolder = store.NewFolder(pNode, 10, 8, 4);
        Box box{};
        EXPECT_TRUE(pFolder->GetBounds(box.nX, box.nY, box.nWidth, box.nHeight, nullptr)) << c.name;
        EXPECT_EQ(box, c.expected) << c.name;
        EXPECT_EQ(pFolder->HitTest(box.nX, box.nY), pFolder) << c.name;
        // The far corner counts as a hit, as it does for nodes.
        EXPECT_EQ(pFolder->HitTest(box.nX + box.nWidth, box.nY + box.nHeight), pFolder) << c.name;
        EXPECT_EQ(pFolder->HitTest(box.nX - 1, box.nY), nullptr) << c.name;
    }
}

TEST(FolderGeometry, CentringTruncates)
{
    GlyphStore store;
    Node* pParent = store.NewNode();
    Node* pNode = store.NewNode(0, 0); // 20 high
    pParent->AddChild(pNode);
    Folder* pFolder = store.NewFolder(pNode, 10, 7, 4);
    Box box{};
    pFolder->GetBounds(box.nX, box.nY, box.nWidth, box.nHeight, nullptr);
    EXPECT_EQ(box.nY, 6); // (20 - 7) / 2
}

TEST(FolderGeometry, ARootHasNoPlaceForAButton)
{
    AssertRecorder recorder;
    GlyphStore store;
    Node* pRoot = store.NewNode();
    Folder* pFolder = store.NewFolder(pRoot);
    pRoot->AddDecorator(pFolder);
    // Starting from -1 shows that the failed call leaves its outputs alone; zeros could also have
    // been written by it.
    Box box{-1, -1, -1, -1};
    EXPECT_FALSE(pFolder->GetBounds(box.nX, box.nY, box.nWidth, box.nHeight, nullptr));
    EXPECT_EQ(box, (Box{-1, -1, -1, -1}));
    EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{"pGrandParent"});
}

TEST_F(SmallTree, TheFolderFlipsTheFold)
{
    // The cast holds because the fixture attaches no decorators other than folders.
    auto* pFolder = static_cast<Folder*>(pA->Decorators()[0]);
    pFolder->Select();
    EXPECT_TRUE(pA->IsFolded());
    pFolder->Select();
    EXPECT_FALSE(pA->IsFolded());
}

TEST_F(PaintedTree, FoldersAreDrawnOnlyForInnerNonRootNodes)
{
    // NewChild gives folders to parents only, so the leaf gets one by hand to show that having a
    // folder is not enough to see it.
    Folder* pLeafFolder = store.NewFolder(pB);
    pB->AddDecorator(pLeafFolder);
    for (Node* pNode : {pRoot, pA, pB}) {
        auto* pFolder = static_cast<Folder*>(pNode->Decorators()[0]);
        // Skipping the button for the root or for a leaf is no failure: Paint still answers true.
        EXPECT_TRUE(pFolder->Paint(&painter, false));
    }
    EXPECT_EQ(driver.Calls(), (std::vector<Call>{{"DrawFolder", pA, pA->Decorators()[0]}}));
}

// Copying

TEST_F(SmallTree, CopyFromTakesEveryFieldAndSharesTheLists)
{
    FakeTopology topology;
    // The fields are given recognisable values before copying, so one that CopyFrom left out would
    // differ in the checks below. A new field of Node needs a value here and a check there.
    store.Type(pA, u"x\ny");
    pA->SetId(7);
    pA->SetPosition(3, 4);
    pA->SetPadding(5, 6);
    pA->SetSelected(true);
    pA->SetActive(true);
    pA->SetSelection(0, 1);
    pA->SetLineSpacing(40);
    pA->SetFolded(true);
    pA->RaiseStyleChanges();
    pA->Border().shape = 3;
    pA->Border().SetStops({}, {0xFF112233});
    pA->Font().family = u"Tahoma";
    pA->SetTopology(&topology);

    Node* pCopy = store.NewNode();
    pCopy->CopyFrom(*pA);
    EXPECT_EQ(pCopy->Id(), 7);
    EXPECT_EQ(pCopy->X(), 3);
    EXPECT_EQ(pCopy->PaddingTop(), 6);
    EXPECT_TRUE(pCopy->IsSelected() && pCopy->IsActive() && pCopy->IsFolded());
    EXPECT_EQ(pCopy->SelectionStart(), 0u);
    EXPECT_EQ(pCopy->SelectionEnd(), 1u);
    EXPECT_EQ(pCopy->LineSpacing(), 40);
    EXPECT_EQ(pCopy->StyleChanges(), 1u);
    EXPECT_EQ(pCopy->Border().StopColors(), std::vector<Color>{0xFF112233});
    EXPECT_EQ(pCopy->Font().family, u"Tahoma");
    EXPECT_EQ(pCopy->Topology(), &topology);
    // The links are taken over one-sidedly: the copy points to the same parent, connector and
    // children, while those keep their own links as they were.
    EXPECT_EQ(pCopy->Parent(), pRoot);
    EXPECT_EQ(pCopy->GetConnector(), pA->GetConnector());
    EXPECT_EQ(pCopy->Children(), pA->Children());
    EXPECT_EQ(pCopy->Contents(), pA->Contents());
    EXPECT_EQ(pCopy->Decorators(), pA->Decorators());
    // The copy has rows of its own and measures like the source.
    EXPECT_NE(pCopy->Composition(), pA->Composition());
    EXPECT_EQ(Support::RowTexts(*pCopy), Support::RowTexts(*pA));
    EXPECT_EQ(BoundsOf(pCopy), (Box{3, 4, BoundsOf(pA).nWidth, BoundsOf(pA).nHeight}));
    // The elements still belong to the source.
    EXPECT_EQ(pA->Contents()[0]->GetNode(), pA);
    // The parent does not list the copy.
    EXPECT_EQ(pRoot->Children().size(), 2u);
}

// Connectors

TEST(ConnectorGeometry, ComesFromTheBeginNodesTopology)
{
    GlyphStore store;
    FakeTopology topology;
    Node* pParent = store.NewNode();
    Node* pChild = store.NewChild(pParent);
    // Set on the parent alone. The child has no topology, so the numbers can only have come
    // through the begin node.
    pParent->SetTopology(&topology);
    Connector* pConnector = pChild->GetConnector();
    Box box{};
    int nExtra = -1;
    // nExtra starts at -1 to show that the call writes 0 into it. The box and the end points are
    // then read back from the connector's own accessors too.
    pConnector->GetBounds(box.nX, box.nY, box.nWidth, box.nHeight, nExtra);
    EXPECT_EQ(box, (Box{1, 2, 3, 4}));
    EXPECT_EQ(nExtra, 0);
    EXPECT_EQ(pConnector->X(), 1);
    EXPECT_EQ(pConnector->Height(), 4);
    EXPECT_EQ(std::make_tuple(pConnector->StartX(), pConnector->StartY(), pConnector->EndX(), pConnector->EndY()),
              std::make_tuple(5, 6, 7, 8));
}

TEST(ConnectorGeometry, WithoutTopologyTheOutputsStayUntouched)
{
    AssertRecorder recorder;
    GlyphStore store;
    Node* pParent = store.NewNode();
    // No topology is set on the parent, so the call reports it and returns without writing.
    Connector* pConnector = store.NewChild(pParent)->GetConnector();
    Box box{-1, -1, -1, -1};
    pConnector->GetBounds(box.nX, box.nY, box.nWidth, box.nHeight);
    EXPECT_EQ(box, (Box{-1, -1, -1, -1}));
    EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{"pTopology"});
}

TEST(ConnectorCopy, KeepsItsOwnEnds)
{
    GlyphStore store;
    Node* pParent = store.NewNode();
    Node* pChild = store.NewChild(pParent);
    Connector source(pParent, pChild);
    source.SetEdgeType(4);
    source.Style().SetStops({}, {0xFF00FF00});
    source.SetEndPoints(1, 2, 3, 4);
    Node* pOther = store.NewNode();
    // Given a different node at both ends, so that ends taken over from the source would be
    // noticed. Edge type, style and end points do come across.
    Connector copy(pOther, pOther);
    copy.CopyFrom(source);
    EXPECT_EQ(copy.EdgeType(), 4);
    EXPECT_EQ(copy.Style().StopColors(), std::vector<Color>{0xFF00FF00});
    EXPECT_EQ(copy.EndY(), 4);
    EXPECT_EQ(copy.BeginNode(), pOther);
    EXPECT_EQ(copy.EndNode(), pOther);
}

// Failed preconditions: each names its argument and changes nothing.

TEST_F(PaintedTree, NullArgumentsAreReportedAndChangeNothing)
{
    // The expression is the text of the failed assertion, so renaming the checked variable in the
    // engine means changing it here too.
    struct Case {
        const char* expression;
        std::function<bool()> call; // true when the failure value came back
    };
    Connector* pConnector = pA->GetConnector();
    auto* pFolder = static_cast<Folder*>(pA->Decorators()[0]);
    // Calls without a result use the comma operator: they run first, and the value after the comma
    // is the answer. A plain true there leaves the check to the recorded assertion.
    const Case cases[] = {
        {"pGlyph", [&] { return !pRoot->AddChild(nullptr); }},
        {"pInsertGlyph", [&] { return !pRoot->InsertChild(nullptr, pA); }},
        {"pGlyph", [&] { return !pRoot->RemoveChild(nullptr); }},
        {"pDecorator", [&] { return pRoot->AddDecorator(nullptr), true; }},
        {"pPainter", [&] { return !pRoot->Paint(nullptr, false); }},
        {"pVisitor", [&] { return pRoot->Accept(nullptr, true) == -1; }},
        {"pVisitor", [&] { return pRoot->Traverse(nullptr, true) == -1; }},
        {"pVisitor", [&] { return pConnector->Accept(nullptr, true) == -1; }},
        {"pVisitor", [&] { return pConnector->Traverse(nullptr, true) == -1; }},
        {"pVisitor", [&] { return pFolder->Accept(nullptr) == -1; }},
        {"pPainter", [&] { return !pConnector->Paint(nullptr, false); }},
        {"pPainter", [&] { return !pFolder->Paint(nullptr, false); }},
        {"pDocument", [&] { return pRoot->SetDocument(nullptr), pRoot->GetDocument() == nullptr; }},
        {"pDocument_", [&] { return pRoot->Select(), true; }},
        {"pTopology_", [&] { return !pRoot->Arrange(nullptr); }},
        {"pBeginNode", [&] { return pConnector->SetBeginNode(nullptr), pConnector->BeginNode() == pRoot; }},
        {"pEndNode", [&] { return pConnector->SetEndNode(nullptr), pConnector->EndNode() == pA; }},
    };
    for (const Case& c : cases) {
        // A fresh recorder for each case, so exactly one expression is expected. The tree is
        // shared by the cases and is checked after each, so a change is reported with the case
        // that made it.
        AssertRecorder recorder;
        EXPECT_TRUE(c.call()) << c.expression;
        EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{c.expression});
        EXPECT_EQ(pRoot->Children(), (Node::NodeList{pA, pB})) << c.expression;
        EXPECT_EQ(pRoot->Decorators().size(), 1u) << c.expression;
        EXPECT_TRUE(pRoot->IsDirty()) << c.expression;
    }
    // Covers the whole table: none of the refused calls got as far as drawing.
    EXPECT_TRUE(driver.Calls().empty());
}

TEST(FolderSelect, WithoutNodeReportsTheParent)
{
    AssertRecorder recorder;
    Folder folder(nullptr, 10, 10, 4);
    folder.Select();
    Painter painter;
    EXPECT_FALSE(folder.Paint(&painter, false));
    // One entry comes from Select and one from Paint, as both need the folder's node. The painter
    // is valid, so the missing node is what makes Paint fail.
    EXPECT_EQ(recorder.Expressions(), (std::vector<std::string>{"pParent_", "pParent_"}));
}

TEST(NodeSelect, MakesTheNodeTheDocumentsActiveNode)
{
    // The document is given pointers to these helpers, so they are declared before it. Locals are
    // destroyed in reverse order, which lets them outlive it.
    Preferences preferences;
    Support::TestTemplate testTemplate;
    Support::FixedBounds bounds;
    Support::NullConverter converter;
    Document doc(&preferences, &testTemplate, &converter, &bounds);
    GlyphStore store;
    Node* pNode = store.NewNode();
    pNode->SetDocument(&doc);
    pNode->Select();
    // Selecting has to reach both sides: the document records the node, and the node carries the
    // active flag.
    EXPECT_EQ(doc.ActiveNode(), pNode);
    EXPECT_TRUE(pNode->IsActive());
}
