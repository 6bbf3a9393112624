/*
 * Moves a node under another parent and remembers the old parent, previous sibling and side for
 * undo. Execute must read all three before AttachNode changes the links. Both directions update
 * the layout and leave the node selected.
 */
#include "commands/MoveNodeCommand.h"

#include "base/Assert.h"
#include "model/Document.h"

namespace Quenmar::Savric {

MoveNodeCommand::MoveNodeCommand(Document* pDocument, Node* pGlyph, Node* pTargetParent, Node* pTargetPrevious,
                                 BranchSide side)
    : pDocument_(pDocument), pGlyph_(pGlyph), pTargetParent_(pTargetParent), pTargetPrevious_(pTargetPrevious),
      side_(side)
{
}

namespace {

// The side of the root the node is drawn on: its centre against the root's.
BranchSide ShownSide(Node* pNode, Node* pRoot)
{
    // A side already set on a first-level branch wins over its position; deeper or unset nodes are
    // judged by their bounds.
    if (pNode->Parent() == pRoot && pNode->Side() != BranchSide::Unset)
        return pNode->Side();
    int nX = 0, nY = 0, nW = 0, nH = 0;
    int nRootX = 0, nRootY = 0, nRootW = 0, nRootH = 0;
    pNode->GetBounds(nX, nY, nW, nH);
    pRoot->GetBounds(nRootX, nRootY, nRootW, nRootH);
    // Both centres are doubled to avoid rounding: a node at x 10, width 30 gives 50, a root at x
    // 0, width 40 gives 40, so the answer is Right. Equal centres also give Right.
    return 2 * nX + nW < 2 * nRootX + nRootW ? BranchSide::Left : BranchSide::Right;
}

} // namespace

Node* MoveNodeCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pTargetParent_))
        return nullptr;
    pSourceParent_ = pGlyph_->Parent();
    pSourcePrevious_ = pGlyph_->PreviousSibling();
    sourceSide_ = pGlyph_->Side();
    const bool bToRoot = pDocument_->IsRoot(pTargetParent_);
    // Worked out before attaching, while the parent and side still describe the old place. For a
    // target other than the root the value goes unused.
    const BranchSide side = side_ != BranchSide::Unset || !bToRoot ? side_ : ShownSide(pGlyph_, pTargetParent_);
    if (!pDocument_->AttachNode(pGlyph_, pTargetParent_, pTargetPrevious_))
        return nullptr;
    if (bToRoot)
        pGlyph_->SetSide(side);
    pGlyph_->RaiseStyleChanges();
    pDocument_->UpdateLayout();
    pGlyph_->SetSelected(true);
    return pGlyph_;
}

Node* MoveNodeCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pSourceParent_))
        return nullptr;
    if (!pDocument_->AttachNode(pGlyph_, pSourceParent_, pSourcePrevious_))
        return nullptr;
    pGlyph_->SetSide(sourceSide_);
    pGlyph_->LowerStyleChanges();
    pDocument_->UpdateLayout();
    pGlyph_->SetSelected(true);
    return pGlyph_;
}

} // namespace Quenmar::Savric
