/*
 * Runs the commands it owns in order and undoes them in reverse, so each undo finds the state its
 * command left behind. A null result counts as failure and makes the macro turn back.
 */
#include "commands/MacroCommand.h"

#include "base/Assert.h"

namespace Quenmar::Savric {

MacroCommand::~MacroCommand() = default;

void MacroCommand::Add(std::unique_ptr<Command> pCommand)
{
    if (!SAVRIC_CHECK(pCommand))
        return;
    commands_.push_back(std::move(pCommand));
}

void MacroCommand::TakeFrom(MacroCommand& other)
{
    for (std::unique_ptr<Command>& pCommand : other.commands_)
        commands_.push_back(std::move(pCommand));
    // Moving leaves null pointers behind, which the other macro would otherwise still count and
    // call.
    other.commands_.clear();
}

Node* MacroCommand::Execute()
{
    Node* pResult = nullptr;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        pResult = commands_[i]->Execute();
        if (!pResult) {
            // Undo what already ran so that the failed macro leaves the map as it was.
            for (std::size_t j = i; j-- > 0;)
                commands_[j]->Unexecute();
            return nullptr;
        }
    }
    return pResult;
}

Node* MacroCommand::Unexecute()
{
    Node* pResult = nullptr;
    // The test comes before the decrement, so the unsigned index never wraps: three commands give
    // 2, 1, 0.
    for (std::size_t i = commands_.size(); i-- > 0;) {
        pResult = commands_[i]->Unexecute();
        if (!pResult) {
            // If undo fails at index 1 of three, only command 2 was undone, so only that one runs
            // again.
            for (std::size_t j = i + 1; j < commands_.size(); ++j)
                commands_[j]->Execute();
            return nullptr;
        }
    }
    return pResult;
}

} // namespace Quenmar::Savric
