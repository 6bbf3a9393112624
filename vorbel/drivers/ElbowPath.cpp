#include "drivers/ElbowPath.h"

#include "model/Connector.h"
#include "model/Node.h"

#include <algorithm>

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

namespace {

// The start, the two control points and the end of a curved connector.
std::array<QPointF, 4> CurvePoints(Quenmar::Savric::Connector* pConnector)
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
    return {start, control1, control2, end};
}

QPointF Lerp(const QPointF& a, const QPointF& b, qreal t)
{
    return a + (b - a) * t;
}

// The curve's points from t to its end, as a curve of their own (de Casteljau).
std::array<QPointF, 4> From(const std::array<QPointF, 4>& p, qreal t)
{
    const QPointF p01 = Lerp(p[0], p[1], t), p12 = Lerp(p[1], p[2], t), p23 = Lerp(p[2], p[3], t);
    const QPointF p012 = Lerp(p01, p12, t), p123 = Lerp(p12, p23, t);
    return {Lerp(p012, p123, t), p123, p23, p[3]};
}

// The curve's points from its start to t.
std::array<QPointF, 4> To(const std::array<QPointF, 4>& p, qreal t)
{
    const std::array<QPointF, 4> reversed = From({p[3], p[2], p[1], p[0]}, 1 - t);
    return {reversed[3], reversed[2], reversed[1], reversed[0]};
}

qreal CurveY(const std::array<QPointF, 4>& p, qreal t)
{
    const qreal s = 1 - t;
    return s * s * s * p[0].y() + 3 * s * s * t * p[1].y() + 3 * s * t * t * p[2].y() + t * t * t * p[3].y();
}

QPainterPath PathOf(const std::array<QPointF, 4>& p)
{
    QPainterPath path(p[0]);
    path.cubicTo(p[1], p[2], p[3]);
    return path;
}

} // namespace

QPainterPath CurvePath(Quenmar::Savric::Connector* pConnector)
{
    return PathOf(CurvePoints(pConnector));
}

QPainterPath CurvePathWithin(Quenmar::Savric::Connector* pConnector, qreal rTop, qreal rBottom)
{
    const std::array<QPointF, 4> points = CurvePoints(pConnector);
    // The heights at even steps of t: the curve rises or falls steadily
    // between two of them (but for a slight bulge, which the step either
    // side covers).
    constexpr int kSteps = 64;
    int nFirst = -1, nLast = -1;
    qreal rPrevious = CurveY(points, 0);
    for (int i = 1; i <= kSteps; ++i) {
        const qreal rY = CurveY(points, qreal(i) / kSteps);
        if (std::max(rPrevious, rY) >= rTop && std::min(rPrevious, rY) <= rBottom) {
            if (nFirst < 0)
                nFirst = i - 1;
            nLast = i;
        }
        rPrevious = rY;
    }
    if (nFirst < 0)
        return QPainterPath();
    // Where the curve crosses into the heights within the first step, and out
    // of them within the last; a step that does not cross is taken whole.
    const auto crossing = [&](qreal tOutside, qreal tInside) {
        const qreal rOutside = CurveY(points, tOutside);
        const qreal rEdge = rOutside < rTop ? rTop : rBottom;
        if (rOutside >= rTop && rOutside <= rBottom)
            return tOutside;
        if ((CurveY(points, tInside) - rEdge) * (rOutside - rEdge) > 0)
            return tOutside;
        for (int i = 0; i < 30; ++i) {
            const qreal tMiddle = (tOutside + tInside) / 2;
            if ((CurveY(points, tMiddle) - rEdge) * (rOutside - rEdge) > 0)
                tOutside = tMiddle;
            else
                tInside = tMiddle;
        }
        return tOutside;
    };
    const qreal t0 = crossing(nFirst / qreal(kSteps), (nFirst + 1) / qreal(kSteps));
    const qreal t1 = crossing(nLast / qreal(kSteps), (nLast - 1) / qreal(kSteps));
    if (t0 <= 0 && t1 >= 1)
        return PathOf(points);
    // From t0 on, of the curve up to t1: t0 is t0 / t1 of the way along that part.
    return PathOf(From(To(points, t1), t0 / t1));
}
