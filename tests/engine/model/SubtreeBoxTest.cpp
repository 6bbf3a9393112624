// The kept subtree boxes: after any change of positions, sizes or children
// the box a node answers is the union of its subtree's node boxes, as a walk
// over the subtree finds it.
#include "engine/model/DocumentTestSupport.h"

#include "model/TreeWalk.h"

#include <array>
#include <functional>

namespace Quenmar::Savric {
namespace {

using Box = std::array<int, 4>; // x, y, width, height

Box Kept(Node* pNode)
{
    Box box{};
    pNode->SubtreeBounds(box[0], box[1], box[2], box[3]);
    return box;
}

Box Walked(Node* pTop)
{
    int nLeft = 0, nBottom = 0, nRight = 0, nTop = 0;
    bool bFirst = true;
    WalkTree(pTop, [&](Node* pNode, int) {
        int x = 0, y = 0, w = 0, h = 0;
        pNode->GetBounds(x, y, w, h);
        nLeft = bFirst ? x : std::min(nLeft, x);
        nBottom = bFirst ? y : std::min(nBottom, y);
        nRight = bFirst ? x + w : std::max(nRight, x + w);
        nTop = bFirst ? y + h : std::max(nTop, y + h);
        bFirst = false;
        return WalkStep::Descend;
    });
    return {nLeft, nBottom, nRight - nLeft, nTop - nBottom};
}

// Every node's kept box against the walk, as text naming the nodes that differ.
std::string Mismatches(Node* pRoot)
{
    std::string strFaults;
    WalkTree(pRoot, [&](Node* pNode, int) {
        if (Kept(pNode) != Walked(pNode))
            strFaults += "node " + std::to_string(pNode->Id()) + "; ";
        return WalkStep::Descend;
    });
    return strFaults;
}

class SubtreeBox : public Support::DocumentTest {
protected:
    SubtreeBox()
    {
        pA = Child(pRoot, "branch A");
        pA1 = Child(pA, "leaf");
        pA11 = Child(pA1, "deep leaf");
        pB = Child(pRoot, "branch B");
        pB1 = Child(pB, "other leaf");
        doc.UpdateLayout();
        Kept(pRoot); // every box kept before the change
    }

    Node* pA = nullptr;
    Node* pA1 = nullptr;
    Node* pA11 = nullptr;
    Node* pB = nullptr;
    Node* pB1 = nullptr;
};

// Changes made directly, without a new arrangement: each must reach the kept
// boxes of every ancestor.
TEST_F(SubtreeBox, FollowsEveryKindOfChangeUpToTheRoot)
{
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a deep node moves", [&] { pA11->SetPosition(pA11->X() + 5000, pA11->Y() - 3000); }},
        {"a deep node moves along x only", [&] { pA11->SetX(-7000); }},
        {"a branch moves rigidly", [&] { pA->Translate(-4000, 2500); }},
        {"the whole map moves", [&] { pRoot->Translate(123, -456); }},
        {"a text grows", [&] { doc.ReplaceText(pB1, u"a much longer text than the one it had before"); }},
        {"a text shrinks", [&] { doc.ReplaceText(pA11, u"x"); }},
        {"a far leaf is unlinked", [&] { pA1->RemoveChild(pA11); }},
        {"a far leaf is linked elsewhere", [&] { pB1->AddChild(pA11); }},
        {"a branch is inserted first",
         [&] {
             pB1->RemoveChild(pA11);
             pRoot->InsertChild(pA11, nullptr);
         }},
        {"the arrangement runs again", [&] { doc.UpdateLayout(); }},
    };
    for (const auto& [pszChange, change] : changes) {
        change();
        EXPECT_EQ(Mismatches(pRoot), "") << pszChange;
    }
}

// A folded node's box is its own, widened to its folder button, which stands
// out on its outer side; what it hides counts nowhere, wherever it is.
TEST_F(SubtreeBox, OfAFoldedNodeIsItsOwnBoxWithItsFolderButton)
{
    for (Node* pFolded : {pA, pB}) {
        pRoot->Children().back()->SetSide(BranchSide::Left);
        doc.UpdateLayout();
        SCOPED_TRACE(pFolded == pA ? "right side" : "left side");
        pFolded->SetFolded(true);
        pFolded->FirstChild()->Translate(-9000, 9000);
        ASSERT_EQ(pFolded->Decorators().size(), 1u);
        int nX = 0, nY = 0, nW = 0, nH = 0;
        pFolded->GetBounds(nX, nY, nW, nH);
        int nFx = 0, nFy = 0, nFw = 0, nFh = 0;
        ASSERT_TRUE(pFolded->Decorators()[0]->GetBounds(nFx, nFy, nFw, nFh, nullptr));
        ASSERT_TRUE(nFx + nFw < nX || nFx > nX + nW) << "the button stands beside the node";
        const int nLeft = std::min(nX, nFx);
        const int nRight = std::max(nX + nW, nFx + nFw);
        EXPECT_EQ(Kept(pFolded), (Box{nLeft, nY, nRight - nLeft, nH}));
        EXPECT_LT(Kept(pRoot)[1] + Kept(pRoot)[3], 9000);

        pFolded->SetFolded(false);
        EXPECT_EQ(Mismatches(pRoot), "");
        pFolded->FirstChild()->Translate(9000, -9000);
    }
}

TEST_F(SubtreeBox, OfAMovedNodeMovesWithItsWholeSubtree)
{
    const Box before = Kept(pA);
    pA->SetPosition(pA->X() - 10000, pA->Y() + 20);
    const Box after = Kept(pA);
    EXPECT_EQ(after, (Box{before[0] - 10000, before[1] + 20, before[2], before[3]}));
    EXPECT_EQ(Mismatches(pRoot), "");
}

} // namespace
} // namespace Quenmar::Savric
