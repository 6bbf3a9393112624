#pragma once

#include <QPoint>

#include <array>

namespace Quenmar::Savric {
class Node;
}

// The corners of an elbow connector's three lines from the parent to the
// child: out of the parent's side at its centre height, to the middle of the
// gap, across to the child's centre height, and on to the child's facing side.
// A child that does not start right of the parent's right edge is joined on
// the parent's left. Halvings truncate toward zero.
std::array<QPoint, 4> ElbowPath(Quenmar::Savric::Node* pParent, Quenmar::Savric::Node* pChild);
