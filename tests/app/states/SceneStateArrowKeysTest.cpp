// Arrow keys on a selected node go the way they point on screen; with Alt
// they move the node.
#include "StateTestSupport.h"

#include <algorithm>
#include <vector>

namespace Quenmar::Savric::Support {
namespace {

class ArrowKeys : public SceneStateTest {
protected:
    // Root -> R1 (a, b), L1 (d, e), R2 (c): the root's children alternate
    // sides, so R1 and R2 are drawn right of the root and L1 left of it.
    void SetUp() override
    {
        SceneStateTest::SetUp();
        Enter(SelectionSceneState::Instance());
        r1_ = Child(Root(), "R1");
        l1_ = Child(Root(), "L1");
        r2_ = Child(Root(), "R2");
        a_ = Child(r1_, "a");
        b_ = Child(r1_, "b");
        d_ = Child(l1_, "d");
        e_ = Child(l1_, "e");
        c_ = Child(r2_, "c");
        model_.UpdateLayout();
        Select(Root());
    }
    Node* Child(Node* pParent, const char* pszText)
    {
        model_.SetActiveNode(pParent);
        model_.CreateChildNode();
        Enter(EditingSceneState::Instance());
        Type(QString::fromLatin1(pszText));
        Enter(SelectionSceneState::Instance());
        return Active();
    }
    void Select(Node* pNode)
    {
        model_.SetActiveNode(pNode);
        Enter(SelectionSceneState::Instance());
    }
    static int CentreX(Node* pNode)
    {
        int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
        pNode->GetBounds(nX, nY, nWidth, nHeight);
        return nX + nWidth / 2;
    }
    static int CentreY(Node* pNode)
    {
        int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
        pNode->GetBounds(nX, nY, nWidth, nHeight);
        return nY + nHeight / 2;
    }
    // The nodes from the top of the screen down (map y grows upwards).
    static std::vector<Node*> TopDown(std::vector<Node*> vNodes)
    {
        std::sort(vNodes.begin(), vNodes.end(), [](Node* p, Node* q) { return CentreY(p) > CentreY(q); });
        return vNodes;
    }

public:
    // Named by the step tables of the tests.
    Node* r1_ = nullptr;
    Node* l1_ = nullptr;
    Node* r2_ = nullptr;
    Node* a_ = nullptr;
    Node* b_ = nullptr;
    Node* c_ = nullptr;
    Node* d_ = nullptr;
    Node* e_ = nullptr;
};

TEST_F(ArrowKeys, TheMapIsDrawnOnBothSides)
{
    for (Node* pNode : {r1_, r2_, a_, b_, c_})
        EXPECT_GT(CentreX(pNode), CentreX(Root())) << Text(pNode).toStdString();
    for (Node* pNode : {l1_, d_, e_})
        EXPECT_LT(CentreX(pNode), CentreX(Root())) << Text(pNode).toStdString();
}

// Outwards is the first child, inwards the parent, mirrored on the left side;
// nothing that way leaves the node selected.
TEST_F(ArrowKeys, LeftAndRightGoOutwardsAndInwardsOnBothSides)
{
    const struct {
        Node* ArrowKeys::*pFrom;
        int nKey;
        Node* ArrowKeys::*pTo;
    } steps[] = {
        {&ArrowKeys::r1_, Qt::Key_Right, &ArrowKeys::a_}, {&ArrowKeys::r1_, Qt::Key_Left, nullptr},
        {&ArrowKeys::a_, Qt::Key_Left, &ArrowKeys::r1_},  {&ArrowKeys::a_, Qt::Key_Right, &ArrowKeys::a_},
        {&ArrowKeys::l1_, Qt::Key_Left, &ArrowKeys::d_},  {&ArrowKeys::l1_, Qt::Key_Right, nullptr},
        {&ArrowKeys::d_, Qt::Key_Right, &ArrowKeys::l1_}, {&ArrowKeys::d_, Qt::Key_Left, &ArrowKeys::d_},
        {nullptr, Qt::Key_Left, &ArrowKeys::l1_},
    };
    for (const auto& step : steps) {
        Node* pFrom = step.pFrom ? this->*step.pFrom : Root();
        Node* pTo = step.pTo ? this->*step.pTo : Root();
        SCOPED_TRACE(Text(pFrom).toStdString() + " " + std::to_string(step.nKey));
        Select(pFrom);
        Press(step.nKey);
        EXPECT_EQ(Active(), pTo) << Text(Active()).toStdString();
        EXPECT_EQ(Current(), SelectionSceneState::Instance());
    }
    // From the root, Right enters the child on the right nearest its height.
    Select(Root());
    Press(Qt::Key_Right);
    ASSERT_TRUE(Active() == r1_ || Active() == r2_);
    Node* pOther = Active() == r1_ ? r2_ : r1_;
    EXPECT_LE(std::abs(CentreY(Active()) - CentreY(Root())), std::abs(CentreY(pOther) - CentreY(Root())));
}

// Up and Down walk a level from the top of the screen to the bottom, across
// to cousins at the end of a branch, and stop at the ends.
TEST_F(ArrowKeys, UpAndDownWalkALevelAcrossBranches)
{
    for (const std::vector<Node*>& vLevel : {TopDown({a_, b_, c_}), TopDown({d_, e_}), TopDown({r1_, r2_})}) {
        Select(vLevel.front());
        Press(Qt::Key_Up);
        EXPECT_EQ(Active(), vLevel.front());
        for (std::size_t i = 1; i < vLevel.size(); ++i) {
            Press(Qt::Key_Down);
            EXPECT_EQ(Active(), vLevel[i]) << i;
        }
        Press(Qt::Key_Down);
        EXPECT_EQ(Active(), vLevel.back());
        for (std::size_t i = vLevel.size() - 1; i-- > 0;) {
            Press(Qt::Key_Up);
            EXPECT_EQ(Active(), vLevel[i]) << i;
        }
    }
    // The root has no level to walk.
    Select(Root());
    Press(Qt::Key_Down);
    EXPECT_EQ(Active(), Root());
}

TEST_F(ArrowKeys, FoldedNodesHideTheirLevelAndUnfoldWhenEntered)
{
    r1_->SetFolded(true);
    model_.UpdateLayout();
    Select(c_);
    Press(Qt::Key_Up);
    Press(Qt::Key_Down);
    EXPECT_EQ(Active(), c_);
    Select(r1_);
    Press(Qt::Key_Right);
    EXPECT_EQ(Active(), a_);
    EXPECT_FALSE(r1_->IsFolded());
    // The children shown again stand where they are drawn, above R2's.
    EXPECT_EQ(TopDown({c_, b_, a_}), (std::vector<Node*>{a_, b_, c_}));
    Press(Qt::Key_Down);
    EXPECT_EQ(Active(), b_);
    Press(Qt::Key_Down);
    EXPECT_EQ(Active(), c_);
}

// Alt+Up/Down pass the sibling drawn there; outwards demotes under the
// sibling above, inwards promotes beside the parent. Each is one undo step.
TEST_F(ArrowKeys, AltArrowsMoveTheNodeAsOneUndoStepEach)
{
    const std::vector<Node*> vRight = TopDown({a_, b_});
    Select(vRight.front());
    Press(Qt::Key_Down, Qt::AltModifier);
    model_.UpdateLayout();
    EXPECT_EQ(TopDown({a_, b_}), (std::vector<Node*>{vRight.back(), vRight.front()}));
    EXPECT_EQ(Active(), vRight.front());
    model_.Undo();
    model_.UpdateLayout();
    EXPECT_EQ(TopDown({a_, b_}), vRight);

    // Mirrored on the left: Alt+Left demotes e under d (or d under e).
    const std::vector<Node*> vLeft = TopDown({d_, e_});
    Select(vLeft.back());
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(vLeft.back()->Parent(), vLeft.front());
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(vLeft.back()->Parent(), l1_);

    // b's sibling above takes it in; then it comes back out after R1.
    Node* pLower = vRight.back();
    Node* pUpper = vRight.front();
    Select(pLower);
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(pLower->Parent(), pUpper);
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pLower->Parent(), r1_);
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pLower->Parent(), Root());
    EXPECT_EQ(pLower->PreviousSibling(), r1_);
    const auto nSteps = model_.GetDocument()->History().UndoCount();
    // A top node cannot go further in.
    Select(r1_);
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(model_.GetDocument()->History().UndoCount(), nSteps);
}

} // namespace
} // namespace Quenmar::Savric::Support
