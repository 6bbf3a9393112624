// First-level branches keep their side of the root through edits of others;
// moving one across the root changes it, and undo brings it back.
#include "engine/model/DocumentTestSupport.h"

#include <functional>
#include <map>

namespace Quenmar::Savric {
namespace {

class BranchSideTest : public Support::DocumentTest {
protected:
    // Root Node(a,b,c,d,e), laid out once: a, c, e right; b, d left.
    void FiveBranches()
    {
        for (const char* pszName : {"a", "b", "c", "d", "e"})
            vBranches.push_back(Child(pRoot, pszName));
        doc.UpdateLayout();
    }

    // "R" or "L" for each first-level node as drawn after a full layout.
    std::map<std::string, char> ShownSides()
    {
        doc.UpdateLayout();
        std::map<std::string, char> sides;
        for (Node* pChild : pRoot->Children())
            sides[Support::TextOf(pChild)] = pChild->X() > pRoot->X() ? 'R' : 'L';
        return sides;
    }

    static std::map<std::string, char> Without(std::map<std::string, char> sides, const std::string& strName)
    {
        sides.erase(strName);
        return sides;
    }

    std::vector<Node*> vBranches;
};

TEST_F(BranchSideTest, MapWithoutSidesAlternatesByPlaceAsBefore)
{
    FiveBranches();
    const std::map<std::string, char> expected{{"a", 'R'}, {"b", 'L'}, {"c", 'R'}, {"d", 'L'}, {"e", 'R'}};
    EXPECT_EQ(ShownSides(), expected);
    // The layout gave each branch its side for good.
    EXPECT_EQ(vBranches[1]->Side(), BranchSide::Left);
    EXPECT_EQ(vBranches[4]->Side(), BranchSide::Right);
}

TEST_F(BranchSideTest, StoredSidesAreHonouredWhateverThePlace)
{
    for (const char* pszName : {"a", "b", "c"})
        Child(pRoot, pszName)->SetSide(BranchSide::Left);
    Child(pRoot, "d")->SetSide(BranchSide::Right);
    const std::map<std::string, char> expected{{"a", 'L'}, {"b", 'L'}, {"c", 'L'}, {"d", 'R'}};
    EXPECT_EQ(ShownSides(), expected);
}

// Every edit of one branch, with undo and redo: the others never cross.
TEST_F(BranchSideTest, InsertingDeletingAndMovingBranchesLeavesTheOthersOnTheirSides)
{
    struct Case {
        const char* pszName;
        std::function<Node*()> edit;
    };
    FiveBranches();
    const std::map<std::string, char> before = ShownSides();
    const Case cases[] = {
        {"sibling after the first",
         [&] {
             doc.SetActiveNode(vBranches[0]);
             return doc.CreateNode();
         }},
        {"sibling before the first",
         [&] {
             doc.SetActiveNode(vBranches[0]);
             return doc.CreateNodeBefore();
         }},
        {"last child of the root",
         [&] {
             doc.SetActiveNode(pRoot);
             return doc.CreateChildNode();
         }},
        {"delete the second",
         [&] {
             doc.SetActiveNode(vBranches[1]);
             return doc.DeleteNode();
         }},
        {"delete the first",
         [&] {
             doc.SetActiveNode(vBranches[0]);
             return doc.DeleteNode();
         }},
        {"move the first last", [&] { return doc.MoveNode(vBranches[0], pRoot, vBranches[4]); }},
        {"move the third under the fourth", [&] { return doc.MoveNode(vBranches[2], vBranches[3], nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Node* pResult = c.edit();
        ASSERT_NE(pResult, nullptr);
        std::map<std::string, char> after = ShownSides();
        // The new node is the only one without a name; the moved one may go.
        after.erase("");
        std::map<std::string, char> kept = before;
        for (const auto& [strName, side] : before)
            if (!after.count(strName))
                kept.erase(strName);
        EXPECT_EQ(after, kept);
        doc.Undo();
        EXPECT_EQ(ShownSides(), before);
        doc.Redo();
        after = ShownSides();
        after.erase("");
        EXPECT_EQ(after, kept);
        doc.Undo();
        EXPECT_EQ(ShownSides(), before);
    }
    EXPECT_TRUE(asserts.Empty());
}

TEST_F(BranchSideTest, NewBranchTakesTheSideOfItsPlaceWhenItIsMade)
{
    FiveBranches();
    doc.SetActiveNode(vBranches[0]);
    Node* pSecond = doc.CreateNode(); // second place: left
    doc.UpdateLayout();
    EXPECT_EQ(pSecond->Side(), BranchSide::Left);
    doc.SetActiveNode(pSecond);
    Node* pThird = doc.CreateNode(); // third place: right
    doc.UpdateLayout();
    EXPECT_EQ(pThird->Side(), BranchSide::Right);
    EXPECT_EQ(pSecond->Side(), BranchSide::Left);
}

TEST_F(BranchSideTest, DropAcrossTheRootMovesTheBranchThereAndUndoBringsItBack)
{
    FiveBranches();
    Node* pA = vBranches[0];
    int nX = 0, nY = 0, nW = 0, nH = 0;
    pRoot->GetBounds(nX, nY, nW, nH);
    const BranchSide left = doc.DropSide(pRoot, nX + nW / 2 - 1);
    const BranchSide right = doc.DropSide(pRoot, nX + nW / 2 + 1);
    EXPECT_EQ(left, BranchSide::Left);
    EXPECT_EQ(right, BranchSide::Right);
    EXPECT_EQ(doc.DropSide(vBranches[1], nX - 500), BranchSide::Unset);

    // Dropped after b on the left: a goes there, the others stay.
    ASSERT_EQ(doc.MoveNode(pA, pRoot, vBranches[1], left), pA);
    std::map<std::string, char> expected{{"a", 'L'}, {"b", 'L'}, {"c", 'R'}, {"d", 'L'}, {"e", 'R'}};
    EXPECT_EQ(ShownSides(), expected);
    doc.Undo();
    expected["a"] = 'R';
    EXPECT_EQ(ShownSides(), expected);
    EXPECT_EQ(pRoot->Children().front(), pA);
}

// A node promoted to the first level without a side stays where it is drawn.
TEST_F(BranchSideTest, NodeMovedUnderTheRootWithoutASideKeepsTheSideItIsOn)
{
    FiveBranches();
    Node* pDeep = Child(vBranches[1], "b1"); // under the left branch b
    ShownSides();
    ASSERT_EQ(doc.MoveNode(pDeep, pRoot, nullptr), pDeep); // first place: right by order
    EXPECT_EQ(pDeep->Side(), BranchSide::Left);
    EXPECT_EQ(ShownSides().at("b1"), 'L');
    doc.Undo();
    EXPECT_EQ(pDeep->Parent(), vBranches[1]);
}

} // namespace
} // namespace Quenmar::Savric
