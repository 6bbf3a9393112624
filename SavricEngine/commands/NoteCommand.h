#pragma once

#include "base/Types.h"
#include "commands/Command.h"

namespace Quenmar::Savric {

// Replaces a node's note. Further changes to the same node's note while the
// step is open (the user typing on in the note) join this step, as typing in
// a node's text does.
class NoteCommand : public Command {
public:
    NoteCommand(Node* pNode, WString strNote);

    Node* Execute() override;
    Node* Unexecute() override;
    CommandKind Kind() const override { return CommandKind::Note; }
    bool Absorb(Command& next) override;

private:
    Node* pNode_;
    WString strNote_;
    WString strBefore_;
};

} // namespace Quenmar::Savric
