/*
 * Turns an arrow direction into the node to go to, using drawn positions rather than tree order.
 * Next sends Up and Down to Vertical and the other two directions either to Outwards or to the
 * parent, depending on the side SideOf finds. Vertical and SiblingOnScreen ask the parent's column
 * for a neighbour first and measure box centres only when that gives no answer. Nothing is cached,
 * so each call reads the current bounds and fold states.
 */
#include "model/ScreenNavigation.h"

#include <cstdlib>
#include <limits>
#include <vector>

namespace Quenmar::Savric {

namespace {

struct Centre {
    int x = 0;
    int y = 0;
};

// Halves are cut to whole units: a box at x 10 with width 25 has its centre at 10 + 12 = 22.
Centre CentreOf(Node* pNode)
{
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
    return {nX + nWidth / 2, nY + nHeight / 2};
}

// Among the candidates strictly above (or below) the centre, the nearest in
// height; of equally near ones the nearest across.
Node* NearestVertically(const Node::NodeList& vCandidates, Node* pFrom, bool bUp)
{
    const Centre from = CentreOf(pFrom);
    Node* pBest = nullptr;
    long long nBestDy = std::numeric_limits<long long>::max();
    long long nBestDx = std::numeric_limits<long long>::max();
    for (Node* pCandidate : vCandidates) {
        if (pCandidate == pFrom)
            continue;
        const Centre c = CentreOf(pCandidate);
        // Map y grows upwards, so a positive distance lies in the wanted direction. From y 100
        // going up, a node at 140 gives 40 and one at 60 gives -40, which is dropped with those at
        // equal height.
        const long long nDy = bUp ? c.y - from.y : from.y - c.y;
        if (nDy <= 0)
            continue;
        const long long nDx = std::llabs(static_cast<long long>(c.x) - from.x);
        if (nDy < nBestDy || (nDy == nBestDy && nDx < nBestDx)) {
            pBest = pCandidate;
            nBestDy = nDy;
            nBestDx = nDx;
        }
    }
    return pBest;
}

// The shown nodes nLevels below pNode.
void CollectShownAtDepth(Node* pNode, int nLevels, Node::NodeList& vNodes)
{
    // Tested before the fold, so a folded node on the wanted level is itself collected while nodes
    // below it are not.
    if (nLevels == 0) {
        vNodes.push_back(pNode);
        return;
    }
    if (pNode->IsFolded())
        return;
    for (Node* pChild : pNode->Children())
        CollectShownAtDepth(pChild, nLevels - 1, vNodes);
}

} // namespace

ScreenSide ScreenNavigation::SideOf(Node* pNode) const
{
    if (!pNode || !pRoot_ || pNode == pRoot_)
        return ScreenSide::Centre;
    // A branch is on the side its top node is drawn on.
    Node* pTop = pNode;
    // Stops at the root's child, or at the topmost ancestor when the chain never meets the root.
    while (pTop->Parent() && pTop->Parent() != pRoot_)
        pTop = pTop->Parent();
    // A branch centred exactly on the root's x counts as Right.
    return CentreOf(pTop).x < CentreOf(pRoot_).x ? ScreenSide::Left : ScreenSide::Right;
}

bool ScreenNavigation::IsOutwards(ScreenSide side, ScreenDirection direction)
{
    return (side == ScreenSide::Right && direction == ScreenDirection::Right) ||
           (side == ScreenSide::Left && direction == ScreenDirection::Left);
}

Node* ScreenNavigation::Next(Node* pFrom, ScreenDirection direction) const
{
    if (!pFrom || !pRoot_)
        return nullptr;
    if (direction == ScreenDirection::Up || direction == ScreenDirection::Down)
        return Vertical(pFrom, direction == ScreenDirection::Up);
    const ScreenSide side = SideOf(pFrom);
    // The root has no inward direction, so Left and Right both lead outwards from it.
    if (side == ScreenSide::Centre || IsOutwards(side, direction))
        return Outwards(pFrom, direction);
    return pFrom->Parent();
}

Node* ScreenNavigation::Outwards(Node* pFrom, ScreenDirection direction) const
{
    if (pFrom != pRoot_)
        return pFrom->FirstChild();
    if (pFrom->IsFolded())
        return pFrom->FirstChild();
    const ScreenSide wanted = direction == ScreenDirection::Left ? ScreenSide::Left : ScreenSide::Right;
    const int nRootY = CentreOf(pRoot_).y;
    // Centres follow each other like the boxes of a column: the nearest is
    // among the few boxes nearest the root's row.
    Node::NodeList vNear;
    // When the column gives no answer, all the root's children are searched instead. Either list
    // is still filtered by side below.
    const bool bNear = pRoot_->ColumnNearRow(wanted == ScreenSide::Right, nRootY, vNear);
    Node* pBest = nullptr;
    long long nBest = std::numeric_limits<long long>::max();
    for (Node* pChild : bNear ? vNear : pRoot_->Children()) {
        if (SideOf(pChild) != wanted)
            continue;
        const long long nDy = std::llabs(static_cast<long long>(CentreOf(pChild).y) - nRootY);
        // Strictly less, so the first of two equally near children wins. With the root at 100,
        // children at 130 and 80 give 30 and 20, and the one at 80 is taken.
        if (nDy < nBest) {
            pBest = pChild;
            nBest = nDy;
        }
    }
    return pBest;
}

Node* ScreenNavigation::Vertical(Node* pFrom, bool bUp) const
{
    if (pFrom == pRoot_)
        return nullptr;
    // Subtrees in a column follow each other: the sibling stacked next is
    // nearer than any node of another branch.
    Node* pNeighbour = nullptr;
    // A column that answers without a neighbour ends here, so the search goes on to the cousins
    // below.
    if (pFrom->Parent() && pFrom->Parent()->ColumnNeighbour(pFrom, bUp, pNeighbour) && pNeighbour)
        return pNeighbour;
    int nDepth = 0;
    // Counts the steps up to the root: 1 for its child, 2 for a grandchild. CollectShownAtDepth
    // goes down as many.
    for (Node* p = pFrom; p != pRoot_ && p; p = p->Parent())
        ++nDepth;
    Node::NodeList vLevel;
    CollectShownAtDepth(pRoot_, nDepth, vLevel);
    const ScreenSide side = SideOf(pFrom);
    Node::NodeList vSameSide;
    vSameSide.reserve(vLevel.size());
    for (Node* pNode : vLevel)
        if (SideOf(pNode) == side)
            vSameSide.push_back(pNode);
    return NearestVertically(vSameSide, pFrom, bUp);
}

Node* ScreenNavigation::SiblingOnScreen(Node* pNode, ScreenDirection direction) const
{
    if (!pNode || !pNode->Parent())
        return nullptr;
    const bool bUp = direction == ScreenDirection::Up;
    Node* pNeighbour = nullptr;
    // Unlike in Vertical, a null neighbour is final here: the search must not leave the siblings.
    if (pNode->Parent()->ColumnNeighbour(pNode, bUp, pNeighbour))
        return pNeighbour;
    const ScreenSide side = SideOf(pNode);
    Node::NodeList vSiblings;
    for (Node* pSibling : pNode->Parent()->Children())
        if (SideOf(pSibling) == side)
            vSiblings.push_back(pSibling);
    return NearestVertically(vSiblings, pNode, bUp);
}

} // namespace Quenmar::Savric
