// Picking in OpenGL's selection mode through the model, at screen positions.
#include "app/view/GLWidgetTestSupport.h"

#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class PickTest : public ViewTest {
protected:
    // Root -> A -> A1, and root -> B; A carries a folder.
    void MakeMap()
    {
        pA_ = AddChild(Root(), "A");
        pA1_ = AddChild(pA_, "A1");
        pB_ = AddChild(Root(), "B");
        Map().SetActiveNode(Root());
        Frame();
    }
    ISelectable* PickAt(QPoint pos) { return Map().GlyphAt(pos.x(), pos.y(), View().openGLPainter()); }

    Node* pA_ = nullptr;
    Node* pA1_ = nullptr;
    Node* pB_ = nullptr;
};

TEST_F(PickTest, NodesAreFoundAtTheirCentres)
{
    MakeMap();
    for (Node* pNode : {Root(), pA_, pA1_, pB_})
        EXPECT_EQ(PickAt(CenterOf(pNode)), pNode) << Text(pNode).toStdString();
    EXPECT_EQ(PickAt({3, 3}), nullptr);
}

TEST_F(PickTest, FolderMarkIsFoundAndToggledThroughPickNode)
{
    MakeMap();
    Folder* pFolder = FolderOf(pA_);
    ASSERT_NE(pFolder, nullptr);
    const QPoint folderPos = CenterOf(BoundsOf(pFolder));
    EXPECT_EQ(PickAt(folderPos), pFolder);

    ASSERT_FALSE(pA_->IsFolded());
    EXPECT_EQ(View().openGLPainter()->PickNode(folderPos.x(), folderPos.y(), Root()), pA_);
    EXPECT_TRUE(pA_->IsFolded());
    // Outside the given subtree nothing is found or toggled.
    EXPECT_EQ(View().openGLPainter()->PickNode(folderPos.x(), folderPos.y(), pB_), nullptr);
    EXPECT_TRUE(pA_->IsFolded());
}

TEST_F(PickTest, ConnectorSelectsNothing)
{
    MakeMap();
    // B's curve is drawn after A's subtree, A's folder and marks included.
    Connector* pConnector = pB_->GetConnector();
    ASSERT_EQ(pConnector->EdgeType(), 9);
    const QPointF middle = RibbonPoint(pConnector, GapParameter(pConnector, Root(), pB_));
    View().zoom(55);
    Frame();
    EXPECT_EQ(PickAt(ToView(middle.x(), middle.y())), nullptr);
    // The elbow to A1, between A's folder and A1, on A's centre line.
    ASSERT_EQ(pA1_->GetConnector()->EdgeType(), 4);
    View().zoom(65);
    View().ensureVisible(pA1_);
    Frame();
    const Box a = BoundsOf(pA_);
    const Box folder = BoundsOf(FolderOf(pA_));
    EXPECT_EQ(PickAt(ToView((folder.x + folder.w + BoundsOf(pA1_).x) / 2, a.y + a.h / 2)), nullptr);
}

TEST_F(PickTest, MarkMarginBelongsToTheNodeNotItsFolder)
{
    MakeMap();
    Map().SetActiveNode(pA_);
    View().zoom(65);
    View().ensureVisible(pA1_); // A and its folder come into view too
    Frame();
    ASSERT_TRUE(View().openGLPainter()->IsVisible(BoundsOf(FolderOf(pA_)).x, BoundsOf(FolderOf(pA_)).y, 14, 14));
    const Box a = BoundsOf(pA_);
    // Inside the 5-unit margin above A.
    EXPECT_EQ(PickAt(ToView(a.x + a.w / 2.0, a.y + a.h + 2.5)), pA_);
}

TEST_F(PickTest, OverfullSelectionBufferStillReportsTheFirstGlyph)
{
    // Twenty nodes drawn over one another: more hit records than fit.
    std::vector<Node*> vNodes;
    for (int i = 0; i < 20; ++i)
        vNodes.push_back(AddChild(Root(), "X"));
    Map().SetActiveNode(Root());
    for (Node* pNode : vNodes)
        pNode->SetPosition(-300, -300);
    Frame();
    const Box box = BoundsOf(vNodes.front());
    EXPECT_EQ(PickAt(CenterOf(box)), vNodes.front());
}

} // namespace
