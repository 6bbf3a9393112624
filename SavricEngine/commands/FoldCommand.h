#pragma once

#include "commands/Command.h"

#include <vector>

namespace Quenmar::Savric {

// Folds or unfolds nodes together; undo gives each node its fold back.
class FoldCommand : public Command {
public:
    // pResult: the node to make active afterwards.
    FoldCommand(std::vector<Node*> vNodes, bool bFold, Node* pResult);

    Node* Execute() override;
    Node* Unexecute() override;
    CommandKind Kind() const override { return CommandKind::Fold; }

private:
    std::vector<Node*> vNodes_;
    std::vector<bool> vFoldedBefore_;
    bool bFold_;
    Node* pResult_;
};

} // namespace Quenmar::Savric
