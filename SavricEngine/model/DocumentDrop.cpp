// Where a dragged node may go and where a drop puts it.
#include "model/Document.h"

#include "base/Assert.h"
#include "base/Limits.h"
#include "model/TreeWalk.h"

namespace Quenmar::Savric {

bool Document::CanMove(Node* pSource, Node* pTarget, Node* pPrevious)
{
    if (!SAVRIC_CHECK(pSource) || !SAVRIC_CHECK(pTarget))
        return false;
    if (pSource == pTarget || pSource == pPrevious)
        return false;
    // The move would change nothing.
    if (pSource->PreviousSibling() == pPrevious && pPrevious && pSource->Parent() == pPrevious->Parent())
        return false;
    if (IsRoot(pSource))
        return false;
    // It would cut the subtree off the map.
    if (pTarget->IsAncestor(pSource))
        return false;
    // A null pPrevious asks for the first place under the target, which the source may already
    // hold.
    if (!pPrevious && pTarget->FirstChild() == pSource)
        return false;
    // The subtree's deepest node must stay within the depth every reader takes.
    const int nRoom = kMaxNodeDepth - 1 - (pTarget->Level() + 1);
    bool bFits = nRoom >= 0;
    if (bFits)
        WalkTree(pSource, [&](Node*, int nLevel) {
            // Stopping at the first node that is too deep keeps a later, shallower one from
            // turning the result true again.
            bFits = nLevel <= nRoom;
            return bFits ? WalkStep::Descend : WalkStep::Stop;
        });
    return bFits;
}

bool Document::CanHaveChild(const Node* pNode)
{
    // The same limit as nRoom >= 0 in CanMove; ImportText relies on it before it casts its room to
    // an unsigned number.
    return pNode && pNode->Level() + 1 < kMaxNodeDepth;
}

Node* Document::FindDropTarget(int nX, int nY, Node* pSelectedNode, Node** pPreviousNode, bool bReverse)
{
    Node* pUnwanted = nullptr;
    if (!pPreviousNode)
        pPreviousNode = &pUnwanted;
    *pPreviousNode = nullptr;
    if (!SAVRIC_CHECK(pSelectedNode))
        return nullptr;
    int nNodeX = 0, nNodeY = 0, nWidth = 0, nHeight = 0;
    pSelectedNode->GetBounds(nNodeX, nNodeY, nWidth, nHeight);
    if (nX < nNodeX || nX > nNodeX + nWidth || nY < nNodeY || nY > nNodeY + nHeight)
        return nullptr;

    Node* pParent = pSelectedNode->Parent();
    const bool bRight = pParent && nNodeX > pParent->X();
    const int nMiddleX = nNodeX + nWidth / 2;
    const int nMiddleY = nNodeY + nHeight / 2;
    // The outer half is the one facing away from the parent. A drop there makes a child, one on
    // the inner half a sibling; the exact middle counts as inner.
    const bool bOuter = bRight ? nX > nMiddleX : nX < nMiddleX;
    // y grows upwards on the map, so smaller values are lower on screen.
    const bool bLowerHalf = nY < nMiddleY;

    Node* pTarget = nullptr;
    Node* pPrevious = nullptr;
    if (IsRoot(pSelectedNode)) {
        pTarget = pSelectedNode;
        pPrevious = pSelectedNode->LastChild();
    } else if (!bOuter && !bLowerHalf) {
        pTarget = pParent;
        // Without bReverse the upper half means after the selected node and the lower half before
        // it; bReverse swaps the two.
        pPrevious = bReverse ? pSelectedNode->PreviousSibling() : pSelectedNode;
    } else if (!bOuter) {
        pTarget = pParent;
        pPrevious = bReverse ? pSelectedNode : pSelectedNode->PreviousSibling();
    } else {
        pTarget = pSelectedNode;
        pPrevious = pSelectedNode->LastChild();
    }
    *pPreviousNode = pPrevious;
    (void)SAVRIC_CHECK(pTarget != *pPreviousNode);
    return pTarget;
}

BranchSide Document::DropSide(Node* pTarget, int nX) const
{
    if (!SAVRIC_CHECK(pTarget) || !IsRoot(pTarget))
        return BranchSide::Unset;
    int nRootX = 0, nRootY = 0, nRootW = 0, nRootH = 0;
    pTarget->GetBounds(nRootX, nRootY, nRootW, nRootH);
    // Doubling both sides keeps the half unit of an odd width: with nRootX 10 and nRootW 5, nX 12
    // gives 24 < 25, left, and 13 gives 26, right.
    return 2 * nX < 2 * nRootX + nRootW ? BranchSide::Left : BranchSide::Right;
}

} // namespace Quenmar::Savric
