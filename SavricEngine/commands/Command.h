#pragma once

namespace Quenmar::Savric {

class Node;

// What an edit does, for the names the Edit menu gives its undo steps.
enum class CommandKind {
    Edit,
    Typing,
    InsertImage,
    NewNode,
    DeleteNode,
    MoveNode,
    Paste,
    Format,
    BackgroundColor,
    Fold,
    Link,
    Icons,
    Note
};

// One undoable edit. Commands hold plain pointers into the glyph factory's
// store. What a command took off the map, or made and took back, is on no map
// while the command stands so; a command dropped in that state destroys it
// through the document.
class Command {
public:
    virtual ~Command() = default;
    // Performs the edit (again, for redo); the node to make active, or null
    // when the command did not run.
    virtual Node* Execute() = 0;
    // Reverts the edit; the node to make active, or null on failure.
    virtual Node* Unexecute() = 0;
    virtual CommandKind Kind() const { return CommandKind::Edit; }
    // Takes the edit that ran right after this one into this one, so that
    // both undo as one step; false (the default) keeps them apart.
    virtual bool Absorb(Command& next)
    {
        (void)next;
        return false;
    }
};

} // namespace Quenmar::Savric
