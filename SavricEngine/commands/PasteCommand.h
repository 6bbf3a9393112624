#pragma once

#include "base/Types.h"
#include "commands/Command.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Quenmar::Savric {

class Document;
class GlyphContent;

// Pastes text into the active node's content (as text) or as new child nodes
// built from its indented lines, or pastes the nodes a builder makes.
class PasteCommand : public Command {
public:
    // Makes new children of the parent, puts each one it made directly under
    // the parent into the list and returns the first; on failure it leaves
    // the parent as it was and returns null.
    using NodeBuilder = std::function<Node*(Node* pParent, std::vector<Node*>* pTopNodes)>;

    PasteCommand(Document* pDocument, Node* pActive, const WString& strText, bool bAsText);
    PasteCommand(Document* pDocument, Node* pActive, NodeBuilder build);
    // Undone pasted nodes or elements are on no map: they go with the command.
    ~PasteCommand() override;

    // As text: the node; as nodes: the first created node. Null when nothing was pasted.
    Node* Execute() override;
    Node* Unexecute() override;
    CommandKind Kind() const override { return CommandKind::Paste; }

private:
    Node* ExecuteAsText();
    Node* ExecuteAsNodes();

    Document* pDocument_;
    Node* pActive_;
    WString strText_;
    bool bAsText_;
    NodeBuilder build_; // when set, makes the nodes instead of the text
    Node* pPasteGlyph_ = nullptr;
    // Every node the paste created directly under the active node, in order.
    std::vector<Node*> vTopNodes_;
    // The pasted elements, one per character; redo inserts the same ones.
    std::vector<GlyphContent*> vPasted_;
    std::vector<GlyphContent*> vSavedContents_;
    std::uint32_t nSavedStart_ = 0;
    std::uint32_t nSavedEnd_ = 0;
    bool bExecuted_ = false;
    // Whether the pasted nodes or elements are on the map.
    bool bApplied_ = false;
};

} // namespace Quenmar::Savric
