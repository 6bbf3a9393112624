#include "layout/SubtreeArrangement.h"

#include "layout/Placement.h"
#include "layout/Topology.h"
#include "model/Node.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quenmar::Savric {

namespace {

// Arranging a node downward runs, for every node of its subtree, the
// horizontal step before the children's arrangements and the vertical step
// after them; each vertical step measures its children's subtrees and moves
// them. Done literally that costs a walk of every subtree at every level.
// When all nodes of the subtree use exactly the standard steps, the same
// result comes from three passes over the subtree in breadth-first order:
// horizontal steps top-down, vertical steps bottom-up (keeping each
// subtree's box and its pending move instead of walking and moving it), and
// the moves applied top-down. Each node is measured once.
//
// A subtree's arrangement depends on the outside only through its top's
// place and the side its top's children go. So an unmarked subtree whose
// side stays is not entered again: its kept box is read and it moves as a
// whole to its new place.
//
// A folded node's children are not arranged: the node takes only its own
// room, like a leaf. The hidden nodes keep their offsets and their marks
// until the node is unfolded, which marks it, so its children are entered
// again then. A subtree last arranged with other steps than today's (new
// steps arrange every shown node, but not what a fold hid or an undo had
// taken off the map) is arranged whole when it is entered.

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

const CompositeGlyphTopologyImp* CompositeOf(GlyphTopology* pTopology)
{
    if (!pTopology)
        return nullptr;
    const std::type_info& type = typeid(*pTopology);
    if (type == typeid(StarGlyphTopology))
        return static_cast<StarGlyphTopology*>(pTopology)->Composite();
    if (type == typeid(HierarchyGlyphTopology))
        return static_cast<HierarchyGlyphTopology*>(pTopology)->Composite();
    return nullptr;
}

struct Entry {
    Node* pNode;
    int nParent;     // index of the parent entry, -1 for the top
    int nFirstChild; // the children's entries are consecutive
    int nChildCount; // 0 for a subtree kept as it is
    int nPlan;       // index into the plans of this arrangement
    int nX;          // as placed by the parent's horizontal step
    int nY;          // before any move of this arrangement
    int nWidth;
    int nHeight;
    int nMove;                                    // vertical move from the parent's step; later the total move
    int nBoxLeft, nBoxBottom, nBoxRight, nBoxTop; // the subtree, before nMove
    bool bOuterRight;                             // the side this node's children go
    bool bKept;                                   // its subtree moves as a whole
    bool bHasChildren;                            // shown ones
    bool bWhole;                                  // every node of its subtree is arranged
};

class OnePassArrangement {
public:
    bool Run(Node* pTop, const CompositeGlyphTopologyImp& composite, bool bChangesOnly)
    {
        vEntries_.clear();
        vPlans_.clear();
        bChangesOnly_ = bChangesOnly;
        nStepsRevision_ = CompositeGlyphTopologyImp::StepsRevision();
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
        if (!PlanOfComposite(CompositeOf(pTopology), plan))
            return -1;
        vPlans_.emplace_back(pTopology, plan);
        return static_cast<int>(vPlans_.size() - 1);
    }

    // Whether the child's subtree is arranged again rather than moved.
    static bool Enters(const Entry& child)
    {
        const Node* pChild = child.pNode;
        return child.bWhole || pChild->NeedsArrangement() || pChild->ArrangedOuterRight() != child.bOuterRight;
    }

    // Breadth first: measures every entered node once and runs the
    // horizontal steps.
    bool Collect(Node* pTop)
    {
        Entry top{};
        top.pNode = pTop;
        top.nParent = -1;
        top.bOuterRight = !pTop->Parent() || pTop->X() >= pTop->Parent()->X();
        top.bHasChildren = pTop->ShowsChildren();
        top.bWhole = !bChangesOnly_ || pTop->ArrangedSteps() != nStepsRevision_;
        pTop->GetBounds(top.nX, top.nY, top.nWidth, top.nHeight);
        vEntries_.push_back(top);
        for (std::size_t i = 0; i < vEntries_.size(); ++i) {
            if (vEntries_[i].bKept)
                continue;
            Node* pNode = vEntries_[i].pNode;
            const int nX = vEntries_[i].nX;
            const int nWidth = vEntries_[i].nWidth;
            const bool bOuterRight = vEntries_[i].bOuterRight;
            const StepPlan plan = vPlans_[static_cast<std::size_t>(vEntries_[i].nPlan)].second;
            if (!pNode->ShowsChildren())
                continue;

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
                child.bHasChildren = pChild->ShowsChildren();
                child.bWhole = vEntries_[i].bWhole || pChild->ArrangedSteps() != nStepsRevision_;
                const bool bRight = plan.bCross ? Placement::TakeRootSide(pChild, k) : bOuterRight;
                // Only a resized child is measured again; the others keep the
                // size they had when they were last arranged.
                const bool bMeasure = child.bWhole || pChild->IsResized();
                int nCurrentX = 0;
                if (bMeasure)
                    pChild->GetBounds(nCurrentX, child.nY, child.nWidth, child.nHeight);
                else
                    child = KeptEntry(child, pChild);
                child.nX = Placement::PlacedX(nX, nWidth, plan.nGap, bRight, child.nWidth);
                child.bOuterRight = child.nX >= nX;
                child.bKept = !Enters(child);
                if (child.bKept) {
                    KeepBox(child);
                } else {
                    child.nPlan = PlanIndex(pChild->Topology());
                    if (child.nPlan < 0)
                        return false;
                }
                vEntries_.push_back(child);
            }
        }
        return true;
    }

    // The kept subtree's box where its top is placed, before any move.
    static void KeepBox(Entry& entry)
    {
        Node* pNode = entry.pNode;
        int nX = 0, nY = 0, nW = 0, nH = 0;
        pNode->SubtreeBounds(nX, nY, nW, nH);
        entry.nBoxLeft = entry.nX + nX - pNode->X();
        entry.nBoxBottom = entry.nY + nY - pNode->Y();
        entry.nBoxRight = entry.nBoxLeft + nW;
        entry.nBoxTop = entry.nBoxBottom + nH;
    }

    static Entry KeptEntry(Entry entry, const Node* pNode)
    {
        entry.nY = pNode->Y();
        entry.nWidth = pNode->Width();
        entry.nHeight = pNode->Height();
        return entry;
    }

    // Children come after their parents, so going backwards every subtree is
    // complete before its parent's step measures it.
    void PlaceVertically()
    {
        for (std::size_t i = vEntries_.size(); i-- > 0;) {
            Entry& entry = vEntries_[i];
            if (entry.bKept)
                continue;
            entry.nBoxLeft = entry.nX;
            entry.nBoxBottom = entry.nY;
            entry.nBoxRight = entry.nX + entry.nWidth;
            entry.nBoxTop = entry.nY + entry.nHeight;
            if (entry.nChildCount == 0)
                continue;
            const StepPlan& plan = vPlans_[static_cast<std::size_t>(entry.nPlan)].second;
            Entry* pFirst = &vEntries_[static_cast<std::size_t>(entry.nFirstChild)];
            Entry* pEnd = pFirst + entry.nChildCount;

            Placement::SideSums sums;
            for (Entry* pChild = pFirst; pChild != pEnd; ++pChild)
                sums.Add(entry.nX < pChild->nBoxLeft, pChild->nBoxRight - pChild->nBoxLeft,
                         pChild->nBoxTop - pChild->nBoxBottom, plan.nVerticalGap);
            Placement::ColumnStacker stacker(entry.nY, entry.nHeight, sums.nLeftHeight, sums.nRightHeight,
                                             plan.nVerticalGap, plan.bTopDown);
            for (Entry* pChild = pFirst; pChild != pEnd; ++pChild) {
                const bool bRight = entry.nX < pChild->nBoxLeft;
                const int nSlotHeight = pChild->nBoxTop - pChild->nBoxBottom;
                pChild->nMove = stacker.Next(bRight, nSlotHeight, pChild->bHasChildren, pChild->nY, pChild->nHeight);
                entry.nBoxLeft = std::min(entry.nBoxLeft, pChild->nBoxLeft);
                entry.nBoxRight = std::max(entry.nBoxRight, pChild->nBoxRight);
                entry.nBoxBottom = std::min(entry.nBoxBottom, pChild->nBoxBottom + pChild->nMove);
                entry.nBoxTop = std::max(entry.nBoxTop, pChild->nBoxTop + pChild->nMove);
            }
        }
    }

    // A node moves with every ancestor's subtree below the top. Each node
    // is given its offset from its parent's new place, so a kept subtree
    // moves along with its top without being walked.
    void Apply()
    {
        vEntries_[0].nMove = 0;
        for (std::size_t i = 0; i < vEntries_.size(); ++i) {
            Entry& entry = vEntries_[i];
            Node* pNode = entry.pNode;
            if (i > 0) {
                const Entry& parent = vEntries_[static_cast<std::size_t>(entry.nParent)];
                // What the parent's column read of the subtree, from its top.
                pNode->SetReadExtent(entry.nBoxBottom - entry.nY, entry.nBoxTop - entry.nY);
                entry.nMove += parent.nMove;
                pNode->SetOffset(entry.nX - parent.nX, entry.nY + entry.nMove - (parent.nY + parent.nMove));
            }
            if (!entry.bKept)
                pNode->SetArranged(entry.bOuterRight, nStepsRevision_);
        }
    }

    bool bChangesOnly_ = false;
    std::uint32_t nStepsRevision_ = 0;
    std::vector<Entry> vEntries_;
    std::vector<std::pair<GlyphTopology*, StepPlan>> vPlans_;
};

// Kept between calls: a full layout reuses the memory of the last one.
OnePassArrangement& SharedArrangement()
{
    thread_local OnePassArrangement arrangement;
    return arrangement;
}

} // namespace

bool ArrangeInOnePass(Node* pTop, const CompositeGlyphTopologyImp& composite, bool bChangesOnly)
{
    return SharedArrangement().Run(pTop, composite, bChangesOnly);
}

bool ArrangeMarkedNode(Node* pNode)
{
    const CompositeGlyphTopologyImp* pComposite = pNode ? CompositeOf(pNode->Topology()) : nullptr;
    return pComposite && ArrangeInOnePass(pNode, *pComposite, true);
}

bool PlaceResizedLeaf(Node* pLeaf)
{
    Node* pParent = pLeaf ? pLeaf->Parent() : nullptr;
    StepPlan plan;
    // Without a gap, a left leaf of no width would stand right of its parent.
    if (!pParent || pLeaf->ShowsChildren() || pParent->NeedsArrangement() ||
        pParent->ArrangedSteps() != CompositeGlyphTopologyImp::StepsRevision() ||
        !PlanOfComposite(CompositeOf(pParent->Topology()), plan) || plan.nGap <= 0)
        return false;
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pLeaf->GetBounds(nX, nY, nWidth, nHeight);
    // A leaf's slot in its parent's column is its own height.
    if (!pLeaf->HasReadExtent(0, nHeight))
        return false;
    const bool bRight = pLeaf->OffsetX() > 0;
    if (plan.bCross ? pLeaf->Side() == BranchSide::Unset || (pLeaf->Side() == BranchSide::Right) != bRight
                    : pParent->ArrangedOuterRight() != bRight)
        return false;
    pLeaf->SetOffset(Placement::PlacedX(0, pParent->Width(), plan.nGap, bRight, nWidth), pLeaf->OffsetY());
    return true;
}

bool ReadsSubtreeHeight(Node* pParent, const Node* pChild)
{
    StepPlan plan;
    // A zero gap can put a right child in the left column.
    if (!PlanOfComposite(CompositeOf(pParent->Topology()), plan) || plan.nVerticalGap % 2 != 0 || plan.nGap == 0)
        return true;
    const Node::NodeList& vChildren = pParent->Children();
    if (!plan.bCross)
        return vChildren.size() > 1;
    const BranchSide side = pChild->PlacedSide();
    std::size_t nInColumn = 0;
    for (const Node* pOther : vChildren)
        if (pOther->PlacedSide() == side && ++nInColumn > 1)
            return true;
    return false;
}

} // namespace Quenmar::Savric
