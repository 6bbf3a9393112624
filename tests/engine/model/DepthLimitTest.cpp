// The editor builds no map deeper than its readers take, so every map it
// saves opens again: one depth limit for Insert, Paste and moves.
#include "DocumentTestSupport.h"

#include "base/Limits.h"
#include "model/TreeWalk.h"

#include <gtest/gtest.h>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class DepthLimit : public DocumentTest {
protected:
    // A chain below the root down to the given level; answers its last node.
    Node* ChainTo(int nLevel)
    {
        Node* pNode = pRoot;
        for (int i = 1; i <= nLevel; ++i)
            pNode = Child(pNode, "x");
        return pNode;
    }

    int DeepestLevel()
    {
        int nDeepest = 0;
        WalkTree(pRoot, [&](Node*, int nLevel) {
            nDeepest = std::max(nDeepest, nLevel);
            return WalkStep::Descend;
        });
        return nDeepest;
    }
};

} // namespace

TEST_F(DepthLimit, InsertingAChildStopsAtTheDeepestLevelReadersTake)
{
    Node* pLast = ChainTo(kMaxNodeDepth - 2);
    doc.SetActiveNode(pLast);
    Node* pDeepest = doc.CreateChildNode();
    ASSERT_NE(pDeepest, nullptr);
    EXPECT_EQ(pDeepest->Level(), kMaxNodeDepth - 1);
    const std::size_t nUndoSteps = doc.History().UndoCount();
    doc.SetActiveNode(pDeepest);
    EXPECT_EQ(doc.CreateChildNode(), nullptr);
    EXPECT_FALSE(pDeepest->HasChildren());
    EXPECT_EQ(doc.History().UndoCount(), nUndoSteps);
    // A sibling stays at the same level and is still possible.
    EXPECT_NE(doc.CreateNode(), nullptr);
    EXPECT_TRUE(asserts.Expressions().empty());
}

TEST_F(DepthLimit, PastedIndentationDeeperThanTheLimitStaysAtTheDeepestLevel)
{
    Node* pParent = ChainTo(kMaxNodeDepth - 4);
    std::u16string strText;
    for (int i = 0; i < 6; ++i)
        strText += std::u16string(static_cast<std::size_t>(i), u'\t') + u"line\n";
    Node::NodeList top;
    ASSERT_NE(doc.ImportText(pParent, strText, &top), nullptr);
    EXPECT_EQ(DeepestLevel(), kMaxNodeDepth - 1);
    EXPECT_EQ(top.size(), 1u);
    // Nothing goes under a node at the deepest level.
    Node* pDeepest = pParent;
    while (pDeepest->HasChildren())
        pDeepest = pDeepest->FirstChild();
    EXPECT_EQ(doc.ImportText(pDeepest, u"more", nullptr), nullptr);
}

TEST_F(DepthLimit, ASubtreeMovesOnlyWhereItsDeepestNodeStaysWithinTheLimit)
{
    Node* pBranch = Child(pRoot, "branch");
    Child(Child(pBranch, "child"), "grandchild"); // two levels below the branch
    Node* pDeep = ChainTo(kMaxNodeDepth - 3);     // the grandchild would land one level too deep
    EXPECT_FALSE(doc.CanMove(pBranch, pDeep, nullptr));
    EXPECT_TRUE(doc.CanMove(pBranch, pDeep->Parent(), nullptr));
}
