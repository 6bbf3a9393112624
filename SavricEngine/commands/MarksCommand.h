#pragma once

#include "commands/Command.h"
#include "model/NodeMarks.h"

#include <utility>
#include <vector>

namespace Quenmar::Savric {

// Gives nodes other links or icons, together; undo gives each node back what
// it had.
class MarksCommand : public Command {
public:
    using Change = std::pair<Node*, NodeMarks>;

    // Each change: a node and the marks it gets. pResult: the node to make
    // active afterwards.
    MarksCommand(std::vector<Change> vChanges, CommandKind kind, Node* pResult);

    Node* Execute() override;
    Node* Unexecute() override;
    CommandKind Kind() const override { return kind_; }

private:
    std::vector<Change> vChanges_;
    std::vector<NodeMarks> vBefore_;
    CommandKind kind_;
    Node* pResult_;
};

} // namespace Quenmar::Savric
