#pragma once

#include "base/Types.h"
#include "commands/Command.h"

#include <cstdint>
#include <vector>

namespace Quenmar::Savric {

class Document;
class GlyphContent;

// Pastes text into the active node's content (as text) or as new child nodes
// built from its indented lines.
class PasteCommand : public Command {
public:
    PasteCommand(Document* pDocument, Node* pActive, const WString& strText, bool bAsText);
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
