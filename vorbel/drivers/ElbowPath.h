#pragma once

#include <QPainterPath>
#include <QPoint>

#include <array>

namespace Quenmar::Savric {
class Connector;
class Node;
} // namespace Quenmar::Savric

// The corners of an elbow connector's three lines from the parent to the
// child: out of the parent's side at its centre height, to the middle of the
// gap, across to the child's centre height, and on to the child's facing side.
// A child that does not start right of the parent's right edge is joined on
// the parent's left. Halvings truncate toward zero.
std::array<QPoint, 4> ElbowPath(Quenmar::Savric::Node* pParent, Quenmar::Savric::Node* pChild);

// A curved connector from its start to its end point: it leaves the parent
// vertically and reaches the child horizontally.
QPainterPath CurvePath(Quenmar::Savric::Connector* pConnector);
// The one piece of that curve that holds every part of it between the heights
// rTop and rBottom (rTop below rBottom): a band of a tall picture strokes only
// what it shows of a connector that spans many bands. The whole curve when
// it lies between them, empty when no part does.
QPainterPath CurvePathWithin(Quenmar::Savric::Connector* pConnector, qreal rTop, qreal rBottom);

// The width of a curved connector's line.
inline constexpr int kCurvePenWidth = 10;
