// Getting around the map: the wheel and the touchpad pan, Control with the
// wheel and pinching zoom about the pointer, the middle button drags the map,
// zoom steps, fitting the map or the selection, the actual size, centring,
// and how a new map is first shown.
#include "GLWidgetTestSupport.h"
#include "support/SettleCamera.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>

#include <deque>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class NavigationTest : public ViewTest {
protected:
    void Wheel(QPoint angle, QPoint pixels, Qt::KeyboardModifiers modifiers, QPointF pos = {400, 300})
    {
        QWheelEvent event(pos, View().mapToGlobal(pos), pixels, angle, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&View(), &event);
    }
    // The map point under a view pixel, from the camera arithmetic.
    QPointF MapPoint(QPointF pixel) const
    {
        const Eye& eye = pWidget_->eye();
        const double fScale = UnitsPerPixel();
        return {eye.x + (pixel.x() - kWidth / 2.0) * fScale, eye.y + (kHeight / 2.0 - pixel.y()) * fScale};
    }
    void Settle() { SettleCamera(View()); }

    // Adds nodes breadth first, five children a node, until the map has nNodes.
    void Grow(std::size_t nNodes)
    {
        Document& document = *Map().GetDocument();
        std::deque<Node*> open{Root()};
        std::size_t nMade = 1;
        while (nMade < nNodes && !open.empty()) {
            Node* pParent = open.front();
            open.pop_front();
            for (int i = 0; i < 5 && nMade < nNodes; ++i, ++nMade) {
                Node* pChild = document.NewNode(pParent);
                document.ReplaceText(pChild, u"node " + std::u16string(1, char16_t(u'a' + nMade % 26)));
                open.push_back(pChild);
            }
        }
        Map().UpdateLayout();
    }
    // Whether every node's box lies inside the view.
    bool AllInside(Node* pNode, int& nCount)
    {
        ++nCount;
        const Box box = BoundsOf(pNode);
        const QPointF topLeft = MapPoint({0, 0});
        const QPointF bottomRight = MapPoint({kWidth, kHeight});
        if (box.x < topLeft.x() || box.x + box.w > bottomRight.x() || box.y < bottomRight.y() ||
            box.y + box.h > topLeft.y())
            return false;
        for (Node* pChild : pNode->Children())
            if (!AllInside(pChild, nCount))
                return false;
        return true;
    }
};

TEST_F(NavigationTest, TheWheelAndTheTouchpadPan)
{
    // Map units move against the fingers: scrolling up shows what is above.
    const double f = UnitsPerPixel();
    const struct {
        QPoint angle, pixels;
        Qt::KeyboardModifiers modifiers;
        double fDx, fDy;
    } cases[] = {
        {{0, 120}, {}, Qt::NoModifier, 0, 60 * f},             // one notch up
        {{0, -240}, {}, Qt::NoModifier, 0, -120 * f},          // two notches down
        {{0, 120}, {}, Qt::ShiftModifier, -60 * f, 0},         // Shift turns it sideways
        {{120, 0}, {}, Qt::NoModifier, -60 * f, 0},            // a tilting wheel
        {{0, 0}, {30, -45}, Qt::NoModifier, -30 * f, -45 * f}, // two fingers, both ways
        {{15, 20}, {10, 20}, Qt::NoModifier, -10 * f, 20 * f}, // pixels win over angles
    };
    for (const auto& c : cases) {
        const Eye before = View().eye();
        Wheel(c.angle, c.pixels, c.modifiers);
        EXPECT_NEAR(View().eye().x - before.x, c.fDx, 0.01) << c.angle.x() << "," << c.angle.y();
        EXPECT_NEAR(View().eye().y - before.y, c.fDy, 0.01) << c.angle.x() << "," << c.angle.y();
        EXPECT_EQ(View().eye().z, before.z);
    }
}

TEST_F(NavigationTest, ControlWheelAndPinchZoomAboutThePointer)
{
    const QPointF pointer(650, 120);
    const QPointF under = MapPoint(pointer);
    Wheel({0, 120}, {}, Qt::ControlModifier, pointer);
    EXPECT_NEAR(View().eye().z, 1200 * 0.9, 0.01);
    EXPECT_NEAR(MapPoint(pointer).x(), under.x(), 0.01);
    EXPECT_NEAR(MapPoint(pointer).y(), under.y(), 0.01);
    Wheel({0, -240}, {}, Qt::ControlModifier, pointer);
    EXPECT_NEAR(View().eye().z, 1200 / 0.9, 0.01);
    EXPECT_NEAR(MapPoint(pointer).x(), under.x(), 0.01);

    const QPointF fingers(100, 500);
    const QPointF pinched = MapPoint(fingers);
    const float fBefore = View().eye().z;
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, fingers, fingers,
                              View().mapToGlobal(fingers), 0.25, {});
    QApplication::sendEvent(&View(), &pinch);
    EXPECT_NEAR(View().eye().z, fBefore / 1.25, 0.01);
    EXPECT_NEAR(MapPoint(fingers).x(), pinched.x(), 0.01);
    EXPECT_NEAR(MapPoint(fingers).y(), pinched.y(), 0.01);
    // The zoom step follows: 1066 is nearest step 52's 1040.
    EXPECT_EQ(View().zoomStep(), 52);
}

TEST_F(NavigationTest, ZoomingStopsAtTheLimits)
{
    for (int i = 0; i < 200; ++i)
        Wheel({0, 120}, {}, Qt::ControlModifier);
    EXPECT_EQ(View().eye().z, Camera::kNearestDistance);
    EXPECT_EQ(View().zoomStep(), 99);
    for (int i = 0; i < 400; ++i)
        Wheel({0, -120}, {}, Qt::ControlModifier);
    EXPECT_EQ(View().eye().z, Camera::kFarthestDistance);
    EXPECT_EQ(View().zoomStep(), 0);
}

TEST_F(NavigationTest, MiddleDragPansAndLeavesTheSelection)
{
    Map().SetActiveNode(Root());
    GLWidget::setSceneState(SelectionSceneState::Instance(), &Map());
    const Eye before = View().eye();
    const QPoint start(200, 200);
    QTest::mousePress(&View(), Qt::MiddleButton, Qt::NoModifier, start);
    QMouseEvent move(QEvent::MouseMove, QPointF(260, 170), View().mapToGlobal(QPointF(260, 170)), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(&View(), &move);
    EXPECT_EQ(View().cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(&View(), Qt::MiddleButton, Qt::NoModifier, {260, 170});
    const double f = UnitsPerPixel();
    EXPECT_NEAR(View().eye().x, before.x - 60 * f, 0.01);
    EXPECT_NEAR(View().eye().y, before.y - 30 * f, 0.01);
    EXPECT_EQ(View().cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Map().ActiveNode(), Root());
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
}

TEST_F(NavigationTest, ZoomStepsAreATenthOfTheDistanceAndAnimate)
{
    View().zoomIn();
    EXPECT_EQ(View().eye().z, 1200.0f); // it has only begun
    Settle();
    EXPECT_NEAR(View().eye().z, 1080, 0.01);
    // A second step during the first goes on from where the first ends.
    View().zoomOut();
    View().zoomOut();
    Settle();
    EXPECT_NEAR(View().eye().z, 1080 / 0.81, 0.01);
}

TEST_F(NavigationTest, ANewMapShowsItsRootInTheMiddleAtActualSize)
{
    View().zoom(80);
    Wheel({0, 600}, {}, Qt::NoModifier);
    View().newMap();
    const Box root = BoundsOf(Root());
    EXPECT_FLOAT_EQ(View().eye().x, root.x + root.w / 2.0f);
    EXPECT_FLOAT_EQ(View().eye().y, root.y + root.h / 2.0f);
    EXPECT_EQ(View().eye().z, Camera::kActualDistance);
    EXPECT_EQ(View().zoomStep(), 50);
}

TEST_F(NavigationTest, FittingShowsEveryNode)
{
    for (std::size_t nNodes : {std::size_t(1), std::size_t(1000), std::size_t(100000)}) {
        SCOPED_TRACE(nNodes);
        View().newMap();
        Grow(nNodes);
        View().showMap(); // as after opening the map
        int nCount = 0;
        EXPECT_TRUE(AllInside(Root(), nCount));
        EXPECT_EQ(std::size_t(nCount), nNodes);
        // Away and back with the menu's fit.
        Wheel({0, 1200}, {}, Qt::ControlModifier);
        Wheel({0, 4000}, {}, Qt::NoModifier);
        View().fitMap();
        Settle();
        nCount = 0;
        EXPECT_TRUE(AllInside(Root(), nCount));
        // The fitted map fills the view: it is not merely far away.
        int x = 0, y = 0, w = 0, h = 0;
        Map().MapBounds(x, y, w, h);
        const double fShown = std::max(w / (kWidth * UnitsPerPixel()), h / (kHeight * UnitsPerPixel()));
        if (nNodes > 1) {
            EXPECT_GT(fShown, 0.8);
        }
    }
}

TEST_F(NavigationTest, FitSelectionActualSizeAndCentre)
{
    Node* pA = AddChild(Root(), "first");
    Node* pB = AddChild(Root(), "second");
    AddChild(pB, "grandchild");
    Map().SetSelectedNodes({pA, pB});
    View().fitSelection();
    Settle();
    const Box a = BoundsOf(pA);
    const Box b = BoundsOf(pB);
    const QRectF both = QRectF(a.x, a.y, a.w, a.h).united(QRectF(b.x, b.y, b.w, b.h));
    EXPECT_NEAR(View().eye().x, both.center().x(), 0.5);
    EXPECT_NEAR(View().eye().y, both.center().y(), 0.5);
    EXPECT_NEAR(View().eye().z, Camera::FitDistance(both, kWidth, kHeight), 0.5);
    EXPECT_GT(View().zoomStep(), 50); // two small nodes: closer than actual size

    View().actualSize();
    Settle();
    EXPECT_NEAR(View().eye().z, Camera::kActualDistance, 0.01);
    EXPECT_NEAR(View().eye().x, both.center().x(), 0.5); // the centre stays

    Map().SetActiveNode(pA);
    View().centreOnActive();
    Settle();
    EXPECT_NEAR(View().eye().x, a.x + a.w / 2.0, 0.5);
    EXPECT_NEAR(View().eye().y, a.y + a.h / 2.0, 0.5);
    EXPECT_NEAR(View().eye().z, Camera::kActualDistance, 0.01);
}

} // namespace
