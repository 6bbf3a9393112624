#pragma once

#include "commands/Command.h"
#include "model/Node.h"

namespace Quenmar::Savric {

class Document;

// Re-parents a node (dropped by the user); the caller checks Document::CanMove first.
// A node that becomes a first-level branch goes to the given side; without one
// it stays on the side of the root it is on now. Undo gives back the old side.
class MoveNodeCommand : public Command {
public:
    MoveNodeCommand(Document* pDocument, Node* pGlyph, Node* pTargetParent, Node* pTargetPrevious,
                    BranchSide side = BranchSide::Unset);

    // The moved node.
    Node* Execute() override;
    Node* Unexecute() override;
    CommandKind Kind() const override { return CommandKind::MoveNode; }

private:
    Document* pDocument_;
    Node* pGlyph_;
    Node* pTargetParent_;
    Node* pTargetPrevious_;
    Node* pSourceParent_ = nullptr;
    Node* pSourcePrevious_ = nullptr;
    BranchSide side_;
    BranchSide sourceSide_ = BranchSide::Unset;
};

} // namespace Quenmar::Savric
