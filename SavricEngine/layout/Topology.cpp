#include "layout/Topology.h"

#include "base/Assert.h"
#include "layout/Placement.h"
#include "layout/SubtreeArrangement.h"
#include "model/Node.h"

#include <atomic>

namespace Quenmar::Savric {

namespace {

using Placement::PlacedX;
using Placement::TakeRootSide;

// Sets each child's x beside the parent, on the side bRight(child, index)
// tells. The child's subtree moves along and is placed again by the child's
// own arrangement.
template <typename RightOf> void PlaceColumns(Node* pGlyph, int nGap, RightOf bRight)
{
    int nX = 0, nY = 0, nW = 0, nH = 0;
    pGlyph->GetBounds(nX, nY, nW, nH);
    const Node::NodeList& vChildren = pGlyph->Children();
    for (std::size_t i = 0; i < vChildren.size(); ++i) {
        Node* pChild = vChildren[i];
        int nCx = 0, nCy = 0, nCw = 0, nCh = 0;
        pChild->GetBounds(nCx, nCy, nCw, nCh);
        pChild->SetX(PlacedX(nX, nW, nGap, bRight(pChild, i), nCw));
    }
}

bool StackSlots(Node* pGlyph, const std::vector<ChildSlot>& vSlots, unsigned nLeftHeight, unsigned nRightHeight,
                int nVerticalGap, bool bTopDown)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    int nX = 0, nY = 0, nW = 0, nH = 0;
    pGlyph->GetBounds(nX, nY, nW, nH);
    Placement::ColumnStacker stacker(nY, nH, nLeftHeight, nRightHeight, nVerticalGap, bTopDown);
    for (const ChildSlot& slot : vSlots) {
        Node* pChildGlyph = slot.pGlyph;
        if (!SAVRIC_CHECK(pChildGlyph))
            return false;
        int nCx = 0, nCy = 0, nCw = 0, nCh = 0;
        pChildGlyph->GetBounds(nCx, nCy, nCw, nCh);
        pChildGlyph->Translate(0, stacker.Next(nX < slot.nX, slot.nHeight, pChildGlyph->ShowsChildren(), nCy, nCh));
    }
    return true;
}

// Connector box and end points between a parent and a child. The connector
// starts at the parent's centre (star) or at the middle of the parent's side
// facing the child (hierarchy), and ends at the middle of the child's side
// facing the parent.
bool ComputeConnectorGeometry(Node* pParent, Node* pChild, bool bFromCentre, int& nX, int& nY, int& nW, int& nH,
                              int& nX1, int& nY1, int& nX2, int& nY2)
{
    const bool bParent = SAVRIC_CHECK(pParent);
    const bool bChild = SAVRIC_CHECK(pChild);
    if (!bParent || !bChild)
        return false;
    int nPx = 0, nPy = 0, nPw = 0, nPh = 0;
    int nCx = 0, nCy = 0, nCw = 0, nCh = 0;
    pParent->GetBounds(nPx, nPy, nPw, nPh);
    pChild->GetBounds(nCx, nCy, nCw, nCh);

    const bool bRight = nPx < nCx;
    if (bFromCentre)
        nX1 = nPx + nPw / 2;
    else
        nX1 = bRight ? nPx + nPw : nPx;
    nY1 = nPy + nPh / 2;
    nX2 = bRight ? nCx : nCx + nCw;
    nY2 = nCy + nCh / 2;

    if (bRight) {
        nX = nX1;
        nW = nX2 - nX1;
    } else {
        nX = nX2;
        nW = nX1 - nX2;
    }
    // Compares the lower edges, not the centres: a tall parent beside a short
    // child can give a negative height, which is passed on as it is.
    if (nPy < nCy) {
        nY = nPy + nPh / 2;
        nH = (nCy + nCh / 2) - (nPy + nPh / 2);
    } else {
        nY = nCy + nCh / 2;
        nH = (nPy + nPh / 2) - (nCy + nCh / 2);
    }
    return true;
}

// The arrangement shared by both topologies: forwards to their composite.
bool ForwardArrange(CompositeGlyphTopologyImp* pTopologyImp, Node* pGlyph, Layout* pLayout)
{
    const bool bGlyph = SAVRIC_CHECK(pGlyph);
    if (!pTopologyImp)
        SAVRIC_FAIL("pTopologyImp_");
    if (!bGlyph || !pTopologyImp)
        return false;
    return pTopologyImp->Arrange(pGlyph, pLayout);
}

// Changed whenever a composite's steps change, which changes the arrangement
// of every node using it.
std::atomic<std::uint32_t>& StepsRevisionCounter()
{
    static std::atomic<std::uint32_t> nRevision{1};
    return nRevision;
}

void RaiseStepsRevision()
{
    StepsRevisionCounter().fetch_add(1, std::memory_order_relaxed);
}

} // namespace

bool GlyphTopologyImp::IsRightOfParent(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return true;
    const Node* pParent = pGlyph->Parent();
    return !pParent || pGlyph->X() >= pParent->X();
}

bool GlyphTopologyImp::Add(GlyphTopologyImp*)
{
    return false;
}

bool XFlowGlyphTopologyImp::Arrange(Node* pGlyph, Layout*)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    const bool bRight = IsRightOfParent(pGlyph);
    PlaceColumns(pGlyph, nGap_, [bRight](Node*, std::size_t) { return bRight; });
    return true;
}

bool YCrossGlyphTopologyImp::Arrange(Node* pGlyph, Layout*)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    PlaceColumns(pGlyph, nGap_, TakeRootSide);
    return true;
}

bool YFlowGlyphTopologyBaseImp::Arrange(Node* pGlyph, Layout*)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    int nX = 0, nY = 0, nW = 0, nH = 0;
    pGlyph->GetBounds(nX, nY, nW, nH);

    std::vector<ChildSlot> vSlots;
    vSlots.reserve(pGlyph->Children().size());
    Placement::SideSums sums;
    for (Node* pChild : pGlyph->Children()) {
        ChildSlot slot{0, 0, 0, 0, pChild};
        if (pChild)
            pChild->SubtreeBounds(slot.nX, slot.nY, slot.nWidth, slot.nHeight);
        vSlots.push_back(slot);
        sums.Add(nX < slot.nX, slot.nWidth, slot.nHeight, nVerticalGap_);
    }
    return PlaceChildren(pGlyph, vSlots, sums.nLeftWidth, sums.nLeftHeight, sums.nRightWidth, sums.nRightHeight);
}

bool YFlowGlyphTopologyImp::PlaceChildren(Node* pGlyph, std::vector<ChildSlot>& vSlots, unsigned, unsigned nLeftHeight,
                                          unsigned, unsigned nRightHeight)
{
    return StackSlots(pGlyph, vSlots, nLeftHeight, nRightHeight, nVerticalGap_, true);
}

bool ReverseYFlowGlyphTopologyImp::PlaceChildren(Node* pGlyph, std::vector<ChildSlot>& vSlots, unsigned,
                                                 unsigned nLeftHeight, unsigned, unsigned nRightHeight)
{
    return StackSlots(pGlyph, vSlots, nLeftHeight, nRightHeight, nVerticalGap_, false);
}

bool CompositeGlyphTopologyImp::Add(GlyphTopologyImp* pTopology)
{
    if (!SAVRIC_CHECK(pTopology))
        return false;
    vTopologies_.push_back(pTopology);
    RaiseStepsRevision();
    return true;
}

bool CompositeGlyphTopologyImp::Arrange(Node* pGlyph, Layout* pLayout)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    SAVRIC_CHECK(!vTopologies_.empty());
    if (!SAVRIC_CHECK(2 <= vTopologies_.size()))
        return false;
    if (ArrangeInOnePass(pGlyph, *this, false))
        return true;
    // A folded node's children take no room and are left where they are.
    if (pGlyph->IsFolded()) {
        pGlyph->MarkForArrangement();
        return true;
    }

    // The steps' own results do not stop the arrangement.
    vTopologies_[0]->Arrange(pGlyph, pLayout);
    // Completes the subtrees before the vertical step measures them.
    const Node::NodeList& vChildren = pGlyph->Children();
    for (std::size_t i = 0; i < vChildren.size(); ++i)
        vChildren[i]->Arrange(pLayout);
    vTopologies_[1]->Arrange(pGlyph, pLayout);
    // The steps record no arrangement of the nodes: the next arrangement of
    // changes enters them again.
    pGlyph->MarkForArrangement();
    for (Node* pChild : pGlyph->Children())
        pChild->MarkForArrangement();
    return true;
}

std::uint32_t CompositeGlyphTopologyImp::StepsRevision()
{
    return StepsRevisionCounter().load(std::memory_order_relaxed);
}

bool CompositeGlyphTopologyImp::Replace(GlyphTopologyImp* pOldTopology, GlyphTopologyImp* pNewTopology)
{
    const bool bOld = SAVRIC_CHECK(pOldTopology);
    const bool bNew = SAVRIC_CHECK(pNewTopology);
    if (!bOld || !bNew)
        return false;
    for (GlyphTopologyImp*& pEntry : vTopologies_) {
        if (pEntry == pOldTopology) {
            pEntry = pNewTopology;
            RaiseStepsRevision();
            return true;
        }
    }
    return false;
}

bool StarGlyphTopology::Arrange(Node* pGlyph, Layout* pLayout)
{
    return ForwardArrange(pTopologyImp_, pGlyph, pLayout);
}

bool StarGlyphTopology::ConnectorGeometry(Node* pParent, Node* pChild, int& nX, int& nY, int& nW, int& nH, int& nX1,
                                          int& nY1, int& nX2, int& nY2)
{
    return ComputeConnectorGeometry(pParent, pChild, true, nX, nY, nW, nH, nX1, nY1, nX2, nY2);
}

bool HierarchyGlyphTopology::Arrange(Node* pGlyph, Layout* pLayout)
{
    return ForwardArrange(pTopologyImp_, pGlyph, pLayout);
}

bool HierarchyGlyphTopology::ConnectorGeometry(Node* pParent, Node* pChild, int& nX, int& nY, int& nW, int& nH,
                                               int& nX1, int& nY1, int& nX2, int& nY2)
{
    return ComputeConnectorGeometry(pParent, pChild, false, nX, nY, nW, nH, nX1, nY1, nX2, nY2);
}

} // namespace Quenmar::Savric
