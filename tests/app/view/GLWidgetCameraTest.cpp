// The camera: zoom steps, view-to-map conversion and panning with the mouse.
#include "GLWidgetTestSupport.h"

#include <QSignalSpy>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

using CameraTest = ViewTest;

TEST_F(CameraTest, ZoomStepsSelectTheCameraDistance)
{
    const struct {
        int nStep;
        float fDistance;
    } cases[] = {{0, 6600}, {9, 5800}, {37, 2600}, {50, 1200}, {64, 430}, {83, 102}, {99, 50}, {-5, 6600}, {140, 50}};
    for (const auto& c : cases) {
        View().zoom(c.nStep);
        EXPECT_EQ(View().eye().z, c.fDistance) << c.nStep;
        EXPECT_EQ(View().zoomStep(), std::clamp(c.nStep, 0, 99));
    }
}

TEST_F(CameraTest, ZoomChangedOnlyOnRealChange)
{
    const Eye before = View().eye();
    QSignalSpy spy(&View(), &GLWidget::zoomChanged);
    View().zoom(50); // already there
    EXPECT_EQ(spy.count(), 0);
    View().zoom(99);
    View().zoom(120); // clamped to the same step
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 99);
    // Zooming keeps the point at the centre.
    EXPECT_EQ(View().eye().x, before.x);
    EXPECT_EQ(View().eye().y, before.y);
}

TEST_F(CameraTest, MapFromViewFollowsTheCamera)
{
    // The map point under a pixel: the eye plus the pixel's offset from the
    // view centre times the map units per pixel of a 45 degree field of view.
    const struct {
        int nStep;
        int x, y;
    } cases[] = {{50, 400, 299}, {50, 0, 0}, {50, 799, 599}, {20, 123, 456}, {80, 700, 50}, {99, 400, 300}};
    for (const auto& c : cases) {
        View().zoom(c.nStep);
        Frame();
        const double fScale = UnitsPerPixel();
        const double fExpectedX = View().eye().x + (c.x - kWidth / 2.0) * fScale;
        const double fExpectedY = View().eye().y + (kHeight / 2.0 - 1 - c.y) * fScale;
        int nMapX = 0, nMapY = 0;
        View().mapFromView(c.x, c.y, nMapX, nMapY);
        EXPECT_NEAR(nMapX, fExpectedX, 1.0) << c.nStep << ": " << c.x << ", " << c.y;
        EXPECT_NEAR(nMapY, fExpectedY, 1.0) << c.nStep << ": " << c.x << ", " << c.y;
    }
}

TEST_F(CameraTest, EnsureVisiblePansOnlyAsFarAsNeeded)
{
    Node* pChild = AddChild(Root(), "Child");
    View().zoom(75); // distance 200: half height trunc(82.8) = 82, half width 82 * 4/3
    const Eye start = View().eye();
    const Box box = BoundsOf(pChild);
    const double fHalfHeight = 82;
    const double fHalfWidth = fHalfHeight * kWidth / kHeight;
    ASSERT_GT(box.x + box.w, start.x + fHalfWidth); // starts off to the right
    View().ensureVisible(pChild);
    EXPECT_NEAR(View().eye().x, box.x + box.w - fHalfWidth, 0.01);
    // The child lies within the view vertically already: no vertical pan.
    ASSERT_LE(box.y + box.h, start.y + fHalfHeight);
    EXPECT_EQ(View().eye().y, start.y);

    // Back to the root, which is now off to the left.
    const Box root = BoundsOf(Root());
    View().ensureVisible(Root());
    EXPECT_NEAR(View().eye().x, root.x + fHalfWidth, 0.01);
}

TEST_F(CameraTest, ControlDragPansTheCamera)
{
    const Eye start = View().eye();
    QTest::mousePress(&View(), Qt::LeftButton, Qt::ControlModifier, {400, 300});
    // 100 pixels to the right at distance 1200 moves the camera 80 units left.
    QMouseEvent move(QEvent::MouseMove, QPointF(500, 280), View().mapToGlobal(QPointF(500, 280)), Qt::NoButton,
                     Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(&View(), &move);
    EXPECT_FLOAT_EQ(View().eye().x, start.x - 80.0f);
    EXPECT_FLOAT_EQ(View().eye().y, start.y - 16.0f);
    EXPECT_EQ(View().cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::ControlModifier, {500, 280});
    EXPECT_EQ(View().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CameraTest, LongPressOnEmptySpacePansWithTheMouse)
{
    const Eye start = View().eye();
    const QPoint empty(50, 50);
    ASSERT_EQ(Map().GlyphAt(empty.x(), empty.y(), View().openGLPainter()), nullptr);
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, empty);
    QTest::qWait(450);
    EXPECT_EQ(View().cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(&View(), empty + QPoint(150, 0));
    EXPECT_FLOAT_EQ(View().eye().x, start.x - 120.0f);
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, empty + QPoint(150, 0));
    EXPECT_EQ(GLWidget::sceneState(), NavigationSceneState::Instance());
    EXPECT_EQ(View().cursor().shape(), Qt::ArrowCursor);
}

} // namespace
