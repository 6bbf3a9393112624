/*
 * Makes a child node on the first Execute and reuses that same object on each redo, so later
 * commands that point to it stay valid. Undo only detaches it, and the destructor destroys it if
 * it is off the map at that time.
 */
#include "commands/CreateNodeCommand.h"

#include "base/Assert.h"
#include "model/Document.h"

namespace Quenmar::Savric {

CreateNodeCommand::CreateNodeCommand(Document* pDocument, Node* pOldActiveNode, Node* pTargetParent, Node* pPrevious,
                                     Place place)
    : pDocument_(pDocument), pOldActiveNode_(pOldActiveNode), pTargetParent_(pTargetParent), pPrevious_(pPrevious),
      place_(place)
{
}

CreateNodeCommand::~CreateNodeCommand()
{
    // A set pTarget_ implies that pDocument_ passed the check in Execute, so it needs no test
    // here.
    if (pTarget_ && !bApplied_)
        pDocument_->DestroySubtree(pTarget_);
}

// Moves the (already linked) new node to its place; true when it is there.
bool CreateNodeCommand::PutInPlace()
{
    switch (place_) {
    case Place::AfterPrevious:
        return pDocument_->AttachNode(pTarget_, pTargetParent_, pPrevious_);
    case Place::First:
        // A null previous sibling asks for the first position.
        return pDocument_->AttachNode(pTarget_, pTargetParent_, nullptr);
    case Place::Last:
        // NewChild or AddChild has already linked the node at the end.
        break;
    }
    return true;
}

Node* CreateNodeCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pTargetParent_))
        return nullptr;
    if (!pTarget_) {
        pTarget_ = pDocument_->NewChild(pTargetParent_);
        if (!pTarget_)
            return nullptr;
        if (!PutInPlace()) {
            pDocument_->DetachNode(pTarget_);
            pDocument_->DestroySubtree(pTarget_);
            // Cleared so that the destructor does not destroy the node twice and a later Execute
            // makes a new one.
            pTarget_ = nullptr;
            return nullptr;
        }
    } else if (place_ == Place::Last) {
        if (!pTargetParent_->AddChild(pTarget_))
            return nullptr;
    } else if (!PutInPlace()) {
        return nullptr;
    }
    pDocument_->UpdateLayout();
    bApplied_ = true;
    return pTarget_;
}

Node* CreateNodeCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pTarget_))
        return nullptr;
    // On a mismatch the node's current parent wins, and a later redo uses it too.
    if (!SAVRIC_CHECK(pTargetParent_ == pTarget_->Parent()))
        pTargetParent_ = pTarget_->Parent();
    if (!pTargetParent_ || !pDocument_->DetachNode(pTarget_))
        return nullptr;
    pDocument_->UpdateLayout();
    bApplied_ = false;
    return pOldActiveNode_;
}

} // namespace Quenmar::Savric
