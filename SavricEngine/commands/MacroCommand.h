#pragma once

#include "commands/Command.h"

#include <memory>
#include <vector>

namespace Quenmar::Savric {

// Runs a list of commands as one edit. It owns them. A failing step rolls the
// earlier steps back, so the macro either runs whole or changes nothing.
class MacroCommand : public Command {
public:
    explicit MacroCommand(CommandKind kind = CommandKind::Edit) : kind_(kind) {}
    ~MacroCommand() override;

    // Null for an empty list; otherwise the last command's result.
    Node* Execute() override;
    // Reverse order; the result of the last command run (the first one's).
    Node* Unexecute() override;

    CommandKind Kind() const override { return kind_; }

    void Add(std::unique_ptr<Command> pCommand);
    std::size_t Count() const { return commands_.size(); }

protected:
    // Appends the other macro's commands, which have run, leaving it empty.
    void TakeFrom(MacroCommand& other);

private:
    CommandKind kind_;
    std::vector<std::unique_ptr<Command>> commands_;
};

} // namespace Quenmar::Savric
