#include "engine/model/DocumentTestSupport.h"
#include "painter/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace Quenmar::Savric {
namespace {

// A driver that draws a band of rows and records what a paint visits.
class BandDriver : public PainterDriver {
public:
    Node* PickNode(int, int, Node*) override { return nullptr; }
    ISelectable* PickGlyph(int, int) override { return nullptr; }
    bool CullBand(PaintBand& band) const override
    {
        band = band_;
        return bBanded_;
    }
    bool BeginSubtree(Node*, int, int nY, int, int nHeight) override
    {
        ++nSubtrees;
        return nY + nHeight >= band_.nBottom && nY <= band_.nTop;
    }
    bool BeginGlyph(Glyph* pGlyph) override
    {
        drawn.insert(static_cast<Node*>(pGlyph));
        return true;
    }
    bool BeginConnector(Connector* pConnector) override
    {
        connectors.insert(pConnector);
        return true;
    }

    PaintBand band_;
    bool bBanded_ = true;
    std::size_t nSubtrees = 0;
    std::set<Node*> drawn;
    std::set<Connector*> connectors;
};

// A root with 3,000 children in its two columns, the middle ones with a
// small branch of their own.
class WideMap : public Support::DocumentTest {
protected:
    WideMap()
    {
        for (int i = 0; i < 3000; ++i) {
            Node* pChild = Child(pRoot, "child " + std::to_string(i));
            if (i % 700 == 350)
                for (int k = 0; k < 3; ++k)
                    Child(pChild, "leaf");
        }
        doc.SetActiveNode(pRoot);
        doc.UpdateLayout();
        doc.SetDriver(&driver);
    }

    // The nodes the band meets, each by its own box, as a paint of every
    // node would draw them.
    std::set<Node*> Meeting(const PaintBand& band)
    {
        std::set<Node*> nodes;
        std::vector<Node*> vTodo{pRoot};
        while (!vTodo.empty()) {
            Node* pNode = vTodo.back();
            vTodo.pop_back();
            int nX = 0, nY = 0, nW = 0, nH = 0;
            pNode->SubtreeBounds(nX, nY, nW, nH);
            if (nY + nH < band.nBottom || nY > band.nTop)
                continue;
            nodes.insert(pNode);
            vTodo.insert(vTodo.end(), pNode->Children().begin(), pNode->Children().end());
        }
        return nodes;
    }

    Node* ChildAt(std::size_t i) const { return pRoot->Children()[i]; }

    BandDriver driver;
};

TEST_F(WideMap, APaintVisitsTheNodesOfTheBandOnly)
{
    for (std::size_t i : {0u, 351u, 1500u, 2999u}) {
        driver = BandDriver();
        const int nY = ChildAt(i)->Y();
        driver.band_.nBottom = nY - 300;
        driver.band_.nTop = nY + 300;
        driver.band_.bConnectors = false;
        doc.Paint();
        EXPECT_EQ(driver.drawn, Meeting(driver.band_)) << "around child " << i;
        EXPECT_LT(driver.nSubtrees, 200u) << "around child " << i;
    }
}

TEST_F(WideMap, WithoutABandEveryNodeIsVisited)
{
    driver.bBanded_ = false;
    driver.band_.nBottom = -1000000000;
    driver.band_.nTop = 1000000000;
    doc.Paint();
    EXPECT_EQ(driver.drawn.size(), 1u + 3000u + 4u * 3u);
}

// Far out, many children share a pixel row: one of them is drawn, but the
// active and the selected nodes are drawn wherever they are.
TEST_F(WideMap, FarOutTheSelectionIsDrawnAmongSharedPixelRows)
{
    Node* pSelected = ChildAt(1234);
    Node* pActive = ChildAt(2001)->Children().empty() ? ChildAt(2001) : ChildAt(2002);
    doc.SetSelectedNodes({pSelected});
    doc.SetActiveNode(pActive);
    doc.SetSelectedNodes({pSelected, pActive});
    int nX = 0, nY = 0, nW = 0, nH = 0;
    pRoot->SubtreeBounds(nX, nY, nW, nH);
    driver.band_.nBottom = nY;
    driver.band_.nTop = nY + nH;
    driver.band_.fPixel = nH / 100.0;
    doc.Paint();
    EXPECT_LT(driver.drawn.size(), 600u);
    EXPECT_TRUE(driver.drawn.count(pSelected));
    EXPECT_TRUE(driver.drawn.count(pActive));
    EXPECT_TRUE(driver.drawn.count(pRoot));
}

// Near the root, every connector runs through the band: the near ones are
// all drawn, the far ones thinned out.
TEST_F(WideMap, ConnectorsCrossingTheBandFromFarAwayAreThinnedOut)
{
    const int nY = pRoot->Y();
    driver.band_.nBottom = nY - 200;
    driver.band_.nTop = nY + 200;
    driver.band_.fPixel = 1.0;
    doc.Paint();
    EXPECT_LT(driver.connectors.size(), 2000u) << driver.connectors.size();
    for (Node* pChild : pRoot->Children()) {
        if (std::abs(pChild->Y() - nY) < 2000) {
            ASSERT_TRUE(driver.connectors.count(pChild->GetConnector())) << Support::TextOf(pChild);
        }
    }
}

} // namespace
} // namespace Quenmar::Savric
