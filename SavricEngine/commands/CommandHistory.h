#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace Quenmar::Savric {

class Command;
class Node;

// The undo list and the redo list; the last element of each is the next to
// undo or redo. Both own their commands.
class CommandHistory {
public:
    CommandHistory();
    ~CommandHistory();
    CommandHistory(const CommandHistory&) = delete;
    CommandHistory& operator=(const CommandHistory&) = delete;

    // Runs the command; keeps it on success, deletes it on failure. Either way
    // the redo list is emptied. A command that the last one absorbs (typing
    // on in the same node) joins that step, unless a save, an undo, a redo
    // or EndStep came between them.
    Node* Execute(std::unique_ptr<Command> pCommand);
    // The next command starts a step of its own (the user stopped editing).
    void EndStep() { bStepOpen_ = false; }
    // The commands the next undo and redo would take back or do again (null: none).
    const Command* NextUndo() const { return Top(); }
    const Command* NextRedo() const { return redo_.empty() ? nullptr : redo_.back().get(); }
    Node* Undo();
    Node* Redo();
    void Clear();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    std::size_t UndoCount() const { return undo_.size(); }
    std::size_t RedoCount() const { return redo_.size(); }

    // The saved position: the map is unmodified exactly when the history stands
    // where it stood at the last MarkSaved. A dropped redo list or a dropped
    // command can make that position unreachable; then the map stays modified
    // until the next save. A new or cleared history stands at its saved position.
    void MarkSaved();
    bool IsAtSavedPosition() const;

private:
    const Command* Top() const;
    void DropRedo();

    std::vector<std::unique_ptr<Command>> undo_;
    std::vector<std::unique_ptr<Command>> redo_;
    // The command on top of the undo list at the last save (null: empty list).
    const Command* pSavedTop_ = nullptr;
    bool bSavedReachable_ = true;
    // Whether the top command may still absorb the next one.
    bool bStepOpen_ = false;
};

} // namespace Quenmar::Savric
