/*
 * Swaps a node's note for another text and keeps the replaced one for undo.
 */
#include "commands/NoteCommand.h"

#include "base/Assert.h"
#include "model/Node.h"

#include <utility>

namespace Quenmar::Savric {

NoteCommand::NoteCommand(Node* pNode, WString strNote) : pNode_(pNode), strNote_(std::move(strNote)) {}

Node* NoteCommand::Execute()
{
    if (!SAVRIC_CHECK(pNode_))
        return nullptr;
    strBefore_ = pNode_->Note();
    pNode_->SetNote(strNote_);
    return pNode_;
}

Node* NoteCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pNode_))
        return nullptr;
    pNode_->SetNote(strBefore_);
    return pNode_;
}

bool NoteCommand::Absorb(Command& next)
{
    auto* pNext = dynamic_cast<NoteCommand*>(&next);
    if (!pNext || pNext->pNode_ != pNode_)
        return false;
    // Only the later text is taken over. strBefore_ still holds the note from before the first
    // change, so one undo takes back the whole run.
    strNote_ = pNext->strNote_;
    return true;
}

} // namespace Quenmar::Savric
