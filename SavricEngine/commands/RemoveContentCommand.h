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
};

} // namespace Quenmar::Savric
