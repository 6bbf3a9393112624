// The two drag gestures of the map view: the selection rectangle and panning.
#include "StateTestSupport.h"
#include "drivers/OpenGLPainter.h"
#include "states/MouseInputStrategy.h"
#include "support/AssertRecorder.h"

#include <QApplication>
#include <QStyleHints>
#include <QTest>

namespace Quenmar::Savric::Support {
namespace {

// A real view on screen, painted once so that view pixels map to the map.
class Strategies : public AppTest {
protected:
    // A failed ASSERT in here ends SetUp and keeps the test body from running, so the tests can
    // use pModel_ without checking it.
    void SetUp() override
    {
        view_.resize(800, 600);
        view_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
        view_.grabFramebuffer();
        pModel_ = view_.document();
        ASSERT_NE(pModel_, nullptr);
    }

    Node* Root() { return pModel_->Root(); }
    QPoint RootPixel() { return PixelOf(&view_, Root()); }

    // The view holds pointers to the preferences and the template, so both are declared before it:
    // they are built first and destroyed last.
    VorbelPreferences preferences_;
    DefaultTemplate template_{&preferences_};
    GLWidget view_{nullptr, &preferences_, &template_};
    // Borrowed from the view's document(); null until SetUp has run.
    Model* pModel_ = nullptr;
};

TEST_F(Strategies, RectangleOverOneNodeMakesItActive)
{
    const QPoint root = RootPixel();
    ASSERT_GE(root.x(), 0);
    // Cleared so that the node found active below can only come from the drag.
    pModel_->SetActiveNode(nullptr);
    MultiSelectStrategy strategy(pModel_, &view_);
    EXPECT_TRUE(strategy.Begin(root.x() - 30, root.y() - 30));
    EXPECT_TRUE(strategy.Move(root.x() + 3, root.y() + 3));
    EXPECT_EQ(pModel_->ActiveNode(), Root());
    EXPECT_TRUE(strategy.Paint(view_.openGLPainter()));
    EXPECT_TRUE(strategy.End(root.x() + 4, root.y() + 4));
    EXPECT_EQ(pModel_->SelectedNodes(), Node::NodeList{Root()});
}

TEST_F(Strategies, RectangleOverNothingSelectsNothing)
{
    MultiSelectStrategy strategy(pModel_, &view_);
    strategy.Begin(2, 2);
    EXPECT_FALSE(strategy.Move(20, 20));
    EXPECT_EQ(pModel_->ActiveNode(), nullptr);
    EXPECT_TRUE(pModel_->SelectedNodes().empty());
}

TEST_F(Strategies, PanningMovesTheCameraAgainstTheMouse)
{
    Eye eye;
    ScrollingStrategy strategy(pModel_, &view_, &eye);
    EXPECT_TRUE(strategy.Begin(100, 100));
    EXPECT_TRUE(strategy.Move(200, 100));
    // 100 pixels to the right move the camera 80 map units to the left, 0.8 units a pixel in this
    // view.
    EXPECT_FLOAT_EQ(eye.x, -80.0f);
    EXPECT_FLOAT_EQ(eye.y, 0.0f);
    // End moves like Move; downward on screen moves the camera up the map.
    EXPECT_TRUE(strategy.End(200, 150));
    // End gets the same x as the Move before it, so x stays at -80, while 50 pixels down at 0.8
    // units give y 40. Panning leaves the height z alone.
    EXPECT_FLOAT_EQ(eye.x, -80.0f);
    EXPECT_FLOAT_EQ(eye.y, 40.0f);
    EXPECT_FLOAT_EQ(eye.z, 1200.0f);
    EXPECT_TRUE(strategy.Paint(view_.openGLPainter()));
}

TEST_F(Strategies, MissingPartsAreReported)
{
    AssertRecorder recorder;
    Eye eye;
    MultiSelectStrategy noModel(nullptr, &view_);
    ScrollingStrategy noView(pModel_, nullptr, &eye);
    EXPECT_FALSE(noModel.Begin(0, 0));
    EXPECT_FALSE(noModel.Move(0, 0));
    EXPECT_FALSE(noView.Begin(0, 0));
    EXPECT_FALSE(noView.End(0, 0));
    EXPECT_FALSE(noView.Paint(nullptr));
    // One report a call, in the order of the five calls above; building the strategies with null
    // parts reports nothing. Paint names the painter although the view is missing too.
    EXPECT_EQ(recorder.Expressions(),
              (std::vector<std::string>{"pModel_", "pModel_", "pGLWidget_", "pGLWidget_", "pPainter"}));
    EXPECT_FLOAT_EQ(eye.x, 0.0f);
}

// As the user does it: press on empty space, drag beyond the start distance.
// The caught node is ready for node commands.
TEST_F(Strategies, DraggingARectangleWithTheMouseSelectsWhatItCaught)
{
    const QPoint root = RootPixel();
    ASSERT_GE(root.x(), 0);
    pModel_->SetActiveNode(nullptr);
    const QPoint start = root - QPoint(60, 60);
    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, start);
    // The first move takes the drag beyond the start distance, the second stretches the rectangle
    // over the root.
    QTest::mouseMove(&view_, start + QPoint(10, 10));
    QTest::mouseMove(&view_, root + QPoint(3, 3));
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, root + QPoint(3, 3));
    EXPECT_EQ(pModel_->ActiveNode(), Root());
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
}

TEST_F(Strategies, HoldingStillOnEmptySpacePans)
{
    const QPoint start(40, 40);
    const float fStartX = view_.eye().x;
    QTest::mousePress(&view_, Qt::LeftButton, Qt::NoModifier, start);
    // The button must rest before the mouse moves: a drag that starts at once draws a rectangle,
    // as in the test above.
    QTest::qWait(450);
    QTest::mouseMove(&view_, start + QPoint(100, 0));
    QTest::mouseRelease(&view_, Qt::LeftButton, Qt::NoModifier, start + QPoint(100, 0));
    // The same 0.8 units a pixel as with the strategy alone, measured from where the view's camera
    // stood before the press.
    EXPECT_FLOAT_EQ(view_.eye().x, fStartX - 80.0f);
    EXPECT_EQ(GLWidget::sceneState(), NavigationSceneState::Instance());
}

} // namespace
} // namespace Quenmar::Savric::Support
