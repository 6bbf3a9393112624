// Node textures in a real GL context: rendered only when new, changed or
// resized, culled off screen, and kept under the memory budget.
#include "OpenGLPainterTestSupport.h"

#include "support/AssertRecorder.h"

#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class TextureTest : public PainterTest {
protected:
    // Root with children A and B.
    void MakeMap()
    {
        pA_ = AddChild(Root(), "A");
        pB_ = AddChild(Root(), "B");
        Map().SetActiveNode(Root());
    }
    Node* pA_ = nullptr;
    Node* pB_ = nullptr;
};

TEST_F(TextureTest, EachNodeIsRenderedOnceWhileNothingChanges)
{
    MakeMap();
    Paint();
    Paint();
    Paint();
    for (Node* pNode : {Root(), pA_, pB_})
        EXPECT_EQ(Renderer().Renders(pNode), 1);
    EXPECT_EQ(pPainter_->Cache().Count(), 3u);
}

TEST_F(TextureTest, ChangedTextOrSizeRendersOnlyThatNode)
{
    MakeMap();
    Paint();
    Renderer().Reset();

    // Same size, new text: the node is dirty.
    Map().GetDocument()->ReplaceText(pA_, u"C");
    Map().UpdateLayout();
    Paint();
    EXPECT_EQ(Renderer().Renders(pA_), 1);
    EXPECT_EQ(Renderer().Total(), 1);

    // Longer text: a new size gets a new texture of its own size.
    Map().GetDocument()->ReplaceText(pB_, u"A much longer text");
    Map().UpdateLayout();
    Paint();
    EXPECT_EQ(Renderer().Renders(pB_), 1);
    EXPECT_EQ(Renderer().Total(), 2);
    int x = 0, y = 0, w = 0, h = 0;
    pB_->GetBounds(x, y, w, h);
    CacheData* pData = pPainter_->Cache().Find(UIntPtr(pB_));
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->nWidth, w);
    EXPECT_EQ(pData->nTextureWidth, TextureCache::PowerOfTwo(w));
    EXPECT_EQ(pData->nTextureHeight, TextureCache::PowerOfTwo(h));
}

TEST_F(TextureTest, NodeChangedWhileOffScreenIsRenderedWhenItShows)
{
    MakeMap();
    Paint();
    Renderer().Reset();
    SetCamera(100000, 100000, 1200); // nothing in view
    Map().GetDocument()->ReplaceText(pA_, u"C");
    Map().UpdateLayout();
    Paint(); // culled: nothing rendered, and the node is still to be drawn anew
    EXPECT_EQ(Renderer().Total(), 0);
    ASSERT_TRUE(pA_->IsDirty());
    SetCamera(0, 0, 1200);
    Paint();
    EXPECT_EQ(Renderer().Renders(pA_), 1);
    EXPECT_EQ(Renderer().Total(), 1);
}

TEST_F(TextureTest, CullingKeepsWhatTouchesTheVisibleArea)
{
    // At distance 1200 and aspect 4:3 the view shows |x| <= 662, |y| <= 497
    // (half extents truncated: tan(22.5 deg) * 1200 = 497.06, 497 * 4/3 = 662.67).
    SetCamera(0, 0, 1200);
    Paint();
    const struct {
        int x, y, w, h;
        bool bVisible;
    } cases[] = {
        {-762, 0, 100, 10, true},                           // right edge touches -662
        {-763, 0, 100, 10, false},                          // one unit left of it
        {662, 0, 100, 10, true},                            // left edge touches 662
        {663, 0, 100, 10, false},  {0, -507, 10, 10, true}, // top edge touches -497
        {0, -508, 10, 10, false},  {0, 497, 10, 10, true},
        {0, 498, 10, 10, false},   {-5000, -5000, 10000, 10000, true}, // covers the whole view
    };
    for (const auto& c : cases)
        EXPECT_EQ(pPainter_->IsVisible(c.x, c.y, c.w, c.h), c.bVisible) << c.x << ", " << c.y;
}

TEST_F(TextureTest, OffScreenNodesAreNotRendered)
{
    MakeMap();
    SetCamera(-100000, 0, 1200);
    Paint();
    EXPECT_EQ(Renderer().Total(), 0);
    EXPECT_EQ(pPainter_->Cache().Count(), 0u);
}

TEST_F(TextureTest, TinyBudgetKeepsMemoryBoundedWhilePanningAcrossManyNodes)
{
    // Forty nodes stacked under the root; a close camera shows a few at a time.
    std::vector<Node*> vNodes;
    for (int i = 0; i < 40; ++i)
        vNodes.push_back(AddChild(Root(), QString("Node %1").arg(i)));
    Map().SetActiveNode(Root());
    int nMapX = 0, nMapY = 0, nMapW = 0, nMapH = 0;
    Map().MapBounds(nMapX, nMapY, nMapW, nMapH);
    int x = 0, y = 0, w = 0, h = 0;
    vNodes.front()->GetBounds(x, y, w, h);
    const std::size_t nBudget = 4 * TextureCache::EntryBytes(w, h);
    MakePainter(nBudget);

    std::size_t nLargestEntry = 0;
    for (Node* pNode : vNodes) {
        int nx = 0, ny = 0, nw = 0, nh = 0;
        pNode->GetBounds(nx, ny, nw, nh);
        nLargestEntry = std::max(nLargestEntry, TextureCache::EntryBytes(nw, nh));
    }

    AssertRecorder recorder;
    const double fEyeZ = 150;
    std::size_t nMostInOneFrame = 0;
    Node* pFirstSeen = nullptr;
    for (int nStep = 0; nStep <= nMapH / 25; ++nStep) {
        SetCamera(x + w / 2.0, nMapY + nStep * 25, fEyeZ);
        Renderer().Reset();
        Paint();
        std::size_t nVisible = 0;
        for (Node* pNode : vNodes)
            if (pPainter_->IsVisible(pNode)) {
                ++nVisible;
                pFirstSeen = pFirstSeen ? pFirstSeen : pNode;
            }
        nMostInOneFrame = std::max(nMostInOneFrame, nVisible);
        // Over the budget only by what this one frame shows.
        EXPECT_LE(pPainter_->Cache().BytesUsed(), nBudget + nVisible * nLargestEntry) << nStep;
    }
    EXPECT_GT(nMostInOneFrame, 0u);
    EXPECT_LT(nMostInOneFrame, vNodes.size() / 4);
    EXPECT_GT(nMostInOneFrame, 0u);
    EXPECT_TRUE(recorder.Empty()) << recorder.Expressions().front();
    // Panning back: nodes freed on the way are simply rendered again.
    ASSERT_NE(pFirstSeen, nullptr);
    pFirstSeen->GetBounds(x, y, w, h);
    SetCamera(x + w / 2.0, y + h / 2.0, fEyeZ);
    Renderer().Reset();
    Paint();
    EXPECT_EQ(Renderer().Renders(pFirstSeen), 1);
}

TEST_F(TextureTest, NewMapEmptiesTheCache)
{
    MakeMap();
    Paint();
    ASSERT_EQ(pPainter_->Cache().Count(), 3u);
    View().newMap();
    Paint();
    EXPECT_EQ(pPainter_->Cache().Count(), 1u); // the new root only
    EXPECT_NE(pPainter_->Cache().Find(UIntPtr(Root())), nullptr);
}

TEST_F(TextureTest, DeletedNodesLeaveTheCacheByTheBudget)
{
    MakeMap();
    Paint();
    ASSERT_NE(pPainter_->Cache().Find(UIntPtr(pA_)), nullptr);
    Map().SetActiveNode(pA_);
    Map().DeleteNode(); // the node stays alive for undo but is not drawn
    pPainter_->Cache().SetBudget(1);
    AddChild(Root(), "C");
    Paint();
    EXPECT_EQ(pPainter_->Cache().Find(UIntPtr(pA_)), nullptr);
    EXPECT_NE(pPainter_->Cache().Find(UIntPtr(Map().ActiveNode())), nullptr);
}

} // namespace
