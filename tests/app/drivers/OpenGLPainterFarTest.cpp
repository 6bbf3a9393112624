// A long map far out and near: nodes a pixel or two high, or with text too
// small to read, are still drawn (as plain boxes, gathered into one draw
// call), a selected one keeps its mark,
// and picking, which looks only near the picked point, finds every node on
// screen wherever the camera is.
#include "app/view/GLWidgetTestSupport.h"
#include "support/SettleCamera.h"

#include <cstdlib>
#include <vector>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class FarTest : public ViewTest {
protected:
    // Root -> "long" with many leaves (a column far taller than the view), and root -> "B".
    void MakeMap(int nLeaves = kLeaves)
    {
        pLong_ = AddChild(Root(), "long");
        for (int i = 0; i < nLeaves; ++i)
            vLeaves_.push_back(AddChild(pLong_, QString("leaf %1").arg(i)));
        AddChild(Root(), "B");
        Map().SetActiveNode(Root());
    }
    ISelectable* PickAt(QPoint pos) { return Map().GlyphAt(pos.x(), pos.y(), View().openGLPainter()); }
    bool OnScreen(QPoint pos) const
    {
        return pos.x() > 4 && pos.x() < kWidth - 4 && pos.y() > 4 && pos.y() < kHeight - 4;
    }
    static bool IsBackground(const QColor& color)
    {
        return color.red() > 245 && color.green() > 245 && color.blue() > 245;
    }

    static constexpr int kLeaves = 300;
    Node* pLong_ = nullptr;
    std::vector<Node*> vLeaves_;
};

TEST_F(FarTest, WholeMapShowsEveryTinyNode)
{
    MakeMap();
    View().showMap();
    const QImage image = Frame();
    ASSERT_LT(BoundsOf(vLeaves_.front()).h / UnitsPerPixel(), 2.0) << "the leaves are drawn as boxes";
    int nShown = 0;
    for (Node* pLeaf : vLeaves_)
        if (!IsBackground(Pixel(image, CenterOf(pLeaf))))
            ++nShown;
    EXPECT_EQ(nShown, kLeaves);
    // Between the column and the root's other side there is only background.
    const Box column = BoundsOf(pLong_);
    EXPECT_TRUE(IsBackground(Pixel(image, ToView(column.x + column.w + 400, column.y))));
}

// Text a pixel or two high cannot be read: the nodes are boxes in the colour
// of their fill, and no node image is rendered until they are near again.
TEST_F(FarTest, UnreadableNodesAreBoxesWithoutImages)
{
    MakeMap();
    Map().SetActiveNode(vLeaves_.back()); // the root unmarked
    View().zoom(0);
    SettleCamera(View());
    View().openGLPainter()->Cache().Clear();
    const QImage image = Frame();
    TextureCache& cache = View().openGLPainter()->Cache();
    auto rendered = [&](Node* pNode) { return cache.Find(reinterpret_cast<UIntPtr>(pNode)) != nullptr; };
    EXPECT_TRUE(rendered(Root())) << "the root's larger text is still readable";
    EXPECT_FALSE(rendered(pLong_));
    for (Node* pLeaf : vLeaves_)
        ASSERT_FALSE(rendered(pLeaf));
    // The branch's box has its fill's darkest grey, not the bluish grey of unfilled nodes.
    const QColor branch = Pixel(image, CenterOf(pLong_));
    EXPECT_TRUE(branch.red() < 200 && std::abs(branch.blue() - branch.red()) < 12) << branch.name().toStdString();
    int nShown = 0;
    for (Node* pLeaf : vLeaves_)
        if (OnScreen(CenterOf(pLeaf)) && !IsBackground(Pixel(image, CenterOf(pLeaf))))
            ++nShown;
    EXPECT_GT(nShown, 10);
    View().zoom(50);
    SettleCamera(View());
    View().ensureVisible(vLeaves_.front());
    Frame();
    EXPECT_TRUE(rendered(vLeaves_.front()));
}

// So far out that each leaf is less than a pixel each way: drawn as the box
// of its subtree, unless it is selected.
TEST_F(FarTest, SelectedNodeFarOutKeepsItsMark)
{
    MakeMap(6 * kLeaves);
    Node* pSelected = vLeaves_[vLeaves_.size() / 3];
    Map().SetSelectedNodes({pSelected, Root()});
    View().showMap();
    ASSERT_LT(BoundsOf(pSelected).w / UnitsPerPixel(), 2.0);
    const QImage image = Frame();
    const QColor marked = Pixel(image, CenterOf(pSelected));
    const QColor plain = Pixel(image, CenterOf(vLeaves_[2 * vLeaves_.size() / 3]));
    // The selection's tint against the plain boxes' grey.
    EXPECT_GT(marked.blue() - marked.red(), 40) << marked.name().toStdString();
    EXPECT_LT(std::abs(plain.blue() - plain.red()), 20) << plain.name().toStdString();
}

// A rectangle over a far map selects thousands of nodes; their marks are
// gathered like the tiny nodes (one by one they took a minute a frame at a
// million), and every selected node still shows its tint.
TEST_F(FarTest, ManySelectedNodesFarOutAreAllMarked)
{
    MakeMap(6 * kLeaves);
    const std::size_t nHalf = vLeaves_.size() / 2;
    Node::NodeList vSelected(vLeaves_.begin(), vLeaves_.begin() + std::ptrdiff_t(nHalf));
    vSelected.push_back(Root());
    Map().SetSelectedNodes(vSelected);
    View().showMap();
    ASSERT_LT(BoundsOf(vLeaves_.front()).h / UnitsPerPixel(), 2.0);
    const QImage image = Frame();
    const auto Tinted = [&](Node* pLeaf) {
        const QColor color = Pixel(image, CenterOf(pLeaf));
        return color.blue() - color.red() > 40;
    };
    // Away from where the halves meet, which a mark may overlap.
    for (std::size_t i = 0; i + 20 < nHalf; i += 7)
        EXPECT_TRUE(Tinted(vLeaves_[i])) << i;
    for (std::size_t i = nHalf + 20; i < vLeaves_.size(); i += 7)
        EXPECT_FALSE(Tinted(vLeaves_[i])) << i;
}

TEST_F(FarTest, PickFindsEveryNodeOnScreenWhereverTheCameraIs)
{
    MakeMap();
    const Box column = BoundsOf(pLong_);
    const struct {
        int nZoom;
        double fMapX, fMapY;
    } cameras[] = {
        {50, 0.0, 0.0},
        {50, double(BoundsOf(vLeaves_[40]).x), double(BoundsOf(vLeaves_[40]).y)},
        {60, double(BoundsOf(vLeaves_[250]).x) + 150, double(BoundsOf(vLeaves_[250]).y)},
        {30, double(column.x), double(column.y + column.h / 2)},
    };
    for (const auto& camera : cameras) {
        View().zoom(camera.nZoom);
        PanTo(camera.fMapX, camera.fMapY);
        Frame();
        int nOnScreen = 0;
        for (Node* pLeaf : vLeaves_) {
            const QPoint pos = CenterOf(pLeaf);
            if (!OnScreen(pos))
                continue;
            ++nOnScreen;
            EXPECT_EQ(PickAt(pos), pLeaf) << "zoom " << camera.nZoom << " at " << pos.x() << ", " << pos.y();
        }
        EXPECT_GT(nOnScreen, 5) << "zoom " << camera.nZoom;
        EXPECT_EQ(PickAt(ToView(column.x + column.w + 30, camera.fMapY + 7)), nullptr) << "zoom " << camera.nZoom;
    }
}

} // namespace
