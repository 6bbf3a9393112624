// Mouse interaction through Qt Test's event helpers: clicks, node drags,
// the selection rectangle and folder marks.
#include "GLWidgetTestSupport.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTimer>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Sends synthetic mouse events to the view and then checks the active node, the selection, the
// scene state or the folding. Every test starts with a root that has the children A and B, the
// root active and one frame drawn, so map boxes can be turned into view pixels. Tests that press
// on a node and then move call WatchForDrag first. Its timer fills nDrags_ and strDragText_, which
// are read after a wait longer than the timer's interval.
class MouseTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        pA_ = AddChild(Root(), "A");
        pB_ = AddChild(Root(), "B");
        // Adding a child makes it active, so B would be active here. With the root active again, a
        // click on A or B has to change something to pass.
        Map().SetActiveNode(Root());
        Frame();
    }

    // Watches for a node drag while the test acts: a drag that starts is
    // recorded and cancelled, so its nested event loop cannot hang the test.
    void WatchForDrag()
    {
        // The timer repeats and belongs to the view widget, so it keeps polling inside a drag's
        // nested event loop and dies with the widget.
        auto* pTimer = new QTimer(pWidget_.get());
        pTimer->setInterval(50);
        QObject::connect(pTimer, &QTimer::timeout, pWidget_.get(), [this] {
            if (auto* pDrag = pWidget_->findChild<QDrag*>()) {
                ++nDrags_;
                // The text is copied before the cancel, while the drag object is certain to exist.
                strDragText_ = pDrag->mimeData()->text();
                QDrag::cancel();
            }
        });
        pTimer->start();
    }
    void Move(QPoint pos) { QTest::mouseMove(&View(), pos); }

    Node* pA_ = nullptr;
    Node* pB_ = nullptr;
    int nDrags_ = 0;
    QString strDragText_;
    const QPoint empty_{50, 50};
};

TEST_F(MouseTest, ClickOnANodeSelectsIt)
{
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, CenterOf(pA_));
    EXPECT_EQ(Map().ActiveNode(), pA_);
    EXPECT_TRUE(pA_->IsSelected());
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
}

TEST_F(MouseTest, ClickWithJitterIsStillAClick)
{
    WatchForDrag();
    const QPoint pos = CenterOf(pB_);
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, pos);
    // Both moves stay within one pixel per axis, short of Qt's default drag distance of 10.
    Move(pos + QPoint(1, 0));
    Move(pos + QPoint(1, 1));
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, pos + QPoint(1, 1));
    // Two timer periods pass, so a drag wrongly begun would have been counted.
    QTest::qWait(100);
    EXPECT_EQ(nDrags_, 0);
    EXPECT_EQ(Map().ActiveNode(), pB_);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
}

TEST_F(MouseTest, MovingPastTheDragDistanceDragsTheNodeText)
{
    WatchForDrag();
    const QPoint pos = CenterOf(pA_);
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, pos);
    // The move is exactly the drag distance, so reaching it must be enough to start the drag.
    Move(pos + QPoint(QApplication::startDragDistance(), 0));
    QTest::qWait(100);
    EXPECT_EQ(nDrags_, 1);
    EXPECT_EQ(strDragText_, "A");
}

TEST_F(MouseTest, DraggingTheRootDoesNothing)
{
    WatchForDrag();
    const QPoint pos = CenterOf(Root());
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, pos);
    // 40 pixels each way is far past the default distance, so it is the root that prevents the
    // drag, not a short move.
    Move(pos + QPoint(40, 40));
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, pos + QPoint(40, 40));
    QTest::qWait(100);
    EXPECT_EQ(nDrags_, 0);
    EXPECT_EQ(Root()->Children().size(), 2u);
}

TEST_F(MouseTest, ClickOnEmptySpaceLeavesNoActiveNode)
{
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        // Set again for each button, because the left click has already cleared the active node
        // and the right click would prove nothing.
        Map().SetActiveNode(pA_);
        QTest::mouseClick(&View(), button, Qt::NoModifier, empty_);
        EXPECT_EQ(Map().ActiveNode(), nullptr) << button;
        EXPECT_EQ(GLWidget::sceneState(), NavigationSceneState::Instance()) << button;
    }
}

TEST_F(MouseTest, RubberBandSelectsTheNodesItTouches)
{
    // Two grandchildren stacked on the same side, beyond A.
    Node* pA1 = AddChild(pA_, "A1");
    Node* pA2 = AddChild(pA_, "A2");
    Map().SetActiveNode(Root());
    View().ensureVisible(pA1);
    View().ensureVisible(pA2);
    Frame();
    const Box a1 = BoundsOf(pA1);
    const Box a2 = BoundsOf(pA2);
    // From empty space right of both to a point inside their column,
    // spanning both vertically.
    const QPoint start = ToView(std::max(a1.x + a1.w, a2.x + a2.w) + 20, std::max(a1.y + a1.h, a2.y + a2.h) + 5);
    // Map y grows upwards. With A1 at y 40 and A2 at y 10, both 20 high, the band runs from 65
    // down to 5 and covers both.
    const QPoint end = ToView(std::max(a1.x, a2.x) + 5, std::min(a1.y, a2.y) - 5);
    // A press on a node would not begin a rubber band, so the start must hit nothing.
    ASSERT_EQ(Map().GlyphAt(start.x(), start.y(), View().openGLPainter()), nullptr);
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, start);
    Move(start + QPoint(-QApplication::startDragDistance(), 0));
    Move(end);
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, end);
    const Node::NodeList& vSelected = Map().SelectedNodes();
    // Exactly two also means that the root, active before the band, is no longer selected.
    EXPECT_EQ(vSelected.size(), 2u);
    EXPECT_NE(std::find(vSelected.begin(), vSelected.end(), pA1), vSelected.end());
    EXPECT_NE(std::find(vSelected.begin(), vSelected.end(), pA2), vSelected.end());
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
}

TEST_F(MouseTest, RubberBandOverOneNodeMakesItActiveAndSelected)
{
    const Box a = BoundsOf(pA_);
    const QPoint start = ToView(a.x + a.w + 20, a.y + a.h / 2.0);
    // The band is one unit high and enters A by 5 units: with A at x 100 and 50 wide it runs from
    // 170 to 145. Touching a node is enough; it need not be enclosed.
    const QPoint end = ToView(a.x + a.w - 5, a.y + a.h / 2.0 + 1);
    QTest::mousePress(&View(), Qt::LeftButton, Qt::NoModifier, start);
    Move(end);
    QTest::mouseRelease(&View(), Qt::LeftButton, Qt::NoModifier, end);
    EXPECT_EQ(Map().ActiveNode(), pA_);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
}

TEST_F(MouseTest, ClickOnAFolderMarkFoldsAndUnfolds)
{
    Node* pA1 = AddChild(pA_, "A1");
    Frame();
    Folder* pFolder = FolderOf(pA_);
    ASSERT_NE(pFolder, nullptr);
    const QPoint pos = CenterOf(BoundsOf(pFolder));
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, pos);
    EXPECT_TRUE(pA_->IsFolded());
    // The folded child is not drawn, so it cannot be picked.
    const QPoint childPos = CenterOf(pA1);
    Frame();
    EXPECT_EQ(Map().GlyphAt(childPos.x(), childPos.y(), View().openGLPainter()), nullptr);
    // The mark's box is read again, since folding may have moved it.
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, CenterOf(BoundsOf(pFolder)));
    EXPECT_FALSE(pA_->IsFolded());
}

} // namespace
