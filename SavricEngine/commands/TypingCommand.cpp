/*
 * Gathers successive edits of one node into a single macro, moving an absorbed command's steps
 * behind its own so that undo runs them backwards.
 */
#include "commands/TypingCommand.h"

namespace Quenmar::Savric {

TypingCommand::TypingCommand(Node* pGlyph, std::unique_ptr<Command> pFirst)
    : MacroCommand(CommandKind::Typing), pGlyph_(pGlyph)
{
    Add(std::move(pFirst));
}

bool TypingCommand::Absorb(Command& next)
{
    auto* pNext = dynamic_cast<TypingCommand*>(&next);
    if (!pNext || pNext->pGlyph_ != pGlyph_)
        return false;
    TakeFrom(*pNext);
    return true;
}

} // namespace Quenmar::Savric
