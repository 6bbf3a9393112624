// Map places kept as offsets from the parent: every place read after a move,
// a change of links or an arrangement is the one the moves give, whatever
// was read before, and an arrangement moves a subtree without entering it.
#include "engine/model/DocumentTestSupport.h"

#include "model/TreeWalk.h"

#include <functional>
#include <map>
#include <thread>

namespace Quenmar::Savric {
namespace {

using Places = std::map<const Node*, std::pair<int, int>>;

Places PlacesOf(Node* pTop)
{
    Places places;
    WalkTree(pTop, [&](Node* pNode, int) {
        places[pNode] = {pNode->X(), pNode->Y()};
        return WalkStep::Descend;
    });
    return places;
}

Places Shifted(Places places, Node* pMoved, int nDx, int nDy)
{
    WalkTree(pMoved, [&](Node* pNode, int) {
        places[pNode].first += nDx;
        places[pNode].second += nDy;
        return WalkStep::Descend;
    });
    return places;
}

// The places read deepest first, so that no ancestor's place is read before.
Places PlacesFromTheLeaves(Node* pTop)
{
    std::vector<Node*> vNodes;
    WalkTree(pTop, [&](Node* pNode, int) {
        vNodes.push_back(pNode);
        return WalkStep::Descend;
    });
    Places places;
    for (auto it = vNodes.rbegin(); it != vNodes.rend(); ++it)
        places[*it] = {(*it)->X(), (*it)->Y()};
    return places;
}

class NodePlace : public Support::DocumentTest {
protected:
    NodePlace()
    {
        pA = Child(pRoot, "branch A");
        pA1 = Child(pA, "leaf");
        pA11 = Child(pA1, "deep leaf");
        pA12 = Child(pA1, "second deep leaf");
        pB = Child(pRoot, "branch B");
        pB1 = Child(pB, "other leaf");
        doc.UpdateLayout();
    }

    Node* pA = nullptr;
    Node* pA1 = nullptr;
    Node* pA11 = nullptr;
    Node* pA12 = nullptr;
    Node* pB = nullptr;
    Node* pB1 = nullptr;
};

TEST_F(NodePlace, AMoveCarriesTheWholeSubtreeAndNothingElse)
{
    struct Move {
        const char* pszWhat;
        Node* pMoved;
        int nDx, nDy;
        bool bToPlace; // SetPosition rather than Translate
    };
    const Move moves[] = {
        {"the map", pRoot, 123, -456, false}, {"a branch", pA, -4000, 2500, false},
        {"an inner node", pA1, 70, 0, true},  {"a leaf", pA11, 0, -9, true},
        {"the other branch", pB, 1, 1, true}, {"the map again", pRoot, -5, 7, true},
    };
    for (const Move& move : moves) {
        Node* pMoved = move.pMoved;
        const Places before = PlacesOf(pRoot); // every place read and kept
        if (move.bToPlace)
            pMoved->SetPosition(pMoved->X() + move.nDx, pMoved->Y() + move.nDy);
        else
            pMoved->Translate(move.nDx, move.nDy);
        const Places expected = Shifted(before, pMoved, move.nDx, move.nDy);
        EXPECT_EQ(PlacesFromTheLeaves(pRoot), expected) << move.pszWhat;
        EXPECT_EQ(PlacesOf(pRoot), expected) << move.pszWhat;
    }
}

TEST_F(NodePlace, LinkingElsewhereKeepsTheNodeAndItsSubtreeWhereTheyAre)
{
    const Places before = PlacesOf(pRoot);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"unlinked", [&] { pA->RemoveChild(pA1); }},
        {"linked under another branch", [&] { pB1->AddChild(pA1); }},
        {"unlinked again", [&] { pB1->RemoveChild(pA1); }},
        {"inserted among the root's children", [&] { pRoot->InsertChild(pA1, pA); }},
    };
    for (const auto& [pszChange, change] : changes) {
        change();
        for (Node* pNode : {pA1, pA11, pA12})
            EXPECT_EQ(std::make_pair(pNode->X(), pNode->Y()), before.at(pNode)) << pszChange;
    }
    // Now a child of the root: it follows the root, no longer its old branch.
    pA->Translate(1000, 0);
    EXPECT_EQ(pA11->X(), before.at(pA11).first);
    pRoot->Translate(0, 50);
    EXPECT_EQ(pA11->Y(), before.at(pA11).second + 50);
}

// Levels are kept like places: each one read after a change of links counts
// the ancestors the node has now, whatever was read before.
TEST_F(NodePlace, LevelsFollowEveryChangeOfLinks)
{
    const auto Levels = [&] {
        std::vector<int> vLevels;
        for (Node* pNode : {pRoot, pA, pA1, pA11, pA12, pB, pB1})
            vLevels.push_back(pNode->Level());
        return vLevels;
    };
    ASSERT_EQ(Levels(), (std::vector<int>{0, 1, 2, 3, 3, 1, 2}));
    const struct {
        const char* pszChange;
        std::function<void()> change;
        std::vector<int> vLevels;
    } changes[] = {
        {"a branch with children under a leaf", [&] { pB1->AddChild(pA1); }, {0, 1, 3, 4, 4, 1, 2}},
        {"a leaf moved up",
         [&] { pB1->RemoveChild(pA1), pB1->AddChild(pA11), pRoot->AddChild(pA1); },
         {0, 1, 1, 3, 2, 1, 2}},
        {"a branch taken off the map", [&] { pRoot->RemoveChild(pB); }, {0, 1, 1, 2, 2, 0, 1}},
        {"and put under a leaf", [&] { pA12->AddChild(pB); }, {0, 1, 1, 5, 2, 3, 4}},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_EQ(Levels(), c.vLevels) << c.pszChange;
    }
}

TEST_F(NodePlace, AnInsertMovesALaterBranchAsAWholeWithoutEnteringIt)
{
    // Branches alternate sides: C comes after A on the right.
    Node* pC = Child(pRoot, "branch C");
    Node* pC1 = Child(pC, "C leaf");
    Child(pC1, "C deep leaf");
    doc.UpdateLayout();
    std::map<const Node*, std::pair<int, int>> offsets;
    WalkTree(pC1, [&](Node* pNode, int) {
        offsets[pNode] = {pNode->OffsetX(), pNode->OffsetY()};
        return WalkStep::Descend;
    });
    const Places before = PlacesOf(pC);

    Child(pA12, "a new node that makes branch A taller");
    doc.UpdateLayout();

    const int nDy = pC->Y() - before.at(pC).second;
    EXPECT_NE(nDy, 0) << "branch C should have moved down";
    EXPECT_EQ(PlacesOf(pC), Shifted(before, pC, 0, nDy));
    for (const auto& [pNode, offset] : offsets)
        EXPECT_EQ(std::make_pair(pNode->OffsetX(), pNode->OffsetY()), offset) << Support::TextOf(pNode);
}

// Painters may read places on several threads at once, right after a move.
TEST_F(NodePlace, ReadOnSeveralThreadsAfterAMoveAgree)
{
    for (int i = 0; i < 40; ++i)
        Child(i % 2 ? pA11 : pB1, "filler " + std::to_string(i));
    doc.UpdateLayout();
    const Places expected = Shifted(PlacesOf(pRoot), pA, 31, -17);
    pA->Translate(31, -17);
    std::vector<Places> vRead(4);
    std::vector<std::thread> vThreads;
    for (std::size_t k = 0; k < vRead.size(); ++k)
        vThreads.emplace_back([&, k] { vRead[k] = k % 2 ? PlacesFromTheLeaves(pRoot) : PlacesOf(pRoot); });
    for (std::thread& thread : vThreads)
        thread.join();
    for (const Places& read : vRead)
        EXPECT_EQ(read, expected);
}

} // namespace
} // namespace Quenmar::Savric
