// Painting a subtree: which nodes a paint visits, and the columns of
// children that let a paint of a node with many children visit only those
// the painter's band shows, and find the child stacked next to another.
#include "model/Node.h"

#include "base/Assert.h"
#include "model/ChildColumns.h"
#include "model/Connector.h"
#include "model/Document.h"
#include "painter/Painter.h"

#include <vector>

namespace Quenmar::Savric {

namespace {

// Above this many selected nodes, every child a band meets is visited: the
// branches holding the selection are not gathered for each paint.
constexpr std::size_t kMostGatheredSelection = 4096;

} // namespace

ChildColumns* Node::ColumnsToKeep()
{
    if (bFolded_ || children_.size() < ChildColumns::kFrom) {
        pColumns_.reset();
        return nullptr;
    }
    if (!pColumns_)
        pColumns_ = std::make_unique<ChildColumns>();
    pColumns_->Clear();
    return pColumns_.get();
}

bool Node::ColumnNeighbour(const Node* pChild, bool bUp, Node*& pNeighbour)
{
    pNeighbour = nullptr;
    if (!pChild || pChild->pParent_ != this)
        return false;
    if (!bBoxKept_)
        KeepSubtreeBoxes();
    if (!pColumns_)
        return false;
    std::ptrdiff_t nNeighbour = -1;
    if (!pColumns_->Neighbour(static_cast<std::uint32_t>(pChild->ChildIndex()), pChild->nX_ >= 0,
                              pChild->nY_ + pChild->nBoxBottom_, bUp, nNeighbour))
        return false;
    if (nNeighbour >= 0)
        pNeighbour = children_[static_cast<std::size_t>(nNeighbour)];
    return true;
}

bool Node::ColumnNearRow(bool bRight, int nY, NodeList& vNear)
{
    vNear.clear();
    if (!bBoxKept_)
        KeepSubtreeBoxes();
    std::vector<std::uint32_t> vIndices;
    if (!pColumns_ || !pColumns_->NearRow(bRight, nY - Y(), vIndices))
        return false;
    for (std::uint32_t nChild : vIndices)
        vNear.push_back(children_[nChild]);
    return true;
}

bool Node::PickChildren(const PaintBand& band, std::vector<std::uint32_t>& vPicks) const
{
    if (!pColumns_ || !bBoxKept_)
        return false;
    const int nY = Y();
    PaintBand shifted = band;
    shifted.nBottom = band.nBottom - nY;
    shifted.nTop = band.nTop - nY;
    // The selection's marks are drawn however small its nodes are.
    std::vector<std::uint32_t> vMust;
    if (pDocument_) {
        const NodeList& vSelected = pDocument_->SelectedNodes();
        if (vSelected.size() > kMostGatheredSelection)
            shifted.fPixel = 0.0;
        auto keep = [&](const Node* pNode) {
            for (; pNode && pNode->pParent_; pNode = pNode->pParent_)
                if (pNode->pParent_ == this) {
                    vMust.push_back(static_cast<std::uint32_t>(pNode->ChildIndex()));
                    return;
                }
        };
        if (shifted.fPixel > 0.0)
            for (const Node* pSelected : vSelected)
                keep(pSelected);
        keep(pDocument_->ActiveNode());
    }
    pColumns_->Pick(shifted, 0, nHeight_, vMust, vPicks);
    return true;
}

// Children first (unless folded), then the connector, then the node itself, so
// that ancestors cover their descendants. A subtree the painter passes over is
// not walked; the connector to its top can cross the view all the same. Its
// nodes keep their dirty marks until they are drawn. Of a node with many
// children only those its columns pick for the painter's band are visited.
// Without recursion, like WalkTree, so that maps of any depth paint.
bool Node::Paint(Painter* pPainter, bool bFlag)
{
    if (!SAVRIC_CHECK(pPainter))
        return false;
    PaintBand band;
    const bool bBanded = pPainter->CullBand(band);
    const Node* pPassedOver = nullptr;
    auto enter = [&](Node* pNode) {
        if (!pPainter->BeginSubtree(pNode, bFlag)) {
            pPassedOver = pNode;
            return false;
        }
        return !pNode->bFolded_ && !pNode->children_.empty();
    };
    auto leave = [&](Node* pNode) {
        if (pNode->pConnector_)
            pNode->pConnector_->Paint(pPainter, bFlag);
        if (pNode == pPassedOver)
            return;
        if (pPainter->BeginGlyph(pNode, bFlag))
            pPainter->DrawNode(pNode, bFlag);
        pPainter->DrawNodeOverlay(pNode, bFlag);
        pNode->bDirty_ = false;
    };

    // The picks of every frame on the stack follow each other in vPicks.
    struct Frame {
        Node* pNode;
        std::size_t nNext;
        std::size_t nPicksBegin;
        std::size_t nPicksEnd;
        bool bPicked;
    };
    std::vector<Frame> vFrames;
    std::vector<std::uint32_t> vPicks;
    std::vector<std::uint32_t> vNodePicks;
    auto push = [&](Node* pNode) {
        Frame frame{pNode, 0, vPicks.size(), vPicks.size(), false};
        if (bBanded && pNode->PickChildren(band, vNodePicks)) {
            vPicks.insert(vPicks.end(), vNodePicks.begin(), vNodePicks.end());
            frame.nPicksEnd = vPicks.size();
            frame.bPicked = true;
        }
        vFrames.push_back(frame);
    };

    if (!enter(this)) {
        leave(this);
        return true;
    }
    push(this);
    while (!vFrames.empty()) {
        Frame& frame = vFrames.back();
        Node* pChild = nullptr;
        if (frame.bPicked) {
            if (frame.nPicksBegin + frame.nNext < frame.nPicksEnd)
                pChild = frame.pNode->children_[vPicks[frame.nPicksBegin + frame.nNext++]];
        } else if (frame.nNext < frame.pNode->children_.size()) {
            pChild = frame.pNode->children_[frame.nNext++];
        }
        if (pChild) {
            if (enter(pChild))
                push(pChild);
            else
                leave(pChild);
            continue;
        }
        Node* pNode = frame.pNode;
        vPicks.resize(frame.nPicksBegin);
        vFrames.pop_back();
        leave(pNode);
    }
    return true;
}

} // namespace Quenmar::Savric
