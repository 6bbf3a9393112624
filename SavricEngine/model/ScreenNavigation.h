#pragma once

#include "model/Node.h"

namespace Quenmar::Savric {

// The four ways an arrow key points on screen.
enum class ScreenDirection { Left, Right, Up, Down };

// Which side of the root a node is drawn on; the root itself is in the centre.
enum class ScreenSide { Centre, Left, Right };

// Finds nodes by where they are drawn (map y grows upwards), so that keys
// move the way they point whatever the tree order is. Only shown nodes count:
// the subtree of a folded node is hidden.
class ScreenNavigation {
public:
    explicit ScreenNavigation(Node* pRoot) : pRoot_(pRoot) {}

    ScreenSide SideOf(Node* pNode) const;
    // The node an arrow key in the direction goes to from pFrom, or null when
    // there is none that way. Outwards from the root is the first child (of a
    // folded node too: the caller unfolds it); from the root itself, the child
    // on that side nearest the root's height. Inwards is the parent. Up and
    // Down go to the nearest shown node of the same level and side above or
    // below, across to cousins at the end of a branch.
    Node* Next(Node* pFrom, ScreenDirection direction) const;
    // The sibling drawn nearest above or below the node on its side, or null.
    Node* SiblingOnScreen(Node* pNode, ScreenDirection direction) const;
    // Whether the direction points away from the root for a node on that side.
    static bool IsOutwards(ScreenSide side, ScreenDirection direction);

private:
    Node* Outwards(Node* pFrom, ScreenDirection direction) const;
    Node* Vertical(Node* pFrom, bool bUp) const;

    Node* pRoot_;
};

} // namespace Quenmar::Savric
