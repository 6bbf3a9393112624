#include "model/ScreenNavigation.h"

#include "engine/model/DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

namespace Quenmar::Savric {
namespace {

int CentreY(Node* pNode)
{
    int nX = 0, nY = 0, nW = 0, nH = 0;
    pNode->GetBounds(nX, nY, nW, nH);
    return nY + nH / 2;
}

int CentreX(Node* pNode)
{
    int nX = 0, nY = 0, nW = 0, nH = 0;
    pNode->GetBounds(nX, nY, nW, nH);
    return nX + nW / 2;
}

// A root with 400 children on both sides, some with children of their own
// (a few texts on two rows, so that heights differ).
class WideNavigation : public Support::DocumentTest {
protected:
    WideNavigation()
    {
        for (int i = 0; i < 400; ++i) {
            Node* pChild = Child(pRoot, i % 9 == 0 ? "two\nrows" : "child " + std::to_string(i));
            if (i % 50 == 7)
                for (int k = 0; k < 4; ++k)
                    Child(pChild, "leaf " + std::to_string(k));
        }
        doc.SetActiveNode(pRoot);
        doc.UpdateLayout();
    }

    // Among the nodes, the nearest strictly above (below) pFrom's centre on
    // its side; of equally near ones the nearest across.
    Node* Nearest(const std::vector<Node*>& vNodes, Node* pFrom, bool bUp)
    {
        const bool bRight = CentreX(pFrom) > CentreX(pRoot);
        Node* pBest = nullptr;
        long long nBestDy = std::numeric_limits<long long>::max(), nBestDx = nBestDy;
        for (Node* pNode : vNodes) {
            const long long nDy = bUp ? CentreY(pNode) - CentreY(pFrom) : CentreY(pFrom) - CentreY(pNode);
            const long long nDx = std::llabs(CentreX(pNode) - CentreX(pFrom));
            if (pNode == pFrom || nDy <= 0 || (CentreX(pNode) > CentreX(pRoot)) != bRight)
                continue;
            if (nDy < nBestDy || (nDy == nBestDy && nDx < nBestDx)) {
                pBest = pNode;
                nBestDy = nDy;
                nBestDx = nDx;
            }
        }
        return pBest;
    }
};

// Up and Down between siblings, and across to a cousin at a branch's end,
// go where the nearest node is drawn, as a look over every node finds it.
TEST_F(WideNavigation, UpAndDownGoToTheNearestNodeDrawnThatWay)
{
    const ScreenNavigation navigation(pRoot);
    std::vector<Node*> vGrandchildren;
    for (Node* pChild : pRoot->Children())
        vGrandchildren.insert(vGrandchildren.end(), pChild->Children().begin(), pChild->Children().end());
    for (bool bUp : {true, false}) {
        const ScreenDirection direction = bUp ? ScreenDirection::Up : ScreenDirection::Down;
        for (Node* pChild : pRoot->Children()) {
            ASSERT_EQ(navigation.Next(pChild, direction), Nearest(pRoot->Children(), pChild, bUp))
                << Support::TextOf(pChild) << (bUp ? " up" : " down");
            ASSERT_EQ(navigation.SiblingOnScreen(pChild, direction), Nearest(pRoot->Children(), pChild, bUp));
        }
        for (Node* pGrandchild : vGrandchildren)
            ASSERT_EQ(navigation.Next(pGrandchild, direction), Nearest(vGrandchildren, pGrandchild, bUp));
    }
}

// From the root, Left and Right go to the child on that side nearest the
// root's height, also when a tall branch shifts one column off centre.
TEST_F(WideNavigation, OutwardsFromTheRootGoesToTheNearestChildThatSide)
{
    const ScreenNavigation navigation(pRoot);
    auto check = [&](const char* pszCase) {
        for (ScreenDirection direction : {ScreenDirection::Left, ScreenDirection::Right}) {
            const bool bRight = direction == ScreenDirection::Right;
            Node* pBest = nullptr;
            long long nBest = std::numeric_limits<long long>::max();
            for (Node* pChild : pRoot->Children()) {
                const long long nDy = std::llabs(CentreY(pChild) - CentreY(pRoot));
                if ((CentreX(pChild) > CentreX(pRoot)) == bRight && nDy < nBest) {
                    pBest = pChild;
                    nBest = nDy;
                }
            }
            ASSERT_TRUE(pBest);
            EXPECT_EQ(navigation.Next(pRoot, direction), pBest) << pszCase << (bRight ? " right" : " left");
        }
    };
    check("centred");
    for (int k = 0; k < 30; ++k)
        Child(pRoot->Children()[10], "more " + std::to_string(k));
    doc.UpdateLayout();
    check("off centre");
}

} // namespace
} // namespace Quenmar::Savric
