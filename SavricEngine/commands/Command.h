#pragma once

namespace Quenmar::Savric {

class Node;

// One undoable edit. Commands hold plain pointers into the glyph factory's
// store and never delete glyphs.
class Command {
public:
    virtual ~Command() = default;
    // Performs the edit (again, for redo); the node to make active, or null
    // when the command did not run.
    virtual Node* Execute() = 0;
    // Reverts the edit; the node to make active, or null on failure.
    virtual Node* Unexecute() = 0;
};

} // namespace Quenmar::Savric
