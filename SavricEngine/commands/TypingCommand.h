#pragma once

#include "commands/MacroCommand.h"

namespace Quenmar::Savric {

// The characters typed into one node and the text removed there with
// Backspace or Delete, one after the other: one undo step for the user.
class TypingCommand : public MacroCommand {
public:
    TypingCommand(Node* pGlyph, std::unique_ptr<Command> pFirst);

    // Takes in the next typing into the same node.
    bool Absorb(Command& next) override;

private:
    Node* pGlyph_;
};

} // namespace Quenmar::Savric
