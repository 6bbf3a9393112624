/*
 * Checks where an arrangement puts nodes, in which order its steps run and which points a
 * connector joins, on trees of boxes with fixed sizes. A test builds its topologies first, then a
 * tree that refers to them, calls Arrange on a node and compares positions. In these numbers y
 * grows upward, so a top-down column starts at its highest y. Random and deep maps go through both
 * the standard steps and derived ones, and the two must agree. Logging steps show the call order,
 * and an assert recorder collects what is reported for null or incomplete input.
 */
#include "layout/Topology.h"
#include "layout/Layout.h"
#include "model/Node.h"

#include "TreeBuilder.h"
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace Quenmar::Savric {
namespace {

using Support::AssertRecorder;
using Support::Box;
using Support::Position;
using Support::PositionOf;
using Support::Topologies;
using Support::TreeBuilder;

// ---------------------------------------------------------------- placement

TEST(TopologyArrange, NodeWithoutChildrenStaysWhereItIs)
{
    // The root and the leaf are built apart and neither has children, so there is no column to
    // place and each keeps the start it was given, whichever way the flow runs. The recorder shows
    // that having no children is a normal case and reports nothing.
    for (bool bTopDown : {true, false}) {
        Topologies topologies(bTopDown);
        TreeBuilder tree(&topologies.star, &topologies.hierarchy);
        Node* pRoot = tree.Root(100, 40, 7, -3);
        Node* pLeaf = tree.Make(40, 20, &topologies.hierarchy, 11, 13);
        AssertRecorder asserts;
        EXPECT_TRUE(pRoot->Arrange(nullptr));
        EXPECT_TRUE(pLeaf->Arrange(nullptr));
        EXPECT_EQ(PositionOf(pRoot), (Position{7, -3}));
        EXPECT_EQ(PositionOf(pLeaf), (Position{11, 13}));
        EXPECT_TRUE(asserts.Empty());
    }
}

// Root (0, 0, 100, 40) with leaves c0 (50x20), c1 (60x30), c2 (40x24): even
// children go right, odd ones left, and each column is stacked about the root's
// centre line y = 20, offset by half a gap because every child adds one gap.
TEST(TopologyArrange, RootChildrenAlternateSidesAndEachColumnIsCentred)
{
    struct Case {
        bool bTopDown;
        Position c0, c1, c2;
    };
    // The gaps are 80 across and 10 between the rows. The right column needs 20 + 10 + 24 + 10 =
    // 64. Top-down its cursor starts at 52, so c0 takes 52 - 20 = 32, the cursor drops by 30 to 22
    // and c2 takes 22 - 24 = -2. Across, right children start at 100 + 80 = 180, while c1 starts
    // at 0 - 80 - 60 = -140.
    const Case cases[] = {
        // Right column: 64 high, cursor 20 + 32; left column: 40 high, cursor 20 + 20.
        {true, {180, 32}, {-140, 10}, {180, -2}},
        // Bottom-up: cursors 20 - 32 and 20 - 20, growing by each slot plus the gap.
        {false, {180, -12}, {-140, 0}, {180, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bTopDown ? "top-down" : "bottom-up");
        Topologies topologies(c.bTopDown);
        TreeBuilder tree(&topologies.star, &topologies.hierarchy);
        Node* pRoot = tree.Root(100, 40);
        Node* p0 = tree.Child(pRoot, 50, 20);
        Node* p1 = tree.Child(pRoot, 60, 30);
        Node* p2 = tree.Child(pRoot, 40, 24);
        EXPECT_TRUE(pRoot->Arrange(nullptr));
        EXPECT_EQ(PositionOf(p0), c.c0);
        EXPECT_EQ(PositionOf(p1), c.c1);
        EXPECT_EQ(PositionOf(p2), c.c2);
    }
}

// Root (0, 0, 100, 40) -> A (51x21) -> A1 (31x11), A2 (31x13). A child with
// children is centred in its slot, with every halving truncated: A's subtree is
// 34 high, so A goes to 42 - 34/2 - 21/2 = 15.
TEST(TopologyArrange, ChildWithChildrenIsCentredInItsSlot)
{
    struct Case {
        bool bTopDown;
        Position a, a1, a2;
    };
    // The slot of 34 and its gap make 44, which gives the cursor 20 + 22 = 42. A1 and A2 are then
    // stacked about A's own centre, 15 + 21/2 = 25: the cursor starts at 47, A1 takes 47 - 11 =
    // 36, and A2 takes 26 - 13 = 13. Bottom-up, A goes to -2 + 17 - 10 = 5 and A1 to 15 - 22 = -7.
    const Case cases[] = {
        {true, {180, 15}, {311, 36}, {311, 13}},
        {false, {180, 5}, {311, -7}, {311, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bTopDown ? "top-down" : "bottom-up");
        Topologies topologies(c.bTopDown);
        TreeBuilder tree(&topologies.star, &topologies.hierarchy);
        Node* pRoot = tree.Root(100, 40);
        Node* pA = tree.Child(pRoot, 51, 21);
        Node* pA1 = tree.Child(pA, 31, 11);
        Node* pA2 = tree.Child(pA, 31, 13);
        EXPECT_TRUE(pRoot->Arrange(nullptr));
        EXPECT_EQ(PositionOf(pA), c.a);
        EXPECT_EQ(PositionOf(pA1), c.a1);
        EXPECT_EQ(PositionOf(pA2), c.a2);
    }
}

TEST(TopologyArrange, NodeLeftOfItsParentPlacesItsChildrenFurtherLeftRightAligned)
{
    Topologies topologies;
    TreeBuilder tree(&topologies.star, &topologies.hierarchy);
    Node* pRoot = tree.Root(100, 40);
    // Fills the right side, so that the next child has an odd index and goes left.
    tree.Child(pRoot, 50, 20);
    Node* pLeft = tree.Child(pRoot, 60, 30);
    Node* pD0 = tree.Child(pLeft, 40, 20);
    Node* pD1 = tree.Child(pLeft, 30, 20);
    EXPECT_TRUE(pRoot->Arrange(nullptr));
    // The children line up by their right edges at -220, so the one 40 wide starts at -260 and the
    // one 30 wide at -250. Their widths differ on purpose: with equal widths, lining up the left
    // edges would look the same.
    EXPECT_EQ(pLeft->X(), -140);
    // Right edges at the left node's x minus the gap.
    EXPECT_EQ(pD0->X() + 40, -140 - 80);
    EXPECT_EQ(pD1->X() + 30, -140 - 80);
}

// Steps of derived types arrange step by step, visiting every subtree at
// every level; maps built only from the standard steps are arranged in one
// pass. Both must place every node alike.
struct StepXFlow : XFlowGlyphTopologyImp {
    using XFlowGlyphTopologyImp::XFlowGlyphTopologyImp;
};
// Like the other derived steps it takes over the constructors and overrides nothing, so a
// difference in the result can come only from the way the arrangement is run.
struct StepYCross : YCrossGlyphTopologyImp {
    using YCrossGlyphTopologyImp::YCrossGlyphTopologyImp;
};
struct StepYFlow : YFlowGlyphTopologyImp {
    using YFlowGlyphTopologyImp::YFlowGlyphTopologyImp;
};
struct StepReverseYFlow : ReverseYFlowGlyphTopologyImp {
    using ReverseYFlowGlyphTopologyImp::ReverseYFlowGlyphTopologyImp;
};
using StepByStepTopologies = Support::TopologiesOf<StepXFlow, StepYCross, StepYFlow, StepReverseYFlow>;

// The same random map twice: each node hangs under a random earlier node,
// with a random size of either parity; some nodes are folded and one node
// (when given) uses the step-by-step topology in both maps.
struct TwinMaps {
    TwinMaps(bool bTopDown, unsigned nSeed, bool bForeignNode)
        : fast(bTopDown), literal(bTopDown), fastTree(&fast.star, &fast.hierarchy),
          literalTree(&literal.star, &literal.hierarchy)
    {
        // Both maps draw from this one generator. The standard leaves it to the library how a
        // distribution turns its output into numbers, so a seed may give another map elsewhere;
        // the test compares the twins with each other and needs no fixed positions.
        std::mt19937 random(nSeed);
        auto size = [&](int nLow, int nHigh) { return std::uniform_int_distribution<int>(nLow, nHigh)(random); };
        vFast.push_back(fastTree.Root(100, 40));
        vLiteral.push_back(literalTree.Root(100, 40));
        for (int i = 1; i < 400; ++i) {
            // Each number is drawn once into a local and used for both trees; drawing inside the
            // two Child calls would make the maps differ. The upper bound i - 1 means that the
            // parent already exists, and node 1 always hangs under the root.
            const std::size_t nParent = static_cast<std::size_t>(size(0, i - 1));
            // Width and height share the parity: a draw of 5 gives 10 or 11. Odd sizes matter
            // because halving truncates, and two ways of adding up the same halves could differ by
            // one.
            const int nParity = size(0, 1);
            const int nWidth = 2 * size(5, 60) + nParity;
            const int nHeight = 2 * size(5, 25) + nParity;
            vFast.push_back(fastTree.Child(vFast[nParent], nWidth, nHeight));
            vLiteral.push_back(literalTree.Child(vLiteral[nParent], nWidth, nHeight));
            // About one node in ten starts at a stray y. If a start position finds its way into
            // the result, it has to do so alike in both maps. The second map copies the value, as
            // another draw would give a different one.
            if (size(0, 9) == 0) {
                vFast.back()->SetY(size(-500, 500));
                vLiteral.back()->SetY(vFast.back()->Y());
            }
        }
        // Folds the nodes 0, 7, 14 and so on up to 399, the root among them. The nodes 3, 5 and 40
        // that are picked out by index are not multiples of 7, so they are not folded themselves,
        // though a folded ancestor may hide them.
        for (std::size_t i = 0; i < vFast.size(); i += 7) {
            vFast[i]->SetFolded(true);
            vLiteral[i]->SetFolded(true);
        }
        // With this node the fast map is no longer built from the standard steps alone, which
        // tests a map that mixes both kinds. Both maps use the very same hierarchy object for it,
        // so the node's own steps cannot be the cause of a difference.
        if (bForeignNode) {
            vFast[5]->SetTopology(&literal.hierarchy);
            vLiteral[5]->SetTopology(&literal.hierarchy);
        }
    }

    void ExpectSamePositions() const
    {
        // A node comes after its parent in the list, so the first mismatch is at a node whose
        // ancestors all agree. The assertion leaves just this function, and the calling test goes
        // on.
        for (std::size_t i = 0; i < vFast.size(); ++i)
            ASSERT_EQ(PositionOf(vFast[i]), PositionOf(vLiteral[i])) << "node " << i;
    }

    // The topologies must stay above the trees. Members are initialised in the order of
    // declaration and destroyed in reverse, and the trees are given the addresses of the
    // topologies.
    Topologies fast;
    StepByStepTopologies literal;
    TreeBuilder fastTree;
    TreeBuilder literalTree;
    std::vector<Node*> vFast;
    std::vector<Node*> vLiteral;
};

TEST(TopologyArrange, OnePassArrangementPlacesLikeTheStepByStepOne)
{
    for (bool bTopDown : {true, false}) {
        for (bool bForeignNode : {false, true}) {
            for (unsigned nSeed : {1u, 2u, 3u}) {
                SCOPED_TRACE(std::string(bTopDown ? "top-down" : "bottom-up") + (bForeignNode ? ", foreign" : "") +
                             ", seed " + std::to_string(nSeed));
                TwinMaps maps(bTopDown, nSeed, bForeignNode);
                EXPECT_TRUE(maps.vFast[0]->Arrange(nullptr));
                EXPECT_TRUE(maps.vLiteral[0]->Arrange(nullptr));
                maps.ExpectSamePositions();
                // Inner nodes, arranged from where they were moved to.
                for (std::size_t nIndex : {std::size_t{3}, std::size_t{40}}) {
                    // Moving an inner node by the same amount in both maps starts the next
                    // arrangement from a place that the root's arrangement did not choose. The
                    // comparison after it covers the whole map, so nodes outside the subtree must
                    // agree as well.
                    maps.vFast[nIndex]->Translate(13, -29);
                    maps.vLiteral[nIndex]->Translate(13, -29);
                    EXPECT_TRUE(maps.vFast[nIndex]->Arrange(nullptr));
                    EXPECT_TRUE(maps.vLiteral[nIndex]->Arrange(nullptr));
                    maps.ExpectSamePositions();
                }
            }
        }
    }
}

// A folded node takes the room of a leaf of its size, whatever it hides: a
// folded branch between two siblings leaves no gap. Its hidden children
// stay where they were beside it, and unfolding puts everything back.
TEST(TopologyArrange, FoldedChildTakesTheRoomOfALeaf)
{
    for (bool bTopDown : {true, false}) {
        for (bool bStepByStep : {false, true}) {
            SCOPED_TRACE(std::string(bTopDown ? "top-down" : "bottom-up") + (bStepByStep ? ", step by step" : ""));
            Topologies fast(bTopDown);
            StepByStepTopologies literal(bTopDown);
            // The two sets have different types, so both arms are cast to the common base to give
            // the conditional one type.
            GlyphTopology* pStar = bStepByStep ? static_cast<GlyphTopology*>(&literal.star) : &fast.star;
            GlyphTopology* pHierarchy = bStepByStep ? static_cast<GlyphTopology*>(&literal.hierarchy) : &fast.hierarchy;
            // The same map twice, the middle branch a leaf in the second.
            TreeBuilder tree(pStar, pHierarchy);
            // Both trees share the same topologies; they differ just in what hangs under the
            // middle branch.
            TreeBuilder leafTree(pStar, pHierarchy);
            Node* pRoot = tree.Root(100, 40);
            Node* pLeafRoot = leafTree.Root(100, 40);
            std::vector<Node*> vBranches, vLeafBranches;
            for (int i = 0; i < 6; ++i) {
                vBranches.push_back(tree.Child(pRoot, 51 + i, 21 + i));
                vLeafBranches.push_back(leafTree.Child(pLeafRoot, 51 + i, 21 + i));
            }
            // Branch 2 has an even index and so stands on the right with branches 0 and 4. Its
            // room therefore decides where branch 4 goes, which is why that branch is checked
            // again after unfolding.
            Node* pFolded = vBranches[2];
            std::vector<Node*> vHidden;
            // The first four hang under the folded branch and the other four under the first of
            // these, so the fold hides two levels. The lower four alone need 20 + 21 + 22 + 23 and
            // three gaps, 116 in height, against 23 for the branch itself.
            for (int i = 0; i < 8; ++i)
                vHidden.push_back(tree.Child(i < 4 ? pFolded : vHidden[0], 30 + i, 16 + i));
            EXPECT_TRUE(pRoot->Arrange(nullptr));
            const Position unfolded = PositionOf(vBranches[4]);
            // Kept relative to the branch, because folding moves the branch itself and its hidden
            // nodes have to move along with it.
            std::vector<Position> vOffsets;
            for (Node* pNode : vHidden)
                vOffsets.push_back(Position{pNode->X() - pFolded->X(), pNode->Y() - pFolded->Y()});

            pFolded->SetFolded(true);
            EXPECT_TRUE(pRoot->Arrange(nullptr));
            EXPECT_TRUE(pLeafRoot->Arrange(nullptr));
            for (std::size_t i = 0; i < vBranches.size(); ++i)
                EXPECT_EQ(PositionOf(vBranches[i]), PositionOf(vLeafBranches[i])) << "branch " << i;
            // Hidden nodes must not count towards the height of the map either, though they still
            // have positions.
            int nX = 0, nY = 0, nW = 0, nH = 0;
            pRoot->SubtreeBounds(nX, nY, nW, nH);
            int nLeafX = 0, nLeafY = 0, nLeafW = 0, nLeafH = 0;
            pLeafRoot->SubtreeBounds(nLeafX, nLeafY, nLeafW, nLeafH);
            EXPECT_EQ(nH, nLeafH);
            for (std::size_t i = 0; i < vHidden.size(); ++i)
                EXPECT_EQ(PositionOf(vHidden[i]),
                          (Position{pFolded->X() + vOffsets[i].nX, pFolded->Y() + vOffsets[i].nY}))
                    << "hidden " << i;

            // The room was given up for the fold alone: the full subtree counts again and branch 4
            // returns to the place noted before folding.
            pFolded->SetFolded(false);
            EXPECT_TRUE(pRoot->Arrange(nullptr));
            EXPECT_EQ(PositionOf(vBranches[4]), unfolded);
        }
    }
}

// Every level of a chain sits half a gap above its parent's centre. The
// arrangement must reach the leaf of a deep chain from the root, in one pass
// and step by step alike, also after the leaf was moved away.
template <typename Chain> void ExpectDeepChainArranged()
{
    constexpr int nDepth = 1500;
    Chain topologies;
    TreeBuilder tree(&topologies.star, &topologies.hierarchy);
    Node* pRoot = tree.Root(20, 20);
    std::vector<Node*> chain{pRoot};
    for (int i = 0; i < nDepth; ++i)
        chain.push_back(tree.Child(chain.back(), 20, 20));

    // For a level with slot height h the parent's centre is 10 above its y, so the child lands at
    // 10 + (h + 10)/2 - h/2 - 10 = 5 above the parent's y, whatever h is. Across, each level adds
    // 20 + 80. Level 2 is thus at (200, 10). The check stops at the first wrong level, as the
    // deeper ones would most likely be wrong too.
    auto expectChainPlaced = [&]() {
        for (int d = 0; d <= nDepth; ++d) {
            if (PositionOf(chain[d]) != (Position{100 * d, 5 * d})) {
                ADD_FAILURE() << "level " << d << " at " << PositionOf(chain[d]);
                return;
            }
        }
    };
    EXPECT_TRUE(pRoot->Arrange(nullptr));
    expectChainPlaced();
    // Moves the last node alone, 1500 levels down. An arrangement that stopped early because the
    // upper levels already stand right would leave it there.
    chain.back()->Translate(0, 1000);
    EXPECT_TRUE(pRoot->Arrange(nullptr));
    expectChainPlaced();
}

TEST(TopologyArrange, DeepChainArrangesDownFromTheRoot)
{
    ExpectDeepChainArranged<Topologies>();
    ExpectDeepChainArranged<StepByStepTopologies>();
}

// ------------------------------------------------------- composite and steps

// A step that logs "<tag><node id>" and the layout it was given.
class RecordingStep : public GlyphTopologyImp {
public:
    RecordingStep(std::vector<std::string>& vLog, char cTag, bool bResult = true)
        : vLog_(vLog), cTag_(cTag), bResult_(bResult)
    {
    }
    // Moves nothing and does not go down to the children, so entries for descendants in the log
    // come from the composite. The result is fixed, which lets a test play a failing step.
    bool Arrange(Node* pGlyph, Layout* pLayout) override
    {
        vLog_.push_back(cTag_ + std::to_string(pGlyph->Id()));
        vLayouts.push_back(pLayout);
        return bResult_;
    }
    std::vector<Layout*> vLayouts;

private:
    std::vector<std::string>& vLog_;
    char cTag_;
    bool bResult_;
};

// A root, its child and its grandchild with ids 1 to 3, which share one composite of three logging
// steps. The log is declared before the steps because they keep a reference to it, and the
// composite before the topology that takes its address.
struct RecordedChain {
    explicit RecordedChain(bool bHorizontalResult = true)
        : horizontal(vLog, 'H', bHorizontalResult), vertical(vLog, 'V'), ignored(vLog, 'X')
    {
        // The order of adding decides the role: the first step runs before the descent and the
        // second after it.
        composite.Add(&horizontal);
        composite.Add(&vertical);
        composite.Add(&ignored);
        pRoot = tree.Make(20, 20, &topology, 0, 0);
        pParent = tree.Child(pRoot, 20, 20);
        pGrandchild = tree.Child(pParent, 20, 20);
        pRoot->SetId(1);
        pParent->SetId(2);
        pGrandchild->SetId(3);
    }

    std::vector<std::string> vLog;
    RecordingStep horizontal;
    RecordingStep vertical;
    RecordingStep ignored;
    CompositeGlyphTopologyImp composite;
    HierarchyGlyphTopology topology{&composite};
    TreeBuilder tree{&topology, &topology};
    Node* pRoot;
    Node* pParent;
    Node* pGrandchild;
};

// Horizontal step, then the subtrees below, then the vertical step; entries
// after the second are never run, and nothing above the start is arranged.
TEST(CompositeTopology, RunsHorizontalThenDescendantsThenVertical)
{
    struct Case {
        const char* pszName;
        int nStart;
        std::vector<std::string> vExpected;
    };
    // From the root, H1 is followed by the complete run of node 2, which is H2, H3, V3, V2, and
    // then by V1. A parent's vertical step thus runs when the subtrees below are finished and
    // their heights are known. No X appears, as the third step is not run.
    const Case cases[] = {
        {"from the root", 1, {"H1", "H2", "H3", "V3", "V2", "V1"}},
        {"from the middle", 2, {"H2", "H3", "V3", "V2"}},
        {"from the leaf", 3, {"H3", "V3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A new chain for each case, so that the log starts empty.
        RecordedChain chain;
        Node* pStart = c.nStart == 1 ? chain.pRoot : c.nStart == 2 ? chain.pParent : chain.pGrandchild;
        TetragonLayout layout(30);
        EXPECT_TRUE(pStart->Arrange(&layout));
        EXPECT_EQ(chain.vLog, c.vExpected);
        // Every nested call gets the same layout.
        for (Layout* pLayout : chain.horizontal.vLayouts)
            EXPECT_EQ(pLayout, &layout);
        for (Layout* pLayout : chain.vertical.vLayouts)
            EXPECT_EQ(pLayout, &layout);
    }
}

TEST(CompositeTopology, FailedStepDoesNotStopTheArrangement)
{
    // The horizontal step returns false at both nodes, yet the descent and the vertical steps
    // still run and the whole arrangement returns true. A caller cannot learn of a failed step
    // from the result.
    RecordedChain chain(false);
    EXPECT_TRUE(chain.pParent->Arrange(nullptr));
    EXPECT_EQ(chain.vLog, (std::vector<std::string>{"H2", "H3", "V3", "V2"}));
}

TEST(CompositeTopology, FewerThanTwoStepsArrangeNothing)
{
    struct Case {
        int nSteps;
        std::vector<std::string> vAsserts;
    };
    // The check for an empty list does not end the call, so with no steps the check for two is
    // reached and reported as well.
    const Case cases[] = {
        {0, {"!vTopologies_.empty()", "2 <= vTopologies_.size()"}},
        {1, {"2 <= vTopologies_.size()"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSteps);
        XFlowGlyphTopologyImp xFlow(80);
        CompositeGlyphTopologyImp composite;
        for (int i = 0; i < c.nSteps; ++i)
            composite.Add(&xFlow);
        HierarchyGlyphTopology topology(&composite);
        TreeBuilder tree(&topology, &topology);
        Node* pNode = tree.Make(20, 20, &topology, 0, 0);
        Node* pChild = tree.Child(pNode, 20, 20);
        // Made after the tree, so that the list holds just what Arrange reports.
        AssertRecorder asserts;
        EXPECT_FALSE(pNode->Arrange(nullptr));
        EXPECT_EQ(asserts.Expressions(), c.vAsserts);
        // The single horizontal step must not run either: it would have moved the child to x = 20
        // + 80 = 100.
        EXPECT_EQ(PositionOf(pChild), (Position{0, 0}));
    }
}

TEST(CompositeTopology, AddAndReplaceReportMissingSteps)
{
    // The steps are locals declared before the composite, so they outlive it. It stores their
    // addresses and must not delete them.
    XFlowGlyphTopologyImp xFlow(80);
    YFlowGlyphTopologyImp yFlow(80, 10);
    ReverseYFlowGlyphTopologyImp reverse(80, 10);
    CompositeGlyphTopologyImp composite;
    AssertRecorder asserts;

    EXPECT_FALSE(composite.Add(nullptr));
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pTopology"});
    EXPECT_TRUE(composite.Add(&xFlow));
    EXPECT_TRUE(composite.Add(&yFlow));
    // Only the composite stores steps.
    EXPECT_FALSE(xFlow.Add(&yFlow));

    asserts.Clear();
    // Both arguments are checked before the call gives up, so two missing steps give two reports.
    EXPECT_FALSE(composite.Replace(nullptr, nullptr));
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pOldTopology", "pNewTopology"}));

    asserts.Clear();
    // A step that is not in the list is an ordinary failure: the call returns false, leaves the
    // list alone and reports nothing, as the last check shows. A successful replacement keeps the
    // position, and with it the step's role.
    EXPECT_FALSE(composite.Replace(&reverse, &xFlow));
    EXPECT_EQ(composite.Steps(), (std::vector<GlyphTopologyImp*>{&xFlow, &yFlow}));
    EXPECT_TRUE(composite.Replace(&yFlow, &reverse));
    EXPECT_EQ(composite.Steps(), (std::vector<GlyphTopologyImp*>{&xFlow, &reverse}));
    EXPECT_TRUE(asserts.Empty());
}

TEST(CompositeTopology, ReplaceOverwritesOnlyTheFirstMatch)
{
    XFlowGlyphTopologyImp xFlow(80);
    YFlowGlyphTopologyImp yFlow(80, 10);
    CompositeGlyphTopologyImp composite;
    composite.Add(&xFlow);
    composite.Add(&xFlow);
    // The same step may be added twice. One call changes the first entry and leaves the second.
    EXPECT_TRUE(composite.Replace(&xFlow, &yFlow));
    EXPECT_EQ(composite.Steps(), (std::vector<GlyphTopologyImp*>{&yFlow, &xFlow}));
}

TEST(TopologySteps, NullGlyphIsReportedByEveryStep)
{
    Topologies topologies;
    GlyphTopologyImp* steps[] = {&topologies.xFlow, &topologies.yCross, &topologies.yFlow, &topologies.reverseYFlow,
                                 &topologies.starComposite};
    for (GlyphTopologyImp* pStep : steps) {
        // A new recorder for each step, so that each one must report exactly once by itself.
        AssertRecorder asserts;
        EXPECT_FALSE(pStep->Arrange(nullptr, nullptr));
        EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pGlyph"});
    }
    AssertRecorder asserts;
    EXPECT_FALSE(topologies.star.Arrange(nullptr, nullptr));
    EXPECT_FALSE(topologies.hierarchy.Arrange(nullptr, nullptr));
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pGlyph", "pGlyph"}));
}

TEST(TopologySteps, TopologyWithoutCompositeReportsIt)
{
    StarGlyphTopology star(nullptr);
    HierarchyGlyphTopology hierarchy(nullptr);
    Node node;
    AssertRecorder asserts;
    // The glyph is present here, so the report is about the missing composite alone, and the call
    // returns false without using it.
    EXPECT_FALSE(star.Arrange(&node, nullptr));
    EXPECT_FALSE(hierarchy.Arrange(&node, nullptr));
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pTopologyImp_", "pTopologyImp_"}));
    EXPECT_EQ(asserts.Entries().front().file, "Topology.cpp");
}

TEST(TopologySteps, VerticalStepReportsMissingChildAndKeepsWhatItPlaced)
{
    Topologies topologies;
    TreeBuilder tree(&topologies.star, &topologies.hierarchy);
    Node* pParent = tree.Make(40, 20, &topologies.hierarchy, 0, 0);
    Node* pChild = tree.Make(20, 20, &topologies.hierarchy, 200, 0);
    // The last argument, 60, is two slots of 20 with a gap of 10 each, and half of it lifts the
    // cursor above the parent's centre. The empty slot comes second on purpose: the first child
    // has been placed by then, and the failure does not put it back.
    std::vector<ChildSlot> vSlots{{200, 0, 20, 20, pChild}, {200, 0, 20, 20, nullptr}};
    AssertRecorder asserts;
    EXPECT_FALSE(topologies.yFlow.PlaceChildren(pParent, vSlots, 0, 0, 40, 60));
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pChildGlyph"});
    // Cursor 10 + 30; the leaf's top edge is at the cursor.
    EXPECT_EQ(PositionOf(pChild), (Position{200, 20}));
}

TEST(TopologySteps, IsRightOfParentComparesTheXOfChildAndParent)
{
    struct Case {
        int nParentX, nChildX;
        bool bRight;
    };
    // An equal x counts as right, so a child that stands exactly at its parent's x is treated as a
    // right one.
    const Case cases[] = {{0, 10, true}, {0, 0, true}, {0, -10, false}};
    Topologies topologies;
    for (const Case& c : cases) {
        TreeBuilder tree(&topologies.star, &topologies.hierarchy);
        Node* pParent = tree.Make(20, 20, &topologies.hierarchy, c.nParentX, 0);
        Node* pChild = tree.Child(pParent, 20, 20);
        pChild->SetX(c.nChildX);
        EXPECT_EQ(topologies.xFlow.IsRightOfParent(pChild), c.bRight) << c.nChildX;
        // A node without a parent counts as right, without needing a comparison.
        EXPECT_TRUE(topologies.xFlow.IsRightOfParent(pParent));
    }
    AssertRecorder asserts;
    // A missing glyph is reported, but the answer is still true, the same as for a node without a
    // parent.
    EXPECT_TRUE(topologies.xFlow.IsRightOfParent(nullptr));
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pGlyph"});
}

// ------------------------------------------------------- connector geometry

TEST(ConnectorGeometry, StartsAtTheCentreOrTheFacingSideAndEndsAtTheChildsFacingSide)
{
    struct Case {
        const char* pszName;
        bool bStar;
        Box parent, child;
        Box box;
        Position start, end;
    };
    // The box starts at the centre height of whichever node has the lower bottom edge, and its
    // height is the other centre minus that one. For the left child below, the child's bottom edge
    // is at -30, so the box starts at -30 + 15 = -15 and is 20 + 15 = 35 high. Its right edge,
    // -140 + 60 = -80, gives the x. In the last case the parent's bottom edge at 0 is the lower
    // one, so the height is 20 - 50 = -30.
    const Case cases[] = {
        {"star, right child", true, {0, 0, 100, 40}, {180, 10, 50, 20}, {50, 20, 130, 0}, {50, 20}, {180, 20}},
        {"hierarchy, right child", false, {0, 0, 100, 40}, {180, 10, 50, 20}, {100, 20, 80, 0}, {100, 20}, {180, 20}},
        {"hierarchy, left child below",
         false,
         {0, 0, 100, 40},
         {-140, -30, 60, 30},
         {-80, -15, 80, 35},
         {0, 20},
         {-80, -15}},
        {"star, left child below",
         true,
         {0, 0, 100, 40},
         {-140, -30, 60, 30},
         {-80, -15, 130, 35},
         {50, 20},
         {-80, -15}},
        {"star, odd sizes truncate", true, {0, 0, 101, 41}, {181, 31, 51, 21}, {50, 20, 131, 21}, {50, 20}, {181, 41}},
        // The lower edges decide: the tall parent's centre lies above the
        // child's, so the height comes out negative.
        {"tall parent, short child",
         false,
         {0, 0, 100, 100},
         {180, 10, 50, 20},
         {100, 50, 80, -30},
         {100, 50},
         {180, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Topologies topologies;
        TreeBuilder tree(&topologies.star, &topologies.hierarchy);
        // The two nodes are not linked and have no topology of their own, so the result depends on
        // their boxes and on the topology that is asked.
        Node* pParent = tree.Make(c.parent.nWidth, c.parent.nHeight, nullptr, c.parent.nX, c.parent.nY);
        Node* pChild = tree.Make(c.child.nWidth, c.child.nHeight, nullptr, c.child.nX, c.child.nY);
        GlyphTopology& topology =
            c.bStar ? static_cast<GlyphTopology&>(topologies.star) : static_cast<GlyphTopology&>(topologies.hierarchy);
        Box box{};
        Position start{}, end{};
        EXPECT_TRUE(topology.ConnectorGeometry(pParent, pChild, box.nX, box.nY, box.nWidth, box.nHeight, start.nX,
                                               start.nY, end.nX, end.nY));
        EXPECT_EQ(box, c.box);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

TEST(ConnectorGeometry, MissingEndsAreReported)
{
    Topologies topologies;
    Node node;
    // Room for the eight results: four for the box and two for each end point.
    int n[8] = {};
    AssertRecorder asserts;
    // The missing parent is tried on one topology and the missing child on the other; each call
    // must name the end that is missing and return false.
    EXPECT_FALSE(topologies.star.ConnectorGeometry(nullptr, &node, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]));
    EXPECT_FALSE(
        topologies.hierarchy.ConnectorGeometry(&node, nullptr, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]));
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pParent", "pChild"}));
}

} // namespace
} // namespace Quenmar::Savric
