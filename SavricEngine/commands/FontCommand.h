#pragma once

#include "base/Types.h"
#include "commands/Command.h"

namespace Quenmar::Savric {

class Document;
class Character;

// Gives every character of a node one format; undo gives them all the format
// the node's first character had.
class FontCommand : public Command {
public:
    FontCommand(Document* pDocument, Node* pGlyph, const WString& strFamily, Int16 nHeight, Int16 nStyle, Color color,
                Color backColor);

    Node* Execute() override;
    Node* Unexecute() override;
    CommandKind Kind() const override { return CommandKind::Format; }

private:
    Document* pDocument_;
    Node* pGlyph_;
    WString strFamily_;
    Int16 nHeight_;
    Int16 nStyle_;
    Color color_;
    Color backColor_;
    Character* pChar_ = nullptr;
};

} // namespace Quenmar::Savric
