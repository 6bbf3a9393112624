#pragma once

#include "commands/Command.h"

#include <cstdint>

namespace Quenmar::Savric {

class Document;
class GlyphContent;

// Types one character or adds one image at the caret, replacing the selected text.
class ContentCommand : public Command {
public:
    ContentCommand(Document* pDocument, Node* pGlyph, GlyphContent* pContent);
    // An element never added or taken out again is in no node, and the
    // snapshot is on no map: they go with the command.
    ~ContentCommand() override;

    Node* Execute() override;
    Node* Unexecute() override;
    // Typing for a character, else an image.
    CommandKind Kind() const override;

private:
    Document* pDocument_;
    Node* pGlyph_;
    GlyphContent* pContent_;
    // Holds the node's elements and selection from before the edit when the
    // edit replaced a selection (null otherwise).
    Node* pSnapshot_ = nullptr;
    bool bReplacedSelection_ = false;
    // The selection the first execute found.
    std::uint32_t nStart_ = 0;
    std::uint32_t nEnd_ = 0;
    bool bExecuted_ = false;
    // Whether the element is in the node (the last execute or undo succeeded).
    bool bApplied_ = false;
};

} // namespace Quenmar::Savric
