// The Model's selection and keyboard navigation between nodes.
#include "view/Model.h"

#include "base/Assert.h"
#include "model/Document.h"

#include <algorithm>

using namespace Quenmar::Savric;

// Changes which nodes are selected and which one is active. Moves to a sibling, parent or child
// look up a neighbour of the active node and activate it, while ToggleSelected and ExtendSelection
// build a new list for SetSelectedNodes. The order of that list matters: its last node becomes the
// active one and is the anchor from which ExtendSelection next starts.
void Model::SetActiveNode(Node* pNode)
{
    Activate(pNode);
}

void Model::SetSelectedNodes(const NodeList& vNodes)
{
    if (!SAVRIC_CHECK(pDocument_))
        return;
    // A copy, since the list may be the document's own selection.
    const NodeList vCopy = vNodes;
    pDocument_->SetSelectedNodes(vCopy);
    if (vCopy.empty()) {
        Deselect();
        return;
    }
    Node* pLast = vCopy.back();
    Activate(pLast);
    // Set after Activate, so that the last node ends up marked whatever that call did to the
    // flags.
    pLast->SetSelected(true);
    pLast->SetActive(true);
}

// Only a single hit is made active here. With several, the caller gets them in vNodes and no node
// is activated; with none, the selection stays empty and the result is false.
bool Model::SelectInRect(int nX1, int nY1, int nX2, int nY2, NodeList& vNodes)
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    Deselect();
    pDocument_->SelectInRect(nX1, nY1, nX2, nY2, vNodes);
    if (vNodes.empty()) {
        Deselect();
        return false;
    }
    if (vNodes.size() == 1) {
        Node* pNode = vNodes.front();
        pNode->SetSelected(true);
        pNode->SetActive(true);
        Activate(pNode);
    }
    return true;
}

// Having no sibling on that side still returns true and moves nothing; false means there is no
// active node or it is the root.
bool Model::SelectSibling(Node* (Node::*pSibling)() const)
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()) || !pActive->Parent())
        return false;
    if (Node* pNode = (pActive->*pSibling)())
        Activate(pNode);
    return true;
}

bool Model::SelectPreviousSibling()
{
    return SelectSibling(&Node::PreviousSibling);
}

bool Model::SelectNextSibling()
{
    return SelectSibling(&Node::NextSibling);
}

bool Model::SelectParent()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()))
        return false;
    Node* pParent = pActive->Parent();
    if (pParent) {
        pParent->SetSelected(true);
        pParent->SetActive(true);
    }
    Activate(pParent);
    return pParent != nullptr;
}

bool Model::SelectFirstChild()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()))
        return false;
    if (Node* pChild = pActive->FirstChild())
        Activate(pChild);
    return true;
}

bool Model::ToggleFolding()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()))
        return false;
    // The active node decides: one value, the opposite of its own fold, is passed on.
    return Commit(pDocument_->FoldSelected(!pActive->IsFolded()));
}

void Model::ToggleSelected(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    // Works on a copy, which may end up empty when the only selected node is toggled;
    // SetSelectedNodes then deselects.
    NodeList vNodes = SelectedNodes();
    const auto it = std::find(vNodes.begin(), vNodes.end(), pNode);
    if (it != vNodes.end())
        vNodes.erase(it);
    else
        vNodes.push_back(pNode);
    SetSelectedNodes(vNodes);
}

void Model::ExtendSelection(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    NodeList vNodes = SelectedNodes();
    Node* pAnchor = ActiveNode();
    NodeList vRange;
    // A range needs two different children of one parent; otherwise pNode alone is added.
    if (pAnchor && pAnchor != pNode && pAnchor->Parent() && pAnchor->Parent() == pNode->Parent()) {
        const NodeList& vSiblings = pNode->Parent()->Children();
        const auto nFrom = std::find(vSiblings.begin(), vSiblings.end(), pAnchor) - vSiblings.begin();
        const auto nTo = std::find(vSiblings.begin(), vSiblings.end(), pNode) - vSiblings.begin();
        const auto nStep = nFrom < nTo ? 1 : -1;
        // Starts beside the anchor and ends with pNode, so pNode becomes active. From index 4 to 1
        // it adds 3, 2 and 1.
        for (auto i = nFrom + nStep;; i += nStep) {
            vRange.push_back(vSiblings[static_cast<std::size_t>(i)]);
            if (i == nTo)
                break;
        }
    } else {
        vRange.push_back(pNode);
    }
    for (Node* pAdded : vRange) {
        // Taking the node out first prevents duplicates and moves one already selected to its new
        // place at the end.
        vNodes.erase(std::remove(vNodes.begin(), vNodes.end(), pAdded), vNodes.end());
        vNodes.push_back(pAdded);
    }
    SetSelectedNodes(vNodes);
}
