// The view's slots and map-level operations.
#include "GLWidgetTestSupport.h"

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

using SlotsTest = ViewTest;

TEST_F(SlotsTest, NewMapStartsOverInTheEditingState)
{
    AddChild(Root(), "Alpha");
    // Leaving the editing state first makes the later state check prove that newMap itself
    // switches back.
    GLWidget::setSceneState(NavigationSceneState::Instance(), &Map());
    View().newMap();
    EXPECT_EQ(Text(Root()), "Root Node");
    EXPECT_FALSE(Root()->HasChildren());
    EXPECT_EQ(Map().ActiveNode(), Root());
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    EXPECT_FALSE(Map().CanUndo());
}

TEST_F(SlotsTest, UndoAndRedoReportWhetherTheyDidSomething)
{
    View().createChildNode();
    ASSERT_EQ(Root()->Children().size(), 1u);
    EXPECT_TRUE(View().undo());
    EXPECT_FALSE(Root()->HasChildren());
    // Only the one child creation is on the undo stack, so a second undo finds nothing and returns
    // false.
    EXPECT_FALSE(View().undo());
    EXPECT_TRUE(View().redo());
    EXPECT_EQ(Root()->Children().size(), 1u);
    EXPECT_FALSE(View().redo());
}

TEST_F(SlotsTest, BackgroundColourIsStoredAndShown)
{
    View().setBackgroundColor(qRgb(10, 20, 200));
    // qRgb sets alpha to 255, so the stored value is FF, then 10 = 0A, 20 = 14 and 200 = C8.
    EXPECT_EQ(Map().GetDocument()->BackgroundColor(), 0xFF0A14C8u);
    EXPECT_EQ(Frame().pixelColor(5, 5), QColor(10, 20, 200));
}

TEST_F(SlotsTest, FoldingHidesTheChildren)
{
    Node* pA = AddChild(Root(), "A");
    Node* pA1 = AddChild(pA, "A1");
    Frame();
    // Taken while A1 is still shown, so the same pixel can be probed again after folding.
    const QPoint childPos = CenterOf(pA1);
    ASSERT_EQ(Map().GlyphAt(childPos.x(), childPos.y(), View().openGLPainter()), pA1);
    // AddChild leaves the new child active, so A has to be made active again for the fold to apply
    // to it.
    Map().SetActiveNode(pA);
    View().foldingNode();
    EXPECT_TRUE(pA->IsFolded());
    Frame();
    EXPECT_EQ(Map().GlyphAt(childPos.x(), childPos.y(), View().openGLPainter()), nullptr);
}

TEST_F(SlotsTest, NewContextKeepsTheMapAndRedrawsIt)
{
    Node* pA = AddChild(Root(), "A");
    Map().SetActiveNode(pA);
    const QImage before = Frame();
    // Moving the view into another window gives it a new GL context.
    QWidget window;
    window.resize(kWidth, kHeight);
    View().setParent(&window);
    View().move(0, 0);
    window.show();
    // Qt hides a widget when its parent changes, so the view must be shown again explicitly.
    View().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage after = Frame();
    // A QWidget deletes its children, but the fixture's unique_ptr owns the view, so it is
    // detached before the window goes out of scope.
    View().setParent(nullptr);
    EXPECT_EQ(Root()->Children().size(), 1u);
    EXPECT_EQ(Text(Root()), "Root Node");
    // The node textures came back in the new context: only edge smoothing
    // may differ.
    ASSERT_EQ(after.size(), before.size());
    int nDiffering = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            // The largest channel difference decides: (100, 100, 100) against (110, 120, 100)
            // gives 20 and counts.
            if (std::max(
                    {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())}) > 16)
                ++nDiffering;
        }
    EXPECT_LT(nDiffering, 500);
}

} // namespace
