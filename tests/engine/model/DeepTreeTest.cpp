// Every walk over a subtree must cope with maps far deeper than anyone draws
// by hand (imported or generated files), with the default stack and under the
// sanitizers. The walks run on a thread with a small stack, so one that
// recurses once per level overflows it instead of passing by luck.
#include "DocumentTestSupport.h"
#include "GlyphStore.h"

#include "base/Limits.h"
#include "painter/Painter.h"
#include "support/RecordingDriver.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>

using namespace Quenmar::Savric;
using Support::GlyphStore;

namespace {

constexpr int nDepth = 10000;

// Runs the work on a thread whose stack is far smaller than a recursion over
// nDepth levels needs.
void OnSmallStack(const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    auto run = [](void* pWork) -> void* {
        (*static_cast<const std::function<void()>*>(pWork))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// A chain root -> 1 -> 2 -> ... -> nDepth - 1; node i at (100 i, 0), 20 x 20,
// holding the text "x".
class DeepChain : public ::testing::Test {
protected:
    DeepChain()
    {
        Node* pNode = pRoot;
        pRoot->SetDocument(&doc);
        store.Type(pRoot, u"x");
        for (int i = 1; i < nDepth; ++i) {
            pNode = store.NewChild(pNode, 100 * i, 0);
            pNode->SetId(i);
            pNode->SetDocument(&doc);
            store.Type(pNode, u"x");
        }
        pDeepest = pNode;
    }

    Preferences preferences;
    Support::TestTemplate testTemplate;
    Support::FixedBounds bounds;
    Support::NullConverter converter;
    Document doc{&preferences, &testTemplate, &converter, &bounds};
    GlyphStore store;
    Node* pRoot = store.NewNode();
    Node* pDeepest = nullptr;
};

class CountingVisitor : public GlyphVisitor {
public:
    int VisitNode(Node* pNode) override { return ++nVisits, pNode->Id(); }
    int EnterNode(Node*) override { return ++nEnters; }
    int LeaveNode(Node* pNode) override { return ++nLeaves, pNode->Id() + 1; }
    int nVisits = 0, nEnters = 0, nLeaves = 0;
};

} // namespace

TEST_F(DeepChain, MeasuresHitsAndMoves)
{
    ISelectable* pHit = nullptr;
    ISelectable* pMiss = pRoot;
    int nX = 0, nY = 0, nW = 0, nH = 0;
    OnSmallStack([&] {
        pHit = pRoot->HitTest(100 * (nDepth - 1) + 5, 5);
        pMiss = pRoot->HitTest(-5, -5);
        pRoot->SubtreeBounds(nX, nY, nW, nH);
        pRoot->Translate(3, -4);
    });
    EXPECT_EQ(pDeepest->Level(), nDepth - 1);
    EXPECT_EQ(pHit, pDeepest);
    EXPECT_EQ(pMiss, nullptr);
    EXPECT_EQ(std::make_tuple(nX, nY, nW, nH), std::make_tuple(0, 0, 100 * (nDepth - 1) + 10, 20));
    EXPECT_EQ(pDeepest->X(), 100 * (nDepth - 1) + 3);
    EXPECT_EQ(pDeepest->Y(), -4);
}

TEST_F(DeepChain, SelectsInARectangle)
{
    Node::NodeList vAll;
    Node::NodeList vLast;
    OnSmallStack([&] {
        pRoot->SelectInRect(-1000, -1000, 100 * nDepth, 1000, vAll);
        vLast = vAll;
        pRoot->SelectInRect(100 * (nDepth - 1), 0, 100 * nDepth, 10, vLast);
    });
    EXPECT_EQ(vAll.size(), static_cast<std::size_t>(nDepth));
    EXPECT_EQ(vLast, Node::NodeList{pDeepest});
}

TEST_F(DeepChain, VisitsAndTraverses)
{
    CountingVisitor visitor;
    int nAccepted = 0, nTraversed = 0;
    OnSmallStack([&] {
        nAccepted = pRoot->Accept(&visitor, true);
        nTraversed = pRoot->Traverse(&visitor, true);
    });
    EXPECT_EQ(nAccepted, nDepth - 1);
    EXPECT_EQ(nTraversed, 1); // the root's LeaveNode
    EXPECT_EQ(std::make_tuple(visitor.nVisits, visitor.nEnters, visitor.nLeaves),
              std::make_tuple(nDepth, nDepth, nDepth));
}

TEST_F(DeepChain, PaintsFromTheDeepestNodeUp)
{
    Support::RecordingDriver driver;
    Painter painter;
    painter.SetDriver(&driver);
    bool bPainted = false;
    OnSmallStack([&] { bPainted = pRoot->Paint(&painter, false); });
    EXPECT_TRUE(bPainted);
    std::vector<const void*> vBegun;
    for (const auto& call : driver.Calls())
        if (call.operation == "BeginGlyph")
            vBegun.push_back(call.pFirst);
    ASSERT_EQ(vBegun.size(), static_cast<std::size_t>(nDepth));
    EXPECT_EQ(vBegun.front(), pDeepest);
    EXPECT_EQ(vBegun.back(), pRoot);
    EXPECT_FALSE(pDeepest->IsDirty());
}

TEST_F(DeepChain, ExportsItsText)
{
    WString strText;
    OnSmallStack([&] { pRoot->CollectText(strText, true, 0); });
    // Every level adds a line break and one more tab, up to the depth limit
    // (deeper lines paste at the deepest level anyway): the text grows with
    // the depth, not with its square.
    std::size_t nTabs = 0;
    for (int nLevel = 1; nLevel < nDepth; ++nLevel)
        nTabs += static_cast<std::size_t>(std::min(nLevel, kMaxNodeDepth));
    EXPECT_EQ(strText.size(), nDepth + (nDepth - 1) + nTabs);
    EXPECT_EQ(strText.substr(strText.size() - kMaxNodeDepth - 2), u"\n" + WString(kMaxNodeDepth, u'\t') + u"x");
}

TEST_F(DeepChain, FoldingClearsTheDeepLeaf)
{
    doc.SetActiveNode(pDeepest);
    OnSmallStack([&] { static_cast<Folder*>(pRoot->Decorators()[0])->Select(); });
    EXPECT_TRUE(pRoot->IsFolded());
    EXPECT_FALSE(pDeepest->IsSelected());
    EXPECT_EQ(doc.ActiveNode(), pRoot);
}

// A chain made in the document, styled and arranged as the editor does:
// selecting its deepest node, typing there and arranging after each step
// touch every level without recursing, and place it as a whole arrangement.
TEST(DeepDocumentChain, ArrangesAfterEditsAtTheDeepestLevel)
{
    constexpr int nLevels = 30000;
    Preferences preferences;
    Support::TestTemplate testTemplate;
    Support::FixedBounds bounds;
    Support::NullConverter converter;
    Document doc{&preferences, &testTemplate, &converter, &bounds};
    Node* pDeepest = doc.Root();
    for (int i = 1; i < nLevels; ++i)
        pDeepest = doc.NewNode(pDeepest);
    std::vector<std::pair<int, int>> vChanged;
    OnSmallStack([&] {
        doc.UpdateLayout();
        doc.SetActiveNode(pDeepest);
        doc.AppendText(pDeepest, u"deep\nest");
        doc.UpdateLayout();
        for (Node* pNode = pDeepest; pNode; pNode = pNode->Parent())
            vChanged.emplace_back(pNode->X(), pNode->Y());
        doc.Root()->Arrange(nullptr);
    });
    ASSERT_EQ(vChanged.size(), std::size_t{nLevels});
    std::size_t i = 0;
    for (Node* pNode = pDeepest; pNode; pNode = pNode->Parent(), ++i)
        ASSERT_EQ(vChanged[i], std::make_pair(pNode->X(), pNode->Y())) << "level " << nLevels - 1 - i;
    EXPECT_FALSE(doc.Root()->NeedsArrangement());
}
