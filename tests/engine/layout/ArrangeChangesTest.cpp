// Arranging only what changed: after any sequence of edits on any map, every
// node stands where a whole arrangement puts it, and an edit marks only the
// nodes whose children it can move.
#include "engine/model/DocumentTestSupport.h"
#include "engine/model/RandomEditor.h"
#include "model/TreeWalk.h"
#include "style/Theme.h"

#include <array>
#include <functional>
#include <random>
#include <sstream>

namespace Quenmar::Savric {
namespace {

using Place = std::array<int, 4>;
using Support::Reachable;

// The nodes on the map: what folds hide left out.
std::vector<Node*> Shown(Node* pRoot)
{
    std::vector<Node*> vNodes;
    WalkTree(pRoot, [&](Node* pNode, int) {
        vNodes.push_back(pNode);
        return pNode->IsFolded() ? WalkStep::Skip : WalkStep::Descend;
    });
    return vNodes;
}

std::vector<Place> Places(Node* pRoot)
{
    std::vector<Place> vPlaces;
    for (Node* pNode : Reachable(pRoot))
        vPlaces.push_back(Place{pNode->X(), pNode->Y(), pNode->Width(), pNode->Height()});
    return vPlaces;
}

std::string Describe(const Place& place)
{
    std::ostringstream out;
    out << '(' << place[0] << ", " << place[1] << ", " << place[2] << 'x' << place[3] << ')';
    return out.str();
}

class RandomArrangement : public Support::DocumentTest,
                          public ::testing::WithParamInterface<std::mt19937::result_type> {
protected:
    using Edit = Support::RandomEditor::Edit;

    std::size_t Pick(std::size_t nCount) { return editor.Pick(nCount); }

    std::string AnyText()
    {
        std::string strText(1 + Pick(12), 'a');
        for (char& c : strText)
            c = static_cast<char>('a' + Pick(26));
        if (Pick(5) == 0)
            strText.insert(Pick(strText.size()), "\n");
        return strText;
    }

    // Branches of every depth and width, some root branches with a side.
    void GrowMap(std::size_t nNodes)
    {
        for (std::size_t i = 0; i < nNodes; ++i) {
            Node* pParent = Pick(3) == 0 ? pRoot : editor.AnyNode();
            Node* pNode = Child(pParent, AnyText());
            if (pParent == pRoot && Pick(2) == 0)
                pNode->SetSide(Pick(2) ? BranchSide::Left : BranchSide::Right);
        }
    }

    // Long branches of nodes alone under their parents, forking now and
    // then: most places do not depend on the height of the subtree below.
    void GrowChains(std::size_t nNodes)
    {
        Node* pLast = pRoot;
        for (std::size_t i = 0; i < nNodes; ++i)
            pLast = Child(Pick(8) == 0 ? editor.AnyNode() : pLast, AnyText());
    }

    // Random edits, each arranged and now and then checked against a whole
    // arrangement.
    void EditAndCompare()
    {
        doc.UpdateLayout();
        ExpectWholeArrangementAgrees();
        for (int nStep = 0; nStep < 400; ++nStep) {
            const auto edit = static_cast<Edit>(edits(random));
            Step(edit);
            ExpectNothingShownMarked();
            // Now and then, so that kept boxes live through many edits.
            if (!HasFailure() && Pick(6) == 0)
                ExpectWholeArrangementAgrees();
            if (HasFailure())
                FAIL() << "after step " << nStep << " (edit " << static_cast<int>(edit) << ")";
        }
        ExpectWholeArrangementAgrees();
        // Hidden nodes shown again stand where a whole arrangement puts them.
        UnfoldAll();
        ExpectNothingShownMarked();
        ExpectWholeArrangementAgrees();
        EXPECT_TRUE(asserts.Empty());
    }

    // An edit on any node.
    void Step(Edit edit)
    {
        doc.SetActiveNode(editor.AnyNode());
        editor.Run(edit);
    }

    // What was arranged is no longer marked; what a fold hides may be.
    void ExpectNothingShownMarked()
    {
        for (Node* pNode : Shown(pRoot))
            ASSERT_FALSE(pNode->NeedsArrangement()) << "node " << pNode->Id() << " left marked";
    }

    // Shows every hidden node and arranges what that changed.
    void UnfoldAll()
    {
        for (Node* pNode : Reachable(pRoot))
            pNode->SetFolded(false);
        doc.UpdateLayout();
    }

    // The places after the arrangement of changes against those of a whole
    // arrangement of the same map.
    void ExpectWholeArrangementAgrees()
    {
        const std::vector<Node*> vNodes = Reachable(pRoot);
        const std::vector<Place> vChanged = Places(pRoot);
        pRoot->Arrange(nullptr);
        const std::vector<Place> vWhole = Places(pRoot);
        ASSERT_EQ(vChanged.size(), vWhole.size());
        for (std::size_t i = 0; i < vWhole.size(); ++i)
            ASSERT_EQ(Describe(vChanged[i]), Describe(vWhole[i]))
                << "node " << vNodes[i]->Id() << " '" << Support::TextOf(vNodes[i]) << "' at level "
                << vNodes[i]->Level();
    }

    std::mt19937 random;
    Support::RandomEditor editor{doc, random};
    // How often each edit comes, in the order of Edit; a caret move alone
    // moves no node.
    std::discrete_distribution<int> edits{4, 3, 4, 2, 1, 3, 2, 4, 1, 2, 0, 1, 1, 1, 3, 2, 4, 1, 1, 1};
};

TEST_P(RandomArrangement, ChangesArrangeAsTheWholeMapWould)
{
    random.seed(GetParam());
    GrowMap(40 + Pick(200));
    EditAndCompare();
}

TEST_P(RandomArrangement, ChangesOnLongBranchesArrangeAsTheWholeMapWould)
{
    random.seed(GetParam());
    GrowChains(40 + Pick(200));
    EditAndCompare();
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RandomArrangement, ::testing::Range<std::mt19937::result_type>(1, 13));

// ------------------------------------------------------------ what is marked

class ArrangementMarks : public Support::DocumentTest {
protected:
    ArrangementMarks()
    {
        pLeft = Child(pRoot, "left");
        pLeaf = Child(Child(pLeft, "middle"), "leaf");
        pRight = Child(pRoot, "right");
        for (int i = 0; i < 5; ++i)
            Child(Child(pRight, "r" + std::to_string(i)), "below");
        doc.UpdateLayout();
    }

    std::vector<int> Marked()
    {
        std::vector<int> vIds;
        for (Node* pNode : Reachable(pRoot))
            if (pNode->NeedsArrangement())
                vIds.push_back(pNode->Id());
        return vIds;
    }

    Node* pLeft = nullptr;
    Node* pLeaf = nullptr;
    Node* pRight = nullptr;
};

TEST_F(ArrangementMarks, AnArrangedMapHasNothingMarked)
{
    EXPECT_TRUE(Marked().empty());
}

// No edit marks the way to the root: the arrangement goes up from the
// marked nodes only as far as places change.
TEST_F(ArrangementMarks, AnEditMarksOnlyTheNodesWhoseChildrenItMayMove)
{
    Node* pMiddle = pLeaf->Parent();
    Node* pNew = nullptr;
    const struct {
        const char* pszEdit;
        std::function<void()> edit;
        std::function<std::vector<Node*>()> vMarked;
    } cases[] = {
        {"typing", [&] { doc.AppendText(pLeaf, u"x"); }, [&] { return std::vector<Node*>{pLeaf}; }},
        // The leaf now has children, which its parent places otherwise.
        {"a first child", [&] { pNew = doc.NewNode(pLeaf); },
         [&] {
             return std::vector<Node*>{pMiddle, pLeaf, pNew};
         }},
        {"a second child", [&] { pNew = doc.NewNode(pLeaf); },
         [&] {
             return std::vector<Node*>{pLeaf, pNew};
         }},
        {"a child removed", [&] { doc.DetachNode(pNew); }, [&] { return std::vector<Node*>{pLeaf}; }},
        {"the last child removed", [&] { doc.DetachNode(pLeaf->FirstChild()); },
         [&] {
             return std::vector<Node*>{pMiddle, pLeaf};
         }},
        {"another side", [&] { pLeft->SetSide(BranchSide::Left); },
         [&] {
             return std::vector<Node*>{pRoot, pLeft};
         }},
        {"line spacing", [&] { pRight->SetLineSpacing(50); }, [&] { return std::vector<Node*>{pRight}; }},
        // Folding changes the room of the node's subtree and how its parent
        // places it; unfolding also places its children again.
        {"folding",
         [&] {
             doc.SetSelectedNodes({pRight});
             doc.FoldSelected(true);
         },
         [&] {
             return std::vector<Node*>{pRoot, pRight};
         }},
        {"unfolding",
         [&] {
             doc.SetSelectedNodes({pRight});
             doc.FoldSelected(false);
         },
         [&] {
             return std::vector<Node*>{pRoot, pRight};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszEdit);
        doc.UpdateLayout();
        ASSERT_TRUE(Marked().empty());
        c.edit();
        std::vector<int> vExpected;
        for (Node* pNode : c.vMarked())
            vExpected.push_back(pNode->Id());
        EXPECT_EQ(Marked(), vExpected);
    }
}

TEST_F(ArrangementMarks, SelectingMarksNothing)
{
    doc.SetActiveNode(pLeaf);
    doc.SetSelectedNodes({pRight, pLeft});
    EXPECT_TRUE(Marked().empty());
}

// Edits in a folded branch move nothing on the map; shown again, the
// branch stands where a whole arrangement puts it.
TEST_F(ArrangementMarks, EditsInAFoldedBranchShowWhenItOpens)
{
    doc.SetSelectedNodes({pLeft});
    ASSERT_NE(doc.FoldSelected(true), nullptr);
    doc.UpdateLayout();
    const auto ShownPlaces = [&] {
        std::vector<std::string> vPlaces;
        for (Node* pNode : Shown(pRoot))
            vPlaces.push_back(Describe(Place{pNode->X(), pNode->Y(), pNode->Width(), pNode->Height()}));
        return vPlaces;
    };
    const std::vector<std::string> vFolded = ShownPlaces();
    const int nLeafY = pLeaf->Y();
    doc.AppendText(pLeaf, u"\nmore\nlines");
    doc.NewNode(pLeaf);
    doc.UpdateLayout();
    EXPECT_EQ(ShownPlaces(), vFolded);

    doc.SetSelectedNodes({pLeft});
    ASSERT_NE(doc.FoldSelected(false), nullptr);
    doc.UpdateLayout();
    EXPECT_TRUE(Marked().empty());
    const Place shown{pLeaf->X(), pLeaf->Y(), pLeaf->Width(), pLeaf->Height()};
    EXPECT_NE(shown[1], nLeafY);
    pRoot->Arrange(nullptr);
    EXPECT_EQ(Describe(shown), Describe(Place{pLeaf->X(), pLeaf->Y(), pLeaf->Width(), pLeaf->Height()}));
}

// New steps arrange every shown node. A branch they did not reach, as a fold
// hid it or an undo had taken it off the map, is arranged with them when it
// comes back, though nothing in it is marked.
TEST_F(ArrangementMarks, ABranchTheNewFlowMissedTakesItWhenItComesBack)
{
    Node* pBranch = pRight->Children()[2];
    Child(pBranch, "second");
    Child(Child(pBranch->FirstChild(), "deeper"), "deepest");
    Child(pBranch->FirstChild(), "next to deeper");
    const struct {
        const char* pszWay;
        std::function<void()> away;
        std::function<void()> back;
    } ways[] = {
        {"folded",
         [&] {
             doc.SetSelectedNodes({pBranch});
             doc.FoldSelected(true);
         },
         [&] {
             doc.SetSelectedNodes({pBranch});
             doc.FoldSelected(false);
         }},
        {"deleted",
         [&] {
             doc.SetActiveNode(pBranch);
             doc.DeleteNode();
         },
         [&] { doc.Undo(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.pszWay);
        doc.UpdateLayout();
        way.away();
        doc.UpdateLayout();
        doc.Theme()->ToggleFlowDirection();
        doc.UpdateLayout();
        way.back();
        doc.UpdateLayout();
        const std::vector<Place> vBack = Places(pRoot);
        pRoot->Arrange(nullptr);
        const std::vector<Place> vWhole = Places(pRoot);
        for (std::size_t i = 0; i < vWhole.size(); ++i)
            if (vBack[i] != vWhole[i]) {
                ADD_FAILURE() << "node " << i << " at " << Describe(vBack[i]) << ", not " << Describe(vWhole[i]);
                break;
            }
    }
}

TEST_F(ArrangementMarks, TheSameSideAgainMarksNothing)
{
    const BranchSide side = pRight->Side();
    ASSERT_NE(side, BranchSide::Unset);
    pRight->SetSide(side);
    EXPECT_TRUE(Marked().empty());
}

} // namespace
} // namespace Quenmar::Savric
