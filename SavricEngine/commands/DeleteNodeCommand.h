#pragma once

#include "commands/Command.h"

namespace Quenmar::Savric {

class Document;

// Unlinks a node (with its subtree) from its parent; undo puts it back in its place.
class DeleteNodeCommand : public Command {
public:
    DeleteNodeCommand(Document* pDocument, Node* pGlyph);
    // A deleted subtree is on no map: it goes with the command.
    ~DeleteNodeCommand() override;

    // The former parent; null for the root.
    Node* Execute() override;
    // The node again.
    Node* Unexecute() override;
    CommandKind Kind() const override { return CommandKind::DeleteNode; }

private:
    Document* pDocument_;
    Node* pGlyph_;
    Node* pTargetParent_ = nullptr;
    Node* pPrevious_ = nullptr;
    // Whether the subtree is off the map (the last execute or undo succeeded).
    bool bApplied_ = false;
};

} // namespace Quenmar::Savric
