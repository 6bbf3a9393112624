#include "drivers/ElbowPath.h"

#include "model/Connector.h"
#include "model/Node.h"

namespace {

// How far the control points pull the curve, in parts of the connector's size.
constexpr qreal rVerticalPull = 0.7;
constexpr qreal rHorizontalPull = 0.5;

} // namespace

std::array<QPoint, 4> ElbowPath(Quenmar::Savric::Node* pParent, Quenmar::Savric::Node* pChild)
{
    int px = 0, py = 0, pw = 0, ph = 0, cx = 0, cy = 0, cw = 0, ch = 0;
    pParent->GetBounds(px, py, pw, ph);
    pChild->GetBounds(cx, cy, cw, ch);
    const int nParentY = py + ph / 2;
    const int nChildY = cy + ch / 2;
    if (px + pw < cx) {
        const int nMiddle = px + pw + (cx - px - pw) / 2;
        return {QPoint(px + pw, nParentY), QPoint(nMiddle, nParentY), QPoint(nMiddle, nChildY), QPoint(cx, nChildY)};
    }
    const int nMiddle = px - (px - cx - cw) / 2;
    return {QPoint(px, nParentY), QPoint(nMiddle, nParentY), QPoint(nMiddle, nChildY), QPoint(cx + cw, nChildY)};
}

QPainterPath CurvePath(Quenmar::Savric::Connector* pConnector)
{
    Quenmar::Savric::Node* pStart = pConnector->BeginNode();
    Quenmar::Savric::Node* pEnd = pConnector->EndNode();
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pConnector->GetBounds(nX, nY, nWidth, nHeight);
    const QPointF start(pConnector->StartX(), pConnector->StartY());
    const QPointF end(pConnector->EndX(), pConnector->EndY());
    const QPointF control1(start.x(), start.y() < end.y() ? start.y() + rVerticalPull * nHeight
                                                          : start.y() - rVerticalPull * nHeight);
    const bool bChildOnRight = pStart->X() < pEnd->X();
    const QPointF control2(bChildOnRight ? end.x() - rHorizontalPull * nWidth : end.x() + rHorizontalPull * nWidth,
                           end.y());
    QPainterPath path(start);
    path.cubicTo(control1, control2, end);
    return path;
}
