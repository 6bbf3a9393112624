// Positions among siblings: a node remembers where it was found in its
// parent's children, so these tests compare every answer with a plain search
// of the lists after each kind of change.
#include "DocumentTestSupport.h"
#include "GlyphStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace Quenmar::Savric;
using Support::GlyphStore;

namespace {

struct Position {
    int nIndex;
    Node* pPrevious;
    Node* pNext;
    bool operator==(const Position&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Position& position)
{
    return os << "index " << position.nIndex << ", previous " << position.pPrevious << ", next " << position.pNext;
}

Position Answered(const Node* pNode)
{
    return {pNode->ChildIndex(), pNode->PreviousSibling(), pNode->NextSibling()};
}

// The first place of the node in its parent's list, found by searching it.
Position Searched(const Node* pNode)
{
    if (!pNode->Parent())
        return {0, nullptr, nullptr};
    const Node::NodeList& siblings = pNode->Parent()->Children();
    const auto position = std::find(siblings.begin(), siblings.end(), pNode);
    if (position == siblings.end())
        return {0, nullptr, nullptr};
    return {static_cast<int>(position - siblings.begin()), position == siblings.begin() ? nullptr : *(position - 1),
            position + 1 == siblings.end() ? nullptr : *(position + 1)};
}

class Shuffler {
public:
    std::size_t Below(std::size_t nBound)
    {
        nState_ = nState_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::size_t>(nState_ >> 33) % nBound;
    }

private:
    std::uint64_t nState_ = 12345;
};

TEST(ChildPositions, FollowEveryChangeOfTheChildrenLists)
{
    GlyphStore store;
    std::vector<Node*> vParents{store.NewNode(), store.NewNode(), store.NewNode()};
    std::vector<Node*> vNodes;
    for (int i = 0; i < 12; ++i)
        vNodes.push_back(store.NewNode());
    Shuffler shuffler;
    for (int nStep = 0; nStep < 3000; ++nStep) {
        Node* pParent = vParents[shuffler.Below(vParents.size())];
        Node* pNode = vNodes[shuffler.Below(vNodes.size())];
        const Node::NodeList& children = pParent->Children();
        Node* pPrevious = children.empty() ? nullptr : children[shuffler.Below(children.size())];
        std::string strStep;
        // Removals are the likeliest, so lists stay short and nodes come and go.
        switch (shuffler.Below(8)) {
        case 0:
            // A node may end up in two lists, or twice in one; the first place counts.
            pParent->AddChild(pNode);
            strStep = "add";
            break;
        case 1:
            pParent->InsertChild(pNode, pPrevious);
            strStep = "insert after";
            break;
        case 2:
            pParent->InsertChild(pNode, nullptr);
            strStep = "insert first";
            break;
        case 3:
            // Linked upward only, as the theme's child sample is.
            pNode->SetParent(pParent);
            strStep = "parent link";
            break;
        default:
            if (pPrevious)
                pParent->RemoveChild(pPrevious);
            strStep = "remove";
            break;
        }
        for (const Node* pChecked : vNodes)
            ASSERT_EQ(Answered(pChecked), Searched(pChecked)) << "step " << nStep << " (" << strStep << ")";
    }
}

// A parent with two children.
class TwoChildren : public ::testing::Test {
protected:
    GlyphStore store;
    Node* pParent = store.NewNode();
    Node* pFirst = store.NewChild(pParent);
    Node* pSecond = store.NewChild(pParent);
};

TEST_F(TwoChildren, NodesTheirParentDoesNotListAreFirstWithoutSiblings)
{
    Node* pLinked = store.NewNode();
    pLinked->SetParent(pParent);
    Node* pCopy = store.NewNode();
    pCopy->CopyFrom(*pSecond);
    Node* pRemoved = store.NewChild(pParent);
    pParent->RemoveChild(pRemoved);
    pRemoved->SetParent(pParent);

    const Position none{0, nullptr, nullptr};
    EXPECT_EQ(Answered(pLinked), none);
    EXPECT_EQ(Answered(pCopy), none);
    EXPECT_EQ(Answered(pRemoved), none);
    EXPECT_EQ(Answered(pSecond), (Position{1, pFirst, nullptr}));
}

TEST_F(TwoChildren, ACopySharingTheChildrenListLeavesTheirPlacesAlone)
{
    Node* pCopy = store.NewNode();
    pCopy->CopyFrom(*pParent);
    pParent->RemoveChild(pFirst);
    EXPECT_EQ(Answered(pSecond), (Position{0, nullptr, nullptr}));
    // The copy still lists both; each is found there once its parent link points at the copy.
    pFirst->SetParent(pCopy);
    pSecond->SetParent(pCopy);
    EXPECT_EQ(Answered(pFirst), (Position{0, nullptr, pSecond}));
    EXPECT_EQ(Answered(pSecond), (Position{1, pFirst, nullptr}));
}

// Records the index each styling step is asked with.
class IndexRecordingTheme : public DefaultTheme {
public:
    void Padding(int nLevel, int nIndex, bool bRoot, int& nHorizontal, int& nVertical) override
    {
        vNodeIndices.push_back(nIndex);
        DefaultTheme::Padding(nLevel, nIndex, bRoot, nHorizontal, nVertical);
    }
    void EdgeType(int nLevel, int nIndex, bool bRoot, std::uint8_t& nEdgeType) override
    {
        vEdgeIndices.push_back(nIndex);
        DefaultTheme::EdgeType(nLevel, nIndex, bRoot, nEdgeType);
    }

    std::vector<int> vNodeIndices;
    std::vector<int> vEdgeIndices;
};

class IndexRecordingTemplate : public Template {
public:
    class Theme* Theme() override { return &theme; }
    IndexRecordingTheme theme;
};

TEST(ChildPositions, NewNodesAreStyledBeforeTheyAreListedAndMovedOnesWhereTheyLand)
{
    Preferences preferences;
    IndexRecordingTemplate recordingTemplate;
    Support::FixedBounds bounds;
    Support::NullConverter converter;
    Document doc{&preferences, &recordingTemplate, &converter, &bounds};
    Node* pRoot = doc.Root();
    Node* pA = doc.NewNode(pRoot);
    Node* pB = doc.NewNode(pRoot);
    Node* pC = doc.NewNode(pRoot);
    IndexRecordingTheme& theme = recordingTemplate.theme;
    // The child sample and each new connector: neither is among the root's children yet.
    EXPECT_EQ(theme.vNodeIndices, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(theme.vEdgeIndices, (std::vector<int>{0, 0, 0}));

    theme.vEdgeIndices.clear();
    ASSERT_TRUE(doc.AttachNode(pA, pRoot, pC));
    EXPECT_EQ(pRoot->Children(), (Node::NodeList{pB, pC, pA}));
    EXPECT_EQ(theme.vEdgeIndices, std::vector<int>{2});
    ASSERT_TRUE(doc.AttachNode(pA, pB, nullptr));
    ASSERT_TRUE(doc.AttachNode(pC, pB, pA));
    EXPECT_EQ(theme.vEdgeIndices, (std::vector<int>{2, 0, 1}));
}

} // namespace
