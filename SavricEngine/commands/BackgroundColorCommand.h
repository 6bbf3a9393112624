#pragma once

#include "base/Types.h"
#include "commands/Command.h"

namespace Quenmar::Savric {

class Document;

// Gives the map another background colour; undo gives back the one before.
class BackgroundColorCommand : public Command {
public:
    // pResult: the node to make active afterwards.
    BackgroundColorCommand(Document* pDocument, Node* pResult, Color color);

    Node* Execute() override;
    Node* Unexecute() override;
    CommandKind Kind() const override { return CommandKind::BackgroundColor; }

private:
    Document* pDocument_;
    Node* pResult_;
    Color color_;
    Color before_ = 0;
};

} // namespace Quenmar::Savric
