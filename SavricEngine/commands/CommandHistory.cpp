#include "commands/CommandHistory.h"

#include "base/Assert.h"
#include "commands/Command.h"

#include <algorithm>

namespace Quenmar::Savric {

namespace {

bool Holds(const std::vector<std::unique_ptr<Command>>& vCommands, const Command* pCommand)
{
    return std::any_of(vCommands.begin(), vCommands.end(),
                       [pCommand](const std::unique_ptr<Command>& p) { return p.get() == pCommand; });
}

} // namespace

CommandHistory::CommandHistory() = default;

CommandHistory::~CommandHistory()
{
    Clear();
}

const Command* CommandHistory::Top() const
{
    return undo_.empty() ? nullptr : undo_.back().get();
}

void CommandHistory::DropRedo()
{
    // A saved position among the dropped commands can never be reached again.
    if (pSavedTop_ && Holds(redo_, pSavedTop_))
        bSavedReachable_ = false;
    redo_.clear();
}

Node* CommandHistory::Execute(std::unique_ptr<Command> pCommand)
{
    if (!SAVRIC_CHECK(pCommand))
        return nullptr;
    Node* pResult = pCommand->Execute();
    // A saved top must stay as it was saved, or the save would seem current.
    const bool bJoins = pResult && bStepOpen_ && !undo_.empty() && !(bSavedReachable_ && Top() == pSavedTop_) &&
                        undo_.back()->Absorb(*pCommand);
    if (pResult && !bJoins)
        undo_.push_back(std::move(pCommand));
    else
        pCommand.reset();
    bStepOpen_ = pResult != nullptr;
    DropRedo();
    return pResult;
}

Node* CommandHistory::Undo()
{
    if (undo_.empty())
        return nullptr;
    bStepOpen_ = false;
    const bool bWasSaved = IsAtSavedPosition();
    std::unique_ptr<Command> pCommand = std::move(undo_.back());
    undo_.pop_back();
    if (!SAVRIC_CHECK(pCommand))
        return nullptr;
    Node* pResult = pCommand->Unexecute();
    if (pResult) {
        redo_.push_back(std::move(pCommand));
        return pResult;
    }
    // The failed undo left the map as it was, but the command's effect can
    // no longer be taken back: a save older than it is out of reach, and a
    // save at this very position moves to the new top.
    if (bWasSaved)
        pSavedTop_ = Top();
    else if (!Holds(redo_, pSavedTop_))
        bSavedReachable_ = false;
    return nullptr;
}

Node* CommandHistory::Redo()
{
    if (redo_.empty())
        return nullptr;
    bStepOpen_ = false;
    std::unique_ptr<Command> pCommand = std::move(redo_.back());
    redo_.pop_back();
    if (!SAVRIC_CHECK(pCommand))
        return nullptr;
    Node* pResult = pCommand->Execute();
    if (pResult) {
        undo_.push_back(std::move(pCommand));
        return pResult;
    }
    // The map stays without this command's effect: saves that came after it
    // are out of reach.
    if (pSavedTop_ == pCommand.get() || (pSavedTop_ && Holds(redo_, pSavedTop_)))
        bSavedReachable_ = false;
    return nullptr;
}

void CommandHistory::Clear()
{
    undo_.clear();
    redo_.clear();
    // A cleared history starts afresh: the map it belongs to is refilled
    // (new map, opened file) and counts as unmodified.
    pSavedTop_ = nullptr;
    bSavedReachable_ = true;
    bStepOpen_ = false;
}

void CommandHistory::MarkSaved()
{
    pSavedTop_ = Top();
    bSavedReachable_ = true;
}

bool CommandHistory::IsAtSavedPosition() const
{
    return bSavedReachable_ && Top() == pSavedTop_;
}

} // namespace Quenmar::Savric
