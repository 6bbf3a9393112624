#include "layout/ChangeArrangement.h"

#include "layout/SubtreeArrangement.h"
#include "model/Node.h"

#include <queue>
#include <utility>

namespace Quenmar::Savric {

namespace {

// Deepest first, so that every subtree is complete before the arrangement
// of a node above it reads it.
using DeepestFirst = std::priority_queue<std::pair<int, Node*>>;

// A marked node under a marked parent that shows it is left out: the
// parent's arrangement enters every marked child, and so the nodes of a
// pasted or read subtree are arranged in one pass from its top rather than
// each on its own.
void Take(std::vector<Node*>& vMarked, DeepestFirst& queue)
{
    for (Node* pNode : vMarked) {
        if (!pNode->NeedsArrangement())
            continue;
        const Node* pParent = pNode->Parent();
        if (pParent && pParent->NeedsArrangement() && pParent->ShowsChildren())
            continue;
        queue.emplace(pNode->Level(), pNode);
    }
    vMarked.clear();
}

// After pNode's children were placed again: marks the arrangement above
// that reads what changed.
void MarkWhatReads(Node* pNode, bool bResized)
{
    Node* pParent = pNode->Parent();
    if (!pParent)
        return;
    // The parent places the node by its size; its own arrangement then goes
    // on up. A leaf that kept its height only moves across.
    if (bResized) {
        if (!PlaceResizedLeaf(pNode))
            pParent->MarkForArrangement();
        return;
    }
    Node* pRead = pNode->ExtentReadAt();
    if (!pRead)
        return;
    int nX = 0, nY = 0, nW = 0, nH = 0;
    pRead->SubtreeBounds(nX, nY, nW, nH);
    const int nBottom = nY - pRead->Y();
    if (!pRead->HasReadExtent(nBottom, nBottom + nH))
        pRead->Parent()->MarkForArrangement();
}

} // namespace

bool ArrangeChanges(std::vector<Node*>& vMarked)
{
    DeepestFirst queue;
    Take(vMarked, queue);
    while (!queue.empty()) {
        Node* pNode = queue.top().second;
        queue.pop();
        if (!pNode->NeedsArrangement())
            continue;
        // A copy (an undo snapshot) holds the original's children without
        // being their parent: only the original places them.
        if (pNode->HasChildren() && pNode->FirstChild()->Parent() != pNode) {
            pNode->SetArranged(pNode->ArrangedOuterRight(), pNode->ArrangedSteps());
            continue;
        }
        const bool bResized = pNode->IsResized();
        if (!ArrangeMarkedNode(pNode)) {
            // Still marked, and listed again for whatever arranges them.
            for (; !queue.empty(); queue.pop())
                vMarked.push_back(queue.top().second);
            vMarked.push_back(pNode);
            return false;
        }
        MarkWhatReads(pNode, bResized);
        Take(vMarked, queue);
    }
    return true;
}

} // namespace Quenmar::Savric
