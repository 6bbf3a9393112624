#pragma once

#include "commands/Command.h"

namespace Quenmar::Savric {

class Document;

// Re-parents a node (dropped by the user); the caller checks Document::CanMove first.
class MoveNodeCommand : public Command {
public:
    MoveNodeCommand(Document* pDocument, Node* pGlyph, Node* pTargetParent, Node* pTargetPrevious);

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
};

} // namespace Quenmar::Savric
