// What the view shows: colours read back from the real framebuffer.
#include "GLWidgetTestSupport.h"

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

using ViewPaintTest = ViewTest;

// Colour channels within a small tolerance (multisampling and filtering).
::testing::AssertionResult Near(const QColor& actual, int r, int g, int b, int nTolerance = 4)
{
    if (std::abs(actual.red() - r) <= nTolerance && std::abs(actual.green() - g) <= nTolerance &&
        std::abs(actual.blue() - b) <= nTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << actual.red() << ", " << actual.green() << ", "
                                         << actual.blue() << ") is not near (" << r << ", " << g << ", " << b << ")";
}

// A colour channel under the marks' fill of alpha 100.
int Blend(int nUnder, int nFill)
{
    const double a = 100.0 / 255.0;
    return int(std::lround(nUnder * (1 - a) + nFill * a));
}

TEST_F(ViewPaintTest, FirstPaintShowsTheRootInEditingOnWhite)
{
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    EXPECT_EQ(Text(Root()), "Root Node");
    EXPECT_EQ(Map().ActiveNode(), Root());
    EXPECT_EQ(Root()->SelectionStart(), 0u);
    EXPECT_EQ(Root()->SelectionEnd(), Root()->ContentCount());

    const QImage image = Frame();
    EXPECT_TRUE(Near(Pixel(image, {5, 5}), 255, 255, 255, 0));
    EXPECT_TRUE(Near(Pixel(image, {kWidth - 5, kHeight - 5}), 255, 255, 255, 0));
    // The root's left padding, halfway down (no text there): the middle of
    // its green gradient, (0, 215, 0), untinted: an edited node is only
    // outlined, so that its text reads as in a text field.
    const Box root = BoundsOf(Root());
    EXPECT_TRUE(Near(Pixel(image, ToView(root.x + 10, root.y + root.h / 2.0)), 0, 215, 0, 6));
}

TEST_F(ViewPaintTest, UnmarkedRootShowsItsGreenGradient)
{
    AddChild(Root(), "Child"); // becomes the active node instead of the root
    ASSERT_FALSE(Root()->IsActive());
    const Box root = BoundsOf(Root());
    const QImage image = Frame();
    EXPECT_TRUE(Near(Pixel(image, ToView(root.x + 10, root.y + root.h / 2.0)), 0, 215, 0));
    // Near the top the gradient starts at full green.
    EXPECT_TRUE(Near(Pixel(image, ToView(root.x + 30, root.y + root.h - 14)), 0, 241, 0, 8));
}

TEST_F(ViewPaintTest, ActiveMarkTintsTheMarginBlue)
{
    GLWidget::setSceneState(SelectionSceneState::Instance(), &Map());
    View().zoom(80); // close up, so the 5-unit margin is many pixels wide
    const Box root = BoundsOf(Root());
    PanTo(root.x + 20, root.y + root.h / 2.0);
    const QImage image = Frame();
    // Inside the margin left of the root, clear of the outline: white under
    // (46, 138, 244) at alpha 100.
    const QColor tint = Pixel(image, ToView(root.x - 2.5, root.y + root.h / 2.0));
    EXPECT_TRUE(Near(tint, Blend(255, 46), Blend(255, 138), Blend(255, 244), 6));
}

TEST_F(ViewPaintTest, CurvedConnectorIsGrey)
{
    Node* pChild = AddChild(Root(), "Child");
    Connector* pConnector = pChild->GetConnector();
    ASSERT_NE(pConnector, nullptr);
    ASSERT_EQ(pConnector->EdgeType(), 9);
    View().zoom(55);
    Frame(); // places the connector's end points
    const QPointF middle = RibbonPoint(pConnector, GapParameter(pConnector, Root(), pChild));
    EXPECT_TRUE(Near(Pixel(Frame(), ToView(middle.x(), middle.y())), 0x78, 0x78, 0x78));
}

// An elbow runs from the parent's edge through the middle of the gap to the
// child's: each of its three pieces is on screen in the connector's colour.
TEST_F(ViewPaintTest, ElbowConnectorShowsAllThreePieces)
{
    // Three children on the right: the first one's elbow bends.
    Node* pChild = AddChild(Root(), "Child");
    AddChild(Root(), "Second");
    AddChild(Root(), "Third");
    Map().UpdateLayout();
    pChild->GetConnector()->SetEdgeType(4);
    pChild->GetConnector()->Style().penWidth = 3;
    View().zoom(55);
    Frame();
    const QImage image = Frame();
    const Box root = BoundsOf(Root());
    const Box child = BoundsOf(pChild);
    const double fRootY = root.y + root.h / 2;
    const double fChildY = child.y + child.h / 2;
    const double fMiddle = root.x + root.w + (child.x - root.x - root.w) / 2;
    ASSERT_GT(std::abs(fChildY - fRootY), 8.0) << "the elbow needs a vertical piece";
    for (const QPointF& point : {QPointF((root.x + root.w + fMiddle) / 2, fRootY),
                                 QPointF(fMiddle, (fRootY + fChildY) / 2), QPointF((fMiddle + child.x) / 2, fChildY)})
        EXPECT_LT(Pixel(image, ToView(point.x(), point.y())).red(), 200) << point.x() << ", " << point.y();
}

// The view is not multisampled: the band's edges are smoothed by the painter.
// Columns across the band in the gap between the nodes each meet both edges;
// a smoothed edge leaves pixels between the grey and the white background.
TEST_F(ViewPaintTest, CurvedConnectorEdgesAreSmooth)
{
    Node* pChild = AddChild(Root(), "Child");
    Connector* pConnector = pChild->GetConnector();
    ASSERT_NE(pConnector, nullptr);
    View().zoom(55);
    Frame(); // places the connector's end points
    const QImage image = Frame();
    const QPoint middle = [&] {
        const QPointF point = RibbonPoint(pConnector, GapParameter(pConnector, Root(), pChild));
        return ToView(point.x(), point.y());
    }();
    const auto Between = [](const QColor& color) { return color.red() > 140 && color.red() < 235; };
    int nSmoothColumns = 0;
    for (int dx = -4; dx <= 4; ++dx) {
        const int x = middle.x() + dx;
        // Up and down from the band's middle to the first white pixel.
        bool bAbove = false, bBelow = false;
        for (int y = middle.y(); y > middle.y() - 40 && image.pixelColor(x, y).red() < 250; --y)
            bAbove = bAbove || Between(image.pixelColor(x, y));
        for (int y = middle.y(); y < middle.y() + 40 && image.pixelColor(x, y).red() < 250; ++y)
            bBelow = bBelow || Between(image.pixelColor(x, y));
        ASSERT_LT(image.pixelColor(x, middle.y()).red(), 140) << "not on the band at column " << x;
        nSmoothColumns += bAbove && bBelow;
    }
    EXPECT_GE(nSmoothColumns, 6);
}

// An elbow connector is drawn as a band its pen wide with fading edges: down
// a column across its first, level piece the grey adds up to the pen's width in
// pixels of the connector's colour, reached in the middle.
TEST_F(ViewPaintTest, ElbowConnectorIsItsPenWideWithFadingEdges)
{
    Node* pChild = AddChild(Root(), "Child");
    Connector* pConnector = pChild->GetConnector();
    ASSERT_NE(pConnector, nullptr);
    pConnector->SetEdgeType(4);
    const double fPen = pConnector->Style().penWidth;
    View().zoom(55);
    Frame(); // places the nodes
    const QImage image = Frame();
    const Box root = BoundsOf(Root());
    const Box child = BoundsOf(pChild);
    const double fGapMiddle = (root.x + root.w + child.x) / 2.0;
    const QPoint at = ToView((root.x + root.w + fGapMiddle) / 2.0, root.y + root.h / 2.0);
    double fPixels = 0.0;
    int nDarkest = 255;
    for (int y = at.y() - 8; y <= at.y() + 8; ++y) {
        const int nRed = image.pixelColor(at.x(), y).red();
        fPixels += (255 - nRed) / double(255 - 0x78);
        nDarkest = std::min(nDarkest, nRed);
    }
    EXPECT_NEAR(fPixels, fPen, 0.6);
    EXPECT_NEAR(nDarkest, 0x78, 6);
}

// A folded branch between two siblings takes only its own room: the view
// shows exactly what it shows for a leaf there, but for the folder button.
TEST_F(ViewPaintTest, FoldedBranchLeavesNoGapBetweenItsSiblings)
{
    std::vector<Node*> vBranches;
    for (const char* pszText : {"Above", "Middle", "Below"}) {
        vBranches.push_back(AddChild(Root(), pszText));
        vBranches.back()->SetSide(BranchSide::Right);
    }
    Node* pMiddle = vBranches[1];
    GLWidget::setSceneState(SelectionSceneState::Instance(), &Map());
    Map().SetActiveNode(Root());
    Map().UpdateLayout();
    const Box root = BoundsOf(Root());
    const Box middle = BoundsOf(pMiddle);
    PanTo(middle.x, middle.y);
    const QImage leaf = Frame();

    for (int i = 0; i < 12; ++i)
        AddChild(i < 6 ? pMiddle : pMiddle->FirstChild(), QStringLiteral("Hidden %1").arg(i));
    Map().SetActiveNode(pMiddle);
    ASSERT_TRUE(Map().ToggleFolding());
    ASSERT_TRUE(pMiddle->IsFolded());
    Map().SetActiveNode(Root());
    Map().UpdateLayout();
    PanTo(middle.x, middle.y);
    const QImage folded = Frame();

    ASSERT_EQ(BoundsOf(Root()).y, root.y);
    ASSERT_EQ(BoundsOf(pMiddle).y, middle.y);
    const Box button = BoundsOf(FolderOf(pMiddle));
    const QPoint corner1 = ToView(button.x, button.y + button.h);
    const QPoint corner2 = ToView(button.x + button.w, button.y);
    const QRect around = QRect(corner1, corner2).adjusted(-2, -2, 2, 2);
    ASSERT_EQ(leaf.size(), folded.size());
    int nDiffering = 0;
    QPoint first;
    for (int y = 0; y < leaf.height(); ++y)
        for (int x = 0; x < leaf.width(); ++x)
            if (!around.contains(x, y) && leaf.pixel(x, y) != folded.pixel(x, y) && nDiffering++ == 0)
                first = QPoint(x, y);
    EXPECT_EQ(nDiffering, 0) << "first at " << first.x() << ", " << first.y();
    // The button is drawn.
    int nInk = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            nInk += folded.pixel(x, y) != leaf.pixel(x, y);
    EXPECT_GT(nInk, 20);
}

} // namespace
