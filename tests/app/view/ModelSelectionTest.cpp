/*
 * Drives a Model through its selection, navigation, rectangle-hit and folding calls, and checks
 * the active node, the marks on the nodes and the signals sent. Most tests build a few children
 * under the fixture's root, attach ModelSpies and then make the call under test. The spies come
 * after the set-up, so that their counts cover that call alone. Tests that look at positions need
 * a layout first, since new children have no place until one has run.
 */
#include "support/AssertRecorder.h"
#include "support/ModelTestSupport.h"

#include "model/GlyphContent.h"
#include "model/IView.h"
#include "style/CharFormatState.h"

#include <functional>
#include <string>
#include <vector>

using namespace Quenmar::Savric;
using Quenmar::Savric::Support::AssertRecorder;
using Quenmar::Savric::Support::ModelSpies;

namespace {

class ModelSelectionTest : public Support::ModelTest {
protected:
    // Root with the children A, B, C.
    void MakeChildren()
    {
        // The order matters: the sibling tests walk A, B, C in the order in which they were added.
        pA_ = AddChild(Root(), u"A");
        pB_ = AddChild(Root(), u"B");
        pC_ = AddChild(Root(), u"C");
        // Without this layout the bounds that Centre and the rectangle tests read would not be
        // those of placed nodes.
        model().UpdateLayout();
    }
    // Gives a point well inside a node that has been laid out, for hit tests. Halves are rounded
    // down: a node at x 10 with width 5 gives 12.
    static void Centre(Node* pNode, int& nX, int& nY)
    {
        int nWidth, nHeight;
        pNode->GetBounds(nX, nY, nWidth, nHeight);
        nX += nWidth / 2;
        nY += nHeight / 2;
    }

    Node* pA_ = nullptr;
    Node* pB_ = nullptr;
    Node* pC_ = nullptr;
};

TEST_F(ModelSelectionTest, NewMapMakesAnActiveRootNamedRootNode)
{
    // A second model, apart from the fixture's, lets the spies be attached before NewMap runs and
    // so catch what it sends.
    Model fresh(&preferences_, &template_);
    ModelSpies spies(fresh);
    ASSERT_TRUE(fresh.NewMap());

    ASSERT_NE(nullptr, fresh.Root());
    EXPECT_EQ(u"Root Node", Text(fresh.Root()));
    EXPECT_EQ(fresh.Root(), fresh.ActiveNode());
    EXPECT_TRUE(fresh.Root()->IsActive());
    EXPECT_EQ(fresh.Root(), spies.LastActive());
    ASSERT_EQ(1, spies.copy.count());
    EXPECT_TRUE(spies.copy.last().at(0).toBool());
    // A new map starts without history, so neither undo nor redo has a change to announce.
    EXPECT_EQ(0, spies.undo.count());
    EXPECT_EQ(0, spies.redo.count());
    EXPECT_FALSE(fresh.IsModified());
    EXPECT_FALSE(fresh.CanUndo());
}

TEST_F(ModelSelectionTest, NewMapFillsTheDefaultFormat)
{
    // No map is made here: the shared state is read as the fixture left it. The background equals
    // the text colour, both opaque black.
    const DefaultCharFormatState& state = DefaultCharFormatState::Instance();
    EXPECT_EQ(u"Tahoma", state.Family());
    EXPECT_EQ(12, state.Height());
    EXPECT_EQ(0, state.Style());
    EXPECT_EQ(0xFF000000u, state.GetColor());
    EXPECT_EQ(0xFF000000u, state.BackColor());
}

TEST_F(ModelSelectionTest, MetaObjectAnswersTheControllerBase)
{
    Model& controller = model();
    IController* pController = qobject_cast<IController*>(&controller);
    EXPECT_EQ(static_cast<IController*>(&controller), pController);
    // qt_metacast returns a void pointer, so the cast back cannot adjust the address. The two are
    // equal only if the metacast itself already returned the IController part of the object.
    EXPECT_EQ(pController, static_cast<IController*>(controller.qt_metacast("Quenmar::Savric::IController")));
}

TEST_F(ModelSelectionTest, ActivatingTheActiveNodeAgainReEmitsAndLaysOut)
{
    Node* pChild = AddChild(Root(), u"child");
    // Taken before any layout, so that a different X afterwards proves that SetActiveNode laid the
    // map out.
    const int nUnplacedX = pChild->X();
    ModelSpies spies(model());
    // The root is active already. Returning early for an unchanged node would send no signal and
    // leave the child unplaced.
    model().SetActiveNode(Root());

    EXPECT_EQ(1, spies.active.count());
    EXPECT_EQ(Root(), spies.LastActive());
    ASSERT_EQ(1, spies.copy.count());
    EXPECT_TRUE(spies.copy.last().at(0).toBool());
    EXPECT_NE(nUnplacedX, pChild->X());
    EXPECT_EQ(Root(), model().ActiveNode());
}

TEST_F(ModelSelectionTest, ActivatingANodeMovesTheMarksAndTheFormat)
{
    MakeChildren();
    ModelSpies spies(model());
    model().SetActiveNode(pB_);

    EXPECT_EQ(pB_, model().ActiveNode());
    EXPECT_TRUE(pB_->IsActive());
    EXPECT_TRUE(pB_->IsSelected());
    EXPECT_FALSE(Root()->IsActive());
    EXPECT_EQ(pB_, spies.LastActive());
    // The active node's first character is what the format tool bar shows.
    ASSERT_EQ(&UserSelectedFormatState::Instance(), preferences_.CharFormatState());
    // The character holds its font family as a key, which the model has to turn into a name before
    // it can be compared with the format state.
    Character* pChar = pB_->FirstCharacter();
    ASSERT_NE(nullptr, pChar);
    WString strFamily;
    model().GetFontFamily(pChar->FontFamily(), strFamily);
    EXPECT_EQ(strFamily, UserSelectedFormatState::Instance().Family());
    EXPECT_EQ(pChar->FontHeight(), preferences_.CurrentHeight());
}

TEST_F(ModelSelectionTest, ActivatingAnEmptyNodeReportsNothingToCopy)
{
    // A node made this way has no text, so it can be active while there is still nothing to copy.
    Node* pEmpty = GetDocument()->NewNode(Root());
    ModelSpies spies(model());
    model().SetActiveNode(pEmpty);
    ASSERT_EQ(1, spies.copy.count());
    EXPECT_FALSE(spies.copy.last().at(0).toBool());
}

TEST_F(ModelSelectionTest, SelectParentOnTheRootLeavesNoActiveNode)
{
    ModelSpies spies(model());
    // False does not mean unchanged here: the root has no parent, and the call clears the active
    // node. The sibling moves also return false on the root but leave it active.
    EXPECT_FALSE(model().SelectParent());
    EXPECT_EQ(nullptr, model().ActiveNode());
    EXPECT_FALSE(Root()->IsActive());
    ASSERT_EQ(1, spies.active.count());
    EXPECT_EQ(nullptr, spies.LastActive());
    EXPECT_FALSE(spies.copy.last().at(0).toBool());
}

TEST_F(ModelSelectionTest, NavigatesBetweenParentChildrenAndSiblings)
{
    MakeChildren();
    model().SetActiveNode(Root());
    // The walk runs A, A, B, C, C, B, B, root. True means that a node is active afterwards, not
    // that the selection moved.
    EXPECT_TRUE(model().SelectFirstChild());
    EXPECT_EQ(pA_, model().ActiveNode());
    EXPECT_TRUE(model().SelectPreviousSibling()); // first child: stays
    EXPECT_EQ(pA_, model().ActiveNode());
    EXPECT_TRUE(model().SelectNextSibling());
    EXPECT_EQ(pB_, model().ActiveNode());
    EXPECT_TRUE(model().SelectNextSibling());
    EXPECT_TRUE(model().SelectNextSibling()); // last child: stays
    EXPECT_EQ(pC_, model().ActiveNode());
    EXPECT_TRUE(model().SelectPreviousSibling());
    EXPECT_EQ(pB_, model().ActiveNode());
    EXPECT_TRUE(model().SelectFirstChild()); // a leaf: stays, still true
    EXPECT_EQ(pB_, model().ActiveNode());
    EXPECT_TRUE(model().SelectParent());
    EXPECT_EQ(Root(), model().ActiveNode());
    EXPECT_FALSE(model().SelectPreviousSibling()); // the root has no siblings
    EXPECT_FALSE(model().SelectNextSibling());
    EXPECT_EQ(Root(), model().ActiveNode());
    // Each move replaces the selection, so no node visited earlier stays selected.
    EXPECT_EQ(1u, model().SelectedNodes().size());
}

TEST_F(ModelSelectionTest, RectangleSelectionActivatesOnlyASingleHit)
{
    MakeChildren();
    int nX, nY;
    Centre(pB_, nX, nY);
    Node::NodeList vOne;
    // The rectangle is a single point, so touching a node is enough; the node need not lie inside.
    EXPECT_TRUE(model().SelectInRect(nX, nY, nX, nY, vOne));
    EXPECT_EQ(Node::NodeList{pB_}, vOne);
    EXPECT_EQ(pB_, model().ActiveNode());

    int nMapX, nMapY, nWidth, nHeight;
    model().MapBounds(nMapX, nMapY, nWidth, nHeight);
    Node::NodeList vAll;
    EXPECT_TRUE(model().SelectInRect(nMapX, nMapY, nMapX + nWidth, nMapY + nHeight, vAll));
    // The root counts as well: one root and three children. With several hits no node becomes
    // active, and B loses that place.
    EXPECT_EQ(4u, vAll.size());
    EXPECT_EQ(nullptr, model().ActiveNode());

    model().SetSelectedNodes(vAll);
    // Given a list, the model selects all of it and activates the last entry.
    EXPECT_EQ(vAll.back(), model().ActiveNode());
    EXPECT_TRUE(vAll.back()->IsActive());
    for (Node* pNode : vAll)
        EXPECT_TRUE(pNode->IsSelected());

    Node::NodeList vNone;
    // This area lies 900 to 1000 units left of and above the map, so it hits nothing. The miss
    // also clears the active node set just before.
    EXPECT_FALSE(model().SelectInRect(nMapX - 1000, nMapY - 1000, nMapX - 900, nMapY - 900, vNone));
    EXPECT_TRUE(vNone.empty());
    EXPECT_EQ(nullptr, model().ActiveNode());
}

TEST_F(ModelSelectionTest, EmptySelectionListDeselects)
{
    ModelSpies spies(model());
    model().SetSelectedNodes({});
    EXPECT_EQ(nullptr, model().ActiveNode());
    EXPECT_FALSE(Root()->IsActive());
    EXPECT_EQ(nullptr, spies.LastActive());
}

TEST_F(ModelSelectionTest, HitSelectionNeedsSeveralSelectedNodes)
{
    MakeChildren();
    int nX, nY;
    Centre(pC_, nX, nY);
    model().SetActiveNode(pC_);
    // The point is the node's own centre, yet a single selected node gives no hit.
    EXPECT_EQ(nullptr, model().HitSelection(nX, nY));
    model().SetSelectedNodes({pA_, pC_});
    EXPECT_EQ(static_cast<ISelectable*>(pC_), model().HitSelection(nX, nY));
    EXPECT_EQ(nullptr, model().HitSelection(nX + 10000, nY));
}

// The map file keeps the folds, so folding is an edit: one undo step for
// every selected node, and undoing it leaves the map as saved.
TEST_F(ModelSelectionTest, FoldingTheSelectionIsOneUndoStep)
{
    Node* pA = AddChild(Root(), u"A");
    Node* pB = AddChild(Root(), u"B");
    AddChild(pA, u"a");
    AddChild(pB, u"b");
    Node* pLeaf = AddChild(Root(), u"C");
    // The leaf stands between the two foldable nodes, so the call has to pass over it and go on to
    // the last.
    model().SetSelectedNodes({pA, pLeaf, pB});
    EXPECT_TRUE(model().ToggleFolding());
    EXPECT_TRUE(pA->IsFolded());
    EXPECT_TRUE(pB->IsFolded());
    EXPECT_FALSE(pLeaf->IsFolded());
    EXPECT_TRUE(model().IsModified());
    EXPECT_EQ(model().UndoText(), QStringLiteral("Fold"));
    EXPECT_TRUE(model().Undo());
    EXPECT_FALSE(pA->IsFolded());
    EXPECT_FALSE(pB->IsFolded());
    // Holds only if the fold was the one unsaved change, so AddChild must not mark the map as
    // modified.
    EXPECT_FALSE(model().IsModified());
    // A leaf alone has nothing to fold: no step.
    model().SetActiveNode(pLeaf);
    // Compared before and after, so the check does not depend on how many steps the history
    // already holds.
    const std::size_t nSteps = GetDocument()->History().UndoCount();
    EXPECT_FALSE(model().ToggleFolding());
    EXPECT_EQ(GetDocument()->History().UndoCount(), nSteps);
}

TEST_F(ModelSelectionTest, WithoutAnActiveNodeEveryNodeOperationFailsQuietly)
{
    model().SetActiveNode(nullptr);
    // The name goes with each call because a lambda cannot name itself in a failure message.
    const std::vector<std::pair<const char*, std::function<bool(Model&)>>> operations = {
        {"SelectPreviousSibling", [](Model& m) { return m.SelectPreviousSibling(); }},
        {"SelectNextSibling", [](Model& m) { return m.SelectNextSibling(); }},
        {"SelectParent", [](Model& m) { return m.SelectParent(); }},
        {"SelectFirstChild", [](Model& m) { return m.SelectFirstChild(); }},
        {"ToggleFolding", [](Model& m) { return m.ToggleFolding(); }},
        {"CreateNode", [](Model& m) { return m.CreateNode(); }},
        {"CreateNodeBefore", [](Model& m) { return m.CreateNodeBefore(); }},
        {"CreateChildNode", [](Model& m) { return m.CreateChildNode(); }},
        {"DeleteNode", [](Model& m) { return m.DeleteNode(); }},
        {"DeleteForward", [](Model& m) { return m.DeleteForward(); }},
        {"DeleteBackward", [](Model& m) { return m.DeleteBackward(); }},
        {"CaretLeft", [](Model& m) { return m.CaretLeft(); }},
        {"CaretRight", [](Model& m) { return m.CaretRight(); }},
        {"CaretHome", [](Model& m) { return m.CaretHome(); }},
        {"CaretEnd", [](Model& m) { return m.CaretEnd(); }},
        {"InsertCharacter", [](Model& m) { return m.InsertCharacter('x', false); }},
        {"InsertImage",
         [](Model& m) {
             const unsigned char pixels[4] = {};
             return m.InsertImage(u"p.png", pixels, 4, 1, 1);
         }},
        {"ApplyCurrentCharFormat", [](Model& m) { return m.ApplyCurrentCharFormat(); }},
        {"Copy", [](Model& m) { return m.Copy(); }},
        {"Cut", [](Model& m) { return m.Cut(); }},
        {"Paste", [](Model& m) { return m.Paste(false); }},
    };
    for (const auto& [name, operation] : operations) {
        // Made anew for each operation, so that a count or assertion cannot carry over from the
        // previous one.
        AssertRecorder recorder;
        ModelSpies spies(model());
        EXPECT_FALSE(operation(model())) << name;
        // The lists must match exactly: an operation that asserts a second time, or on another
        // expression first, fails here.
        EXPECT_EQ(std::vector<std::string>{"ActiveNode()"}, recorder.Expressions()) << name;
        EXPECT_EQ(0, spies.Total()) << name;
    }
    // Checked once after all the operations: none may have left an undo step or touched the root's
    // text.
    EXPECT_FALSE(model().CanUndo());
    EXPECT_EQ(u"Root Node", Text(Root()));
}

} // namespace
