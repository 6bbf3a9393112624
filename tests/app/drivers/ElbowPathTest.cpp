// The elbow connector's corners, which the screen and the paint-device
// painters both draw, and the pieces of a curved connector a band of a tall
// picture strokes.
#include "support/ModelTestSupport.h"

#include "drivers/ElbowPath.h"

#include <QPolygonF>

#include <array>
#include <cmath>

using namespace Quenmar::Savric;

namespace {

class ElbowPathTest : public Support::ModelTest {};

TEST_F(ElbowPathTest, JoinsTheFacingSidesThroughTheMiddleOfTheGap)
{
    Node* pChild = AddChild(Root(), u"child");
    model().UpdateLayout();
    Root()->SetPosition(300, 200);
    int px, py, pw, ph, cx, cy, cw, ch;
    Root()->GetBounds(px, py, pw, ph);
    pChild->GetBounds(cx, cy, cw, ch);
    const int nParentY = py + ph / 2;
    const int nChildY = py + 60 + ch / 2;

    struct Case {
        const char* pszName;
        int nChildX;
        // Where the line leaves the parent, turns, and meets the child.
        int nParentSide, nMiddle, nChildSide;
    };
    const Case cases[] = {
        {"right", px + pw + 100, px + pw, px + pw + 50, px + pw + 100},
        {"right, odd gap", px + pw + 101, px + pw, px + pw + 50, px + pw + 101},
        {"left", px - 100 - cw, px, px - 50, px - 100},
        // Not right of the parent's right edge: joined on the parent's left,
        // the halving of the negative gap truncated toward zero.
        {"inside the parent's width", px + 10, px, px + (10 + cw) / 2, px + 10 + cw},
    };
    for (const Case& c : cases) {
        pChild->SetPosition(c.nChildX, py + 60);
        const std::array<QPoint, 4> expected = {QPoint(c.nParentSide, nParentY), QPoint(c.nMiddle, nParentY),
                                                QPoint(c.nMiddle, nChildY), QPoint(c.nChildSide, nChildY)};
        EXPECT_EQ(expected, ElbowPath(Root(), pChild)) << c.pszName;
    }
}

// A piece holds every point of the curve between the two heights, and little
// beyond them: the ends of a band's piece lie just outside the band.
TEST_F(ElbowPathTest, ACurvesPieceHoldsWhatLiesBetweenTheHeights)
{
    Node* pChild = AddChild(Root(), u"child");
    model().UpdateLayout();
    pChild->SetPosition(Root()->X() + 400, Root()->Y() + 20000);
    Connector* pConnector = pChild->GetConnector();
    ASSERT_NE(pConnector, nullptr);
    const QPainterPath whole = CurvePath(pConnector);
    const QRectF box = whole.boundingRect();
    ASSERT_GT(box.height(), 19000);

    // On the piece: within a fraction of a unit of its flattened outline.
    const auto distance = [](const QPolygonF& polygon, QPointF point) {
        qreal rBest = 1e9;
        for (int i = 0; i + 1 < polygon.size(); ++i) {
            const QPointF a = polygon[i], d = polygon[i + 1] - a;
            const qreal rLength = QPointF::dotProduct(d, d);
            const qreal t = rLength > 0 ? std::clamp(QPointF::dotProduct(point - a, d) / rLength, 0.0, 1.0) : 0.0;
            const QPointF offset = point - (a + d * t);
            rBest = std::min(rBest, std::hypot(offset.x(), offset.y()));
        }
        return rBest;
    };
    const qreal rTop = box.top(), rHeight = box.height();
    const struct {
        qreal rFrom, rTo;
    } ranges[] = {{0.0, 0.01}, {0.3, 0.31}, {0.5, 0.6}, {0.995, 1.0}, {-0.1, 1.1}};
    for (const auto& range : ranges) {
        const qreal rFrom = rTop + range.rFrom * rHeight, rTo = rTop + range.rTo * rHeight;
        SCOPED_TRACE(rFrom);
        const QPainterPath piece = CurvePathWithin(pConnector, rFrom, rTo);
        ASSERT_FALSE(piece.isEmpty());
        const QPolygonF outline = piece.toFillPolygon();
        for (int i = 0; i <= 4000; ++i) {
            const QPointF point = whole.pointAtPercent(i / 4000.0);
            if (point.y() >= rFrom && point.y() <= rTo) {
                ASSERT_LT(distance(outline, point), 0.5) << point.x() << ", " << point.y();
            }
        }
        EXPECT_GE(piece.boundingRect().top(), std::max(rTop, rFrom) - rHeight / 64);
        EXPECT_LE(piece.boundingRect().bottom(), std::min(box.bottom(), rTo) + rHeight / 64);
    }
    EXPECT_EQ(CurvePathWithin(pConnector, rTop - 1000, rTop - 10), QPainterPath());
    EXPECT_EQ(CurvePathWithin(pConnector, rTop - 10, box.bottom() + 10), whole);
}

} // namespace
