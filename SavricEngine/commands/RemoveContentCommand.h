#pragma once

#include "commands/Command.h"

#include <cstdint>
#include <vector>

namespace Quenmar::Savric {

class Document;
class GlyphContent;

// Backspace (direction 1) and Delete (direction 0): removes the selected
// elements, or else the element before or after the caret.
class RemoveContentCommand : public Command {
public:
    RemoveContentCommand(Document* pDocument, Node* pGlyph, std::uint8_t nDirection);
    // Removed elements are in no node: they go with the command.
    ~RemoveContentCommand() override;

    // The node; null when there is nothing to remove.
    Node* Execute() override;
    Node* Unexecute() override;

private:
    bool CollectRemoved();
    bool Backwards() const { return nDirection_ == 1; }

    Document* pDocument_;
    Node* pGlyph_;
    std::uint8_t nDirection_;
    std::uint32_t nPosition_ = 0;
    std::vector<GlyphContent*> vRemoved_;
    // Whether the elements are out of the node (the last execute or undo succeeded).
    bool bApplied_ = false;
};

} // namespace Quenmar::Savric
