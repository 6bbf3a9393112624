// Dropping dragged nodes onto the map: acceptance, the drop markers, the move.
#include "GLWidgetTestSupport.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class DropTest : public ViewTest {
protected:
    // Root -> A (-> A1), B, C; the camera sees them all.
    void SetUp() override
    {
        ViewTest::SetUp();
        pA_ = AddChild(Root(), "Alpha");
        pA1_ = AddChild(pA_, "A1");
        pB_ = AddChild(Root(), "Beta");
        pC_ = AddChild(Root(), "Gamma");
        Map().SetActiveNode(Root());
        Frame();
        mime_.setText("x");
    }
    // Straight to the widget: the application's own delivery of drag events
    // expects a drag in progress.
    void Deliver(QEvent& event) { static_cast<QObject*>(pWidget_.get())->event(&event); }
    bool Enter(QPoint pos)
    {
        QDragEnterEvent event(pos, Qt::MoveAction, &mime_, Qt::LeftButton, Qt::NoModifier);
        Deliver(event);
        return event.isAccepted() && event.dropAction() == Qt::MoveAction;
    }
    bool DragMove(QPoint pos)
    {
        QDragMoveEvent event(pos, Qt::MoveAction, &mime_, Qt::LeftButton, Qt::NoModifier);
        Deliver(event);
        return event.isAccepted() && event.dropAction() == Qt::MoveAction;
    }
    bool Drop(QPoint pos)
    {
        QDropEvent event(pos, Qt::MoveAction, &mime_, Qt::LeftButton, Qt::NoModifier);
        Deliver(event);
        return event.isAccepted();
    }

    Node* pA_ = nullptr;
    Node* pA1_ = nullptr;
    Node* pB_ = nullptr;
    Node* pC_ = nullptr;
    QMimeData mime_;

    // The outer half of a node right of its parent: drops go in as its last child.
    QPoint OuterHalf(Node* pNode)
    {
        const Box box = BoundsOf(pNode);
        return ToView(box.x + box.w * 0.75, box.y + box.h / 2.0);
    }
};

TEST_F(DropTest, DragIsAcceptedOnlyWithSelectedNodes)
{
    Map().SetSelectedNodes({pB_});
    EXPECT_TRUE(Enter(CenterOf(pA_)));
    Map().SetSelectedNodes({});
    ASSERT_TRUE(Map().SelectedNodes().empty());
    EXPECT_FALSE(Enter(CenterOf(pA_)));
}

TEST_F(DropTest, ValidTargetShowsGreenMarkers)
{
    Map().SetSelectedNodes({pB_});
    const Box a = BoundsOf(pA_);
    const QPoint inPadding = ToView(a.x + 12, a.y + a.h / 2.0);
    const QColor before = Frame().pixelColor(inPadding);
    ASSERT_TRUE(DragMove(OuterHalf(pA_)));
    // (80, 255, 80) at alpha 180 over the target's own colours.
    const QColor marked = Frame().pixelColor(inPadding);
    const double a180 = 180.0 / 255.0;
    EXPECT_NEAR(marked.green(), 255 * a180 + before.green() * (1 - a180), 8);
    EXPECT_NEAR(marked.red(), 80 * a180 + before.red() * (1 - a180), 8);
    EXPECT_NEAR(marked.blue(), 80 * a180 + before.blue() * (1 - a180), 8);

    // A move over empty space takes the markers away again.
    EXPECT_FALSE(DragMove({3, 3}));
    EXPECT_EQ(Frame().pixelColor(inPadding), before);
}

TEST_F(DropTest, DropMovesEverySelectedNodeInSelectionOrder)
{
    Map().SetSelectedNodes({pB_, pC_});
    ASSERT_TRUE(DragMove(OuterHalf(pA_)));
    EXPECT_TRUE(Drop(OuterHalf(pA_)));
    EXPECT_EQ(pB_->Parent(), pA_);
    EXPECT_EQ(pC_->Parent(), pA_);
    EXPECT_EQ(Root()->Children().size(), 1u);
    EXPECT_EQ(pA_->Children(), (Node::NodeList{pA1_, pB_, pC_}));
    // The markers are gone after the drop.
    Frame();
    const Box a = BoundsOf(pA_);
    const QColor padding = Frame().pixelColor(ToView(a.x + 12, a.y + a.h / 2.0));
    EXPECT_LT(padding.green() - padding.blue(), 20);
}

// Alpha and Gamma are right of the root, Beta left. Dropped beside Beta,
// Gamma crosses to the left and the others stay; undo brings it back.
TEST_F(DropTest, DropBesideTheRootPutsTheBranchOnThePointersSide)
{
    ASSERT_LT(pB_->X(), Root()->X());
    Map().SetSelectedNodes({pC_});
    const Box b = BoundsOf(pB_);
    const QPoint inner = ToView(b.x + b.w * 0.75, b.y + b.h * 0.75); // Beta's inner, upper quarter
    ASSERT_TRUE(DragMove(inner));
    EXPECT_TRUE(Drop(inner));
    Map().UpdateLayout();
    ASSERT_EQ(pC_->Parent(), Root());
    EXPECT_LT(pC_->X(), Root()->X());
    EXPECT_LT(pB_->X(), Root()->X());
    EXPECT_GT(pA_->X(), Root()->X());
    // The frame shows Gamma where its box now is.
    EXPECT_NE(Frame().pixelColor(CenterOf(pC_)), QColor(Qt::white));

    ASSERT_TRUE(Map().Undo());
    Map().UpdateLayout();
    EXPECT_GT(pC_->X(), Root()->X());
    EXPECT_LT(pB_->X(), Root()->X());
}

TEST_F(DropTest, DropOntoItsOwnDescendantIsRefused)
{
    Map().SetSelectedNodes({pA_});
    EXPECT_FALSE(DragMove(CenterOf(pA1_)));
    EXPECT_FALSE(Drop(CenterOf(pA1_)));
    EXPECT_EQ(pA_->Parent(), Root());
    EXPECT_EQ(pA1_->Parent(), pA_);
}

} // namespace
