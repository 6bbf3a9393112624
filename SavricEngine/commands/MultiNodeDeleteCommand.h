#pragma once

#include "commands/MacroCommand.h"

#include <vector>

namespace Quenmar::Savric {

class Document;

// Deletes every selected node as one edit: each selected subtree once, from
// its topmost selected node.
class MultiNodeDeleteCommand : public MacroCommand {
public:
    MultiNodeDeleteCommand(Document* pDocument, const std::vector<Node*>& vGlyphs);

    // The parent of the last deleted node.
    Node* Execute() override;
    // Restores the nodes and the whole selection; the last selected node.
    Node* Unexecute() override;

private:
    void CollectTopNodes();

    Document* pDocument_;
    std::vector<Node*> vGlyphs_;
    std::vector<Node*> vTopNodes_;
};

} // namespace Quenmar::Savric
