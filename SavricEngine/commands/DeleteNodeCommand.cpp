/*
 * Detaches a node with its subtree, keeping its parent and previous sibling so that undo can
 * attach it at the same place.
 */
#include "commands/DeleteNodeCommand.h"

#include "base/Assert.h"
#include "model/Document.h"

namespace Quenmar::Savric {

DeleteNodeCommand::DeleteNodeCommand(Document* pDocument, Node* pGlyph) : pDocument_(pDocument), pGlyph_(pGlyph) {}

DeleteNodeCommand::~DeleteNodeCommand()
{
    // Here bApplied_ means the node is off the map, so the command has to destroy it.
    if (bApplied_)
        pDocument_->DestroySubtree(pGlyph_);
}

Node* DeleteNodeCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_))
        return nullptr;
    // The root has no parent and cannot be deleted.
    pTargetParent_ = pGlyph_->Parent();
    if (!SAVRIC_CHECK(pTargetParent_))
        return nullptr;
    // Must be read before detaching; null stands for a first child.
    pPrevious_ = pGlyph_->PreviousSibling();
    if (!pDocument_->DetachNode(pGlyph_))
        return nullptr;
    bApplied_ = true;
    pDocument_->UpdateLayout();
    pTargetParent_->SetSelected(true);
    return pTargetParent_;
}

Node* DeleteNodeCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pTargetParent_))
        return nullptr;
    if (!pDocument_->AttachNode(pGlyph_, pTargetParent_, pPrevious_))
        return nullptr;
    bApplied_ = false;
    pDocument_->UpdateLayout();
    // Takes back the selection Execute gave the parent and hands it to the restored node.
    pTargetParent_->SetSelected(false);
    pTargetParent_->SetActive(false);
    pGlyph_->SetSelected(true);
    return pGlyph_;
}

} // namespace Quenmar::Savric
