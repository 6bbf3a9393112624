#include "layout/Topology.h"

#include "base/Assert.h"
#include "model/Node.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace Quenmar::Savric {

namespace {

// ------------------------------------------------------------ the arithmetic
// Shared by the steps below and by the single-pass arrangement, so that both
// place every node alike.

// The x of a child beside its parent: right of it, or right-aligned left of it.
int PlacedX(int nParentX, int nParentWidth, int nGap, bool bRight, int nChildWidth)
{
    return bRight ? nParentX + nParentWidth + nGap : nParentX - nGap - nChildWidth;
}

// The heights of the two columns of children. Each child adds one gap to its
// side, the last one included; the widths are summed but never used.
struct SideSums {
    unsigned nLeftWidth = 0;
    unsigned nLeftHeight = 0;
    unsigned nRightWidth = 0;
    unsigned nRightHeight = 0;

    void Add(bool bRight, int nWidth, int nHeight, int nVerticalGap)
    {
        if (bRight) {
            nRightWidth += nWidth;
            nRightHeight += nHeight + nVerticalGap;
        } else {
            nLeftWidth += nWidth;
            nLeftHeight += nHeight + nVerticalGap;
        }
    }
};

// Stacks the slots of each side from the parent's vertical centre: downward
// from the top for the top-down flow, upward from the bottom otherwise. A
// child with children is centred in its slot, a leaf sits at the slot's edge.
// Halvings of heights truncate toward zero; the column sums halve unsigned.
class ColumnStacker {
public:
    ColumnStacker(int nParentY, int nParentHeight, unsigned nLeftHeight, unsigned nRightHeight, int nVerticalGap,
                  bool bTopDown)
        : nVerticalGap_(nVerticalGap), bTopDown_(bTopDown)
    {
        const int nCentre = nParentY + nParentHeight / 2;
        const int nLeftHalf = static_cast<int>(nLeftHeight / 2u);
        const int nRightHalf = static_cast<int>(nRightHeight / 2u);
        nLeftCursor_ = bTopDown ? nCentre + nLeftHalf : nCentre - nLeftHalf;
        nRightCursor_ = bTopDown ? nCentre + nRightHalf : nCentre - nRightHalf;
    }

    // The vertical move of the next child's subtree on its side.
    int Next(bool bRight, int nSlotHeight, bool bHasChildren, int nChildY, int nChildHeight)
    {
        int& nCursor = bRight ? nRightCursor_ : nLeftCursor_;
        int nTarget = 0;
        if (bTopDown_) {
            nTarget = bHasChildren ? nCursor - nSlotHeight / 2 - nChildHeight / 2 : nCursor - nSlotHeight;
            nCursor -= nSlotHeight + nVerticalGap_;
        } else {
            nTarget = bHasChildren ? nCursor + nSlotHeight / 2 - nChildHeight / 2 : nCursor;
            nCursor += nSlotHeight + nVerticalGap_;
        }
        return nTarget - nChildY;
    }

private:
    int nVerticalGap_;
    bool bTopDown_;
    int nLeftCursor_ = 0;
    int nRightCursor_ = 0;
};

// Whether a child of the root goes right. A branch keeps the side it has, so
// that inserting or removing others never sends it across; one without a side
// takes the side of its place for good.
bool TakeRootSide(Node* pChild, std::size_t nIndex)
{
    if (pChild->Side() == BranchSide::Unset)
        pChild->SetSide(Node::SideOfPlace(nIndex));
    return pChild->Side() != BranchSide::Left;
}

// Sets each child's x beside the parent, on the side bRight(child, index)
// tells. Only the child's own x changes; its subtree is moved by its own
// arrangement.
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
    ColumnStacker stacker(nY, nH, nLeftHeight, nRightHeight, nVerticalGap, bTopDown);
    for (const ChildSlot& slot : vSlots) {
        Node* pChildGlyph = slot.pGlyph;
        if (!SAVRIC_CHECK(pChildGlyph))
            return false;
        int nCx = 0, nCy = 0, nCw = 0, nCh = 0;
        pChildGlyph->GetBounds(nCx, nCy, nCw, nCh);
        pChildGlyph->Translate(0, stacker.Next(nX < slot.nX, slot.nHeight, pChildGlyph->HasChildren(), nCy, nCh));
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
bool ForwardArrange(CompositeGlyphTopologyImp* pTopologyImp, Node* pGlyph, bool bUp, bool bDown, Layout* pLayout)
{
    const bool bGlyph = SAVRIC_CHECK(pGlyph);
    if (!pTopologyImp)
        SAVRIC_FAIL("pTopologyImp_");
    if (!bGlyph || !pTopologyImp)
        return false;
    return pTopologyImp->Arrange(pGlyph, bUp, bDown, pLayout);
}

// ------------------------------------------------ the single-pass arrangement
// Arranging a node downward runs, for every node of its subtree, the
// horizontal step before the children's arrangements and the vertical step
// after them; each vertical step measures its children's subtrees and moves
// them. Done literally that costs a walk of every subtree at every level.
// When all nodes of the subtree use exactly the standard steps, the same
// result comes from three passes over the subtree in breadth-first order:
// horizontal steps top-down, vertical steps bottom-up (keeping each
// subtree's box and its pending move instead of walking and moving it), and
// the moves applied top-down. Each node is measured once.

// What the standard steps of one composite do.
struct StepPlan {
    bool bCross = false; // the root's horizontal step: children on their branch sides
    int nGap = 0;
    bool bTopDown = true;
    int nVerticalGap = 0;
};

bool PlanOfComposite(const CompositeGlyphTopologyImp* pComposite, StepPlan& plan)
{
    // Exact types only: a derived step may arrange differently.
    if (!pComposite || typeid(*pComposite) != typeid(CompositeGlyphTopologyImp))
        return false;
    const std::vector<GlyphTopologyImp*>& vSteps = pComposite->Steps();
    if (vSteps.size() < 2 || !vSteps[0] || !vSteps[1])
        return false;
    const GlyphTopologyImp& firstStep = *vSteps[0];
    const GlyphTopologyImp& secondStep = *vSteps[1];
    const std::type_info& horizontal = typeid(firstStep);
    const std::type_info& vertical = typeid(secondStep);
    if (horizontal == typeid(YCrossGlyphTopologyImp))
        plan.bCross = true;
    else if (horizontal == typeid(XFlowGlyphTopologyImp))
        plan.bCross = false;
    else
        return false;
    if (vertical == typeid(YFlowGlyphTopologyImp))
        plan.bTopDown = true;
    else if (vertical == typeid(ReverseYFlowGlyphTopologyImp))
        plan.bTopDown = false;
    else
        return false;
    plan.nGap = vSteps[0]->Gap();
    plan.nVerticalGap = static_cast<const YFlowGlyphTopologyBaseImp*>(vSteps[1])->VerticalGap();
    return true;
}

bool PlanOfTopology(GlyphTopology* pTopology, StepPlan& plan)
{
    if (!pTopology)
        return false;
    const std::type_info& type = typeid(*pTopology);
    if (type == typeid(StarGlyphTopology))
        return PlanOfComposite(static_cast<StarGlyphTopology*>(pTopology)->Composite(), plan);
    if (type == typeid(HierarchyGlyphTopology))
        return PlanOfComposite(static_cast<HierarchyGlyphTopology*>(pTopology)->Composite(), plan);
    return false;
}

struct Entry {
    Node* pNode;
    int nParent;     // index of the parent entry, -1 for the top
    int nFirstChild; // the children's entries are consecutive
    int nChildCount;
    int nPlan; // index into the plans of this arrangement
    int nX;    // as placed by the parent's horizontal step
    int nY;    // before any move of this arrangement
    int nWidth;
    int nHeight;
    int nMove;                                    // vertical move from the parent's step; later the total move
    int nBoxLeft, nBoxBottom, nBoxRight, nBoxTop; // the subtree, before nMove
};

class SubtreeArrangement {
public:
    // Arranges pTop's subtree downward with pTop's composite; false, having
    // changed nothing, when some node does not use exactly the standard steps.
    bool Run(Node* pTop, const CompositeGlyphTopologyImp& composite)
    {
        vEntries_.clear();
        vPlans_.clear();
        StepPlan topPlan;
        if (!PlanOfComposite(&composite, topPlan))
            return false;
        vPlans_.emplace_back(nullptr, topPlan);
        if (!Collect(pTop))
            return false;
        PlaceVertically();
        Apply();
        return true;
    }

private:
    int PlanIndex(GlyphTopology* pTopology)
    {
        for (std::size_t i = 1; i < vPlans_.size(); ++i)
            if (vPlans_[i].first == pTopology)
                return static_cast<int>(i);
        StepPlan plan;
        if (!PlanOfTopology(pTopology, plan))
            return -1;
        vPlans_.emplace_back(pTopology, plan);
        return static_cast<int>(vPlans_.size() - 1);
    }

    // Breadth first: measures every node once and runs the horizontal steps.
    bool Collect(Node* pTop)
    {
        Entry top{};
        top.pNode = pTop;
        top.nParent = -1;
        pTop->GetBounds(top.nX, top.nY, top.nWidth, top.nHeight);
        vEntries_.push_back(top);
        for (std::size_t i = 0; i < vEntries_.size(); ++i) {
            Node* pNode = vEntries_[i].pNode;
            const int nX = vEntries_[i].nX;
            const int nWidth = vEntries_[i].nWidth;
            const StepPlan plan = vPlans_[static_cast<std::size_t>(vEntries_[i].nPlan)].second;
            // A non-root node's children go to its outer side.
            bool bOuterRight = true;
            if (i == 0)
                bOuterRight = !pNode->Parent() || pNode->X() >= pNode->Parent()->X();
            else
                bOuterRight = nX >= vEntries_[static_cast<std::size_t>(vEntries_[i].nParent)].nX;

            const Node::NodeList& vChildren = pNode->Children();
            vEntries_[i].nFirstChild = static_cast<int>(vEntries_.size());
            vEntries_[i].nChildCount = static_cast<int>(vChildren.size());
            for (std::size_t k = 0; k < vChildren.size(); ++k) {
                Node* pChild = vChildren[k];
                if (!pChild)
                    return false;
                Entry child{};
                child.pNode = pChild;
                child.nParent = static_cast<int>(i);
                child.nPlan = PlanIndex(pChild->Topology());
                if (child.nPlan < 0)
                    return false;
                int nCurrentX = 0;
                pChild->GetBounds(nCurrentX, child.nY, child.nWidth, child.nHeight);
                const bool bRight = plan.bCross ? TakeRootSide(pChild, k) : bOuterRight;
                child.nX = PlacedX(nX, nWidth, plan.nGap, bRight, child.nWidth);
                vEntries_.push_back(child);
            }
        }
        return true;
    }

    // Children come after their parents, so going backwards every subtree is
    // complete before its parent's step measures it.
    void PlaceVertically()
    {
        for (std::size_t i = vEntries_.size(); i-- > 0;) {
            Entry& entry = vEntries_[i];
            entry.nBoxLeft = entry.nX;
            entry.nBoxBottom = entry.nY;
            entry.nBoxRight = entry.nX + entry.nWidth;
            entry.nBoxTop = entry.nY + entry.nHeight;
            if (entry.nChildCount == 0)
                continue;
            const StepPlan& plan = vPlans_[static_cast<std::size_t>(entry.nPlan)].second;
            Entry* pFirst = &vEntries_[static_cast<std::size_t>(entry.nFirstChild)];
            Entry* pEnd = pFirst + entry.nChildCount;

            SideSums sums;
            for (Entry* pChild = pFirst; pChild != pEnd; ++pChild)
                sums.Add(entry.nX < pChild->nBoxLeft, pChild->nBoxRight - pChild->nBoxLeft,
                         pChild->nBoxTop - pChild->nBoxBottom, plan.nVerticalGap);
            ColumnStacker stacker(entry.nY, entry.nHeight, sums.nLeftHeight, sums.nRightHeight, plan.nVerticalGap,
                                  plan.bTopDown);
            for (Entry* pChild = pFirst; pChild != pEnd; ++pChild) {
                const bool bRight = entry.nX < pChild->nBoxLeft;
                const bool bHasChildren = pChild->nChildCount > 0;
                const int nSlotHeight = pChild->nBoxTop - pChild->nBoxBottom;
                pChild->nMove = stacker.Next(bRight, nSlotHeight, bHasChildren, pChild->nY, pChild->nHeight);
                entry.nBoxLeft = std::min(entry.nBoxLeft, pChild->nBoxLeft);
                entry.nBoxRight = std::max(entry.nBoxRight, pChild->nBoxRight);
                entry.nBoxBottom = std::min(entry.nBoxBottom, pChild->nBoxBottom + pChild->nMove);
                entry.nBoxTop = std::max(entry.nBoxTop, pChild->nBoxTop + pChild->nMove);
            }
        }
    }

    // A node moves with every ancestor's subtree below the top.
    void Apply()
    {
        vEntries_[0].nMove = 0;
        for (std::size_t i = 1; i < vEntries_.size(); ++i) {
            Entry& entry = vEntries_[i];
            entry.nMove += vEntries_[static_cast<std::size_t>(entry.nParent)].nMove;
            entry.pNode->SetPosition(entry.nX, entry.nY + entry.nMove);
        }
    }

    std::vector<Entry> vEntries_;
    std::vector<std::pair<GlyphTopology*, StepPlan>> vPlans_;
};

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

bool XFlowGlyphTopologyImp::Arrange(Node* pGlyph, bool, bool, Layout*)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    const bool bRight = IsRightOfParent(pGlyph);
    PlaceColumns(pGlyph, nGap_, [bRight](Node*, std::size_t) { return bRight; });
    return true;
}

bool YCrossGlyphTopologyImp::Arrange(Node* pGlyph, bool, bool, Layout*)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    PlaceColumns(pGlyph, nGap_, TakeRootSide);
    return true;
}

bool YFlowGlyphTopologyBaseImp::Arrange(Node* pGlyph, bool, bool, Layout*)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    int nX = 0, nY = 0, nW = 0, nH = 0;
    pGlyph->GetBounds(nX, nY, nW, nH);

    std::vector<ChildSlot> vSlots;
    vSlots.reserve(pGlyph->Children().size());
    SideSums sums;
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
    return true;
}

bool CompositeGlyphTopologyImp::Arrange(Node* pGlyph, bool bUp, bool bDown, Layout* pLayout)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    SAVRIC_CHECK(!vTopologies_.empty());
    if (!SAVRIC_CHECK(2 <= vTopologies_.size()))
        return false;

    // Nothing above moves this subtree between its arrangement and the
    // vertical step unless the ancestors are arranged too.
    if (bDown && !(bUp && pGlyph->Parent())) {
        // Kept between calls: a full layout reuses the memory of the last one.
        thread_local SubtreeArrangement arrangement;
        if (arrangement.Run(pGlyph, *this))
            return true;
    }

    // The steps' own results do not stop the arrangement.
    vTopologies_[0]->Arrange(pGlyph, bUp, bDown, pLayout);
    if (bDown) {
        // Completes the subtrees before the vertical step measures them.
        const Node::NodeList& vChildren = pGlyph->Children();
        for (std::size_t i = 0; i < vChildren.size(); ++i)
            vChildren[i]->Arrange(pLayout, false, true);
    }
    if (bUp && pGlyph->Parent())
        pGlyph->Parent()->Arrange(pLayout, true, false);
    vTopologies_[1]->Arrange(pGlyph, bUp, bDown, pLayout);
    return true;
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
            return true;
        }
    }
    return false;
}

bool StarGlyphTopology::Arrange(Node* pGlyph, bool bUp, bool bDown, Layout* pLayout)
{
    return ForwardArrange(pTopologyImp_, pGlyph, bUp, bDown, pLayout);
}

bool StarGlyphTopology::ConnectorGeometry(Node* pParent, Node* pChild, int& nX, int& nY, int& nW, int& nH, int& nX1,
                                          int& nY1, int& nX2, int& nY2)
{
    return ComputeConnectorGeometry(pParent, pChild, true, nX, nY, nW, nH, nX1, nY1, nX2, nY2);
}

bool HierarchyGlyphTopology::Arrange(Node* pGlyph, bool bUp, bool bDown, Layout* pLayout)
{
    return ForwardArrange(pTopologyImp_, pGlyph, bUp, bDown, pLayout);
}

bool HierarchyGlyphTopology::ConnectorGeometry(Node* pParent, Node* pChild, int& nX, int& nY, int& nW, int& nH,
                                               int& nX1, int& nY1, int& nX2, int& nY2)
{
    return ComputeConnectorGeometry(pParent, pChild, false, nX, nY, nW, nH, nX1, nY1, nX2, nY2);
}

} // namespace Quenmar::Savric
