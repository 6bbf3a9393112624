#pragma once

#include "commands/Command.h"

namespace Quenmar::Savric {

class Document;

// Adds a new node under a parent: appended, after a previous sibling, or as
// the first child.
class CreateNodeCommand : public Command {
public:
    enum class Place { Last, AfterPrevious, First };

    CreateNodeCommand(Document* pDocument, Node* pOldActiveNode, Node* pTargetParent, Node* pPrevious, Place place);
    // An undone new node is on no map: it goes with the command.
    ~CreateNodeCommand() override;

    // The new node (the same object on every redo).
    Node* Execute() override;
    // The node that was active when the command was made.
    Node* Unexecute() override;
    CommandKind Kind() const override { return CommandKind::NewNode; }

    Node* Target() const { return pTarget_; }

private:
    bool PutInPlace();

    Document* pDocument_;
    Node* pOldActiveNode_;
    Node* pTargetParent_;
    Node* pPrevious_;
    Node* pTarget_ = nullptr;
    Place place_;
    // Whether the node is on the map (the last execute or undo succeeded).
    bool bApplied_ = false;
};

} // namespace Quenmar::Savric
