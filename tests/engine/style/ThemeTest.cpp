/*
 * Pins the exact values that the two themes answer with, then follows those values into nodes,
 * connectors and an arranged map. The first tests question a theme directly by level and root
 * flag, and the theme writes into output parameters that start at values chosen to show the write.
 * Later tests go through the sample objects and the apply methods, where the level comes from how
 * the nodes are linked, so links have to be made before a style is applied. The last ones check
 * that a theme hands out the same topology objects again and that toggling the flow direction
 * reaches them.
 */
#include "style/Theme.h"
#include "model/Connector.h"
#include "model/Node.h"

#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::Savric {
namespace {

using Support::AssertRecorder;

// Expected answers for one level. The tests fill it by position in braces, so swapping two int
// fields here would still compile and would compare the wrong values.
struct NodeLook {
    int nPaddingX, nPaddingY;
    std::u16string strFamily;
    int nFontHeight, nFontStyle;
    Color fontColor;
    int nShape, nPenStyle;
    Color penColor;
    int nPenWidth, nFillStyle;
    // Positions and colours pair up by index: the DefaultTheme root has four of each, its first
    // level three. Both empty means the border must have no stops.
    std::vector<float> vStopPositions;
    std::vector<Color> vStopColors;
};

// Asks the theme for padding, font and border of one level and compares them field by field. The
// root flag is derived from the level, so level 0 is the root and no caller can pass a
// contradicting pair.
void ExpectLook(Theme& theme, int nLevel, const NodeLook& look)
{
    // Several calls run in loops, so a failure has to name the level it belongs to.
    SCOPED_TRACE("level " + std::to_string(nLevel));
    const bool bRoot = nLevel == 0;
    // No expected padding is negative, so a value left unwritten by Padding shows up as -1.
    int nX = -1, nY = -1;
    theme.Padding(nLevel, 0, bRoot, nX, nY);
    EXPECT_EQ(nX, look.nPaddingX);
    EXPECT_EQ(nY, look.nPaddingY);

    FontSpec font;
    theme.FontStyle(nLevel, 0, bRoot, font);
    EXPECT_EQ(font.family, look.strFamily);
    EXPECT_EQ(font.height, look.nFontHeight);
    EXPECT_EQ(font.style, look.nFontStyle);
    EXPECT_EQ(font.color, look.fontColor);
    EXPECT_EQ(font.backColor, 0xFFFFFFFFu) << "the background colour keeps its initial value";

    ShapeStyle border;
    theme.BorderStyle(nLevel, 0, bRoot, border);
    EXPECT_EQ(border.shape, look.nShape);
    EXPECT_EQ(border.penStyle, look.nPenStyle);
    EXPECT_EQ(border.penColor, look.penColor);
    EXPECT_EQ(border.penWidth, look.nPenWidth);
    EXPECT_EQ(border.fillStyle, look.nFillStyle);
    EXPECT_EQ(border.StopPositions(), look.vStopPositions);
    EXPECT_EQ(border.StopColors(), look.vStopColors);
}

TEST(DefaultThemeAnswers, NodeLookByLevel)
{
    DefaultTheme theme;
    // Green root, grey-gradient first level, underlined deeper levels.
    ExpectLook(theme, 0,
               {20,
                20,
                u"Tahoma",
                30,
                1,
                0xFFFFFFFF,
                3,
                1,
                0xFFFFFFFF,
                5,
                15,
                {0.0f, 0.3f, 0.7f, 1.0f},
                {0xFF00FF00, 0xFF00E600, 0xFF00C800, 0xFF00AA00}});
    // Level 1 has a look of its own in DefaultTheme: wider padding than the root (30 against 20)
    // but the smaller font, 18 against 30.
    ExpectLook(theme, 1,
               {30,
                20,
                u"Tahoma",
                18,
                0,
                0xFF000000,
                3,
                1,
                0xFF000000,
                3,
                15,
                {0.0f, 0.6f, 1.0f},
                {0xFFFFFFFF, 0xFFC8C8C8, 0xFFA0A0A0}});
    // Levels 2 and 5 stand for all the deeper ones: one look, shape 1 instead of 3, fill style 0
    // and no stops.
    for (int nLevel : {2, 5})
        ExpectLook(theme, nLevel, {20, 10, u"Tahoma", 18, 0, 0xFF000000, 1, 1, 0xFF000000, 3, 0, {}, {}});
}

// The base theme has only two looks: the deeper one starts at level 1 already, where DefaultTheme
// still gives a gradient. Font heights are 20 and 12 instead of 30 and 18.
TEST(BaseThemeAnswers, NodeLookByLevel)
{
    Theme theme;
    ExpectLook(theme, 0,
               {20,
                20,
                u"Tahoma",
                20,
                1,
                0xFF000000,
                3,
                1,
                0xFF000000,
                0,
                15,
                {0.0f, 0.5f, 1.0f},
                {0xFFC8C8C8, 0xFFA0A0A0, 0xFF787878}});
    for (int nLevel : {1, 3})
        ExpectLook(theme, nLevel, {20, 10, u"Tahoma", 12, 0, 0xFF000000, 1, 1, 0xFF000000, 2, 0, {}, {}});
}

TEST(ThemeAnswers, FixedAnswersAreShared)
{
    for (bool bDefault : {true, false}) {
        std::unique_ptr<Theme> pTheme = bDefault ? std::make_unique<DefaultTheme>() : std::make_unique<Theme>();
        // Both classes answer with the same name, so the name cannot tell them apart.
        EXPECT_EQ(pTheme->Name(), u"DefaultTheme");
        Color background = 0;
        pTheme->BackgroundColor(background);
        EXPECT_EQ(background, 0xFFFFFFFFu);
        // Each variable starts at a value other than the expected one, 9 for an expected 0 and 0
        // for the rest, so each must really be written.
        std::uint8_t nKind = 9, nWidth = 0, nHeight = 0, nDistance = 0;
        pTheme->FolderStyle(nKind, nWidth, nHeight, nDistance);
        // Widened to int so that a mismatch prints numbers; as 8-bit values they would be printed
        // as characters.
        EXPECT_EQ((std::vector<int>{nKind, nWidth, nHeight, nDistance}), (std::vector<int>{0, 14, 14, 10}));
    }
}

// Connectors leaving a root are grey curves; all others grey elbows.
TEST(ThemeAnswers, EdgeKindAndPenDependOnWhetherTheConnectorLeavesARoot)
{
    DefaultTheme theme;
    struct Case {
        int nLevel;
        int nKind, nShape;
    };
    for (const Case& c : {Case{0, 9, 0}, Case{1, 4, 1}, Case{4, 4, 1}}) {
        SCOPED_TRACE(c.nLevel);
        std::uint8_t nKind = 9;
        theme.EdgeType(c.nLevel, 0, c.nLevel == 0, nKind);
        EXPECT_EQ(nKind, c.nKind);
        ShapeStyle style;
        // Two foreign stops are set first: EdgeStyle must replace them with its single grey one,
        // not add to them or leave them.
        style.SetStops({}, {0xFF123456, 0xFF654321});
        theme.EdgeStyle(c.nLevel, 0, c.nLevel == 0, style);
        EXPECT_EQ(style.shape, c.nShape);
        EXPECT_EQ(style.penStyle, 1);
        EXPECT_EQ(style.penWidth, 2);
        EXPECT_EQ(style.penColor, 0xFF787878u);
        EXPECT_EQ(style.StopColors(), std::vector<Color>{0xFF787878});
        EXPECT_EQ(style.fillStyle, 0);
    }
}

// ----------------------------------------------------------------- samples

TEST(ThemeSamples, RootSampleIsStyledOnceAndKept)
{
    DefaultTheme theme;
    Node* pSample = theme.RootNodeSample();
    ASSERT_NE(pSample, nullptr);
    EXPECT_EQ(pSample->Font().height, 30);
    EXPECT_EQ(pSample->Font().color, 0xFFFFFFFFu);
    EXPECT_EQ(pSample->Border().penWidth, 5);
    EXPECT_EQ(pSample->PaddingLeft(), 20);
    EXPECT_EQ(pSample->PaddingTop(), 20);
    GlyphTopology* pStar = nullptr;
    theme.Topology(0, 0, true, pStar);
    EXPECT_EQ(pSample->Topology(), pStar);

    // 99 serves as a marker. Styling the sample a second time would put the height back to 30.
    pSample->Font().height = 99;
    EXPECT_EQ(theme.RootNodeSample(), pSample);
    EXPECT_EQ(theme.RootNodeSample()->Font().height, 99) << "later calls return the kept node unchanged";
}

// One node serves every parent: each call links it to the given parent and styles it for the level
// below. Under the root that is level 1 (padding 30, shape 3), under a first-level node level 2
// (padding 20 and 10, shape 1). A caller must therefore finish with one sample before asking for
// the next.
TEST(ThemeSamples, ChildSampleIsRestyledForEachParent)
{
    DefaultTheme theme;
    Node root;
    Node first;
    root.AddChild(&first);

    Node* pUnderRoot = theme.ChildNodeSample(&root);
    ASSERT_NE(pUnderRoot, nullptr);
    EXPECT_EQ(pUnderRoot->Parent(), &root);
    EXPECT_EQ(pUnderRoot->PaddingLeft(), 30);
    EXPECT_EQ(pUnderRoot->Border().shape, 3);

    Node* pUnderFirst = theme.ChildNodeSample(&first);
    EXPECT_EQ(pUnderFirst, pUnderRoot);
    EXPECT_EQ(pUnderFirst->Parent(), &first);
    EXPECT_EQ(pUnderFirst->PaddingLeft(), 20);
    EXPECT_EQ(pUnderFirst->PaddingTop(), 10);
    EXPECT_EQ(pUnderFirst->Border().shape, 1);
    GlyphTopology* pHierarchy = nullptr;
    theme.Topology(2, 0, false, pHierarchy);
    EXPECT_EQ(pUnderFirst->Topology(), pHierarchy);
    // Linked upward only.
    EXPECT_EQ(first.Children().size(), 0u);
    EXPECT_EQ(root.Children().size(), 1u);
}

// The theme keeps two connectors, one for parents that are roots and one for the others, and
// points the matching one at the nodes of the latest call. An earlier result thus changes its ends
// when the same kind is asked for again.
TEST(ThemeSamples, ConnectorSamplesAreKeptApartForRootsAndOthers)
{
    DefaultTheme theme;
    Node root, first, second, third;
    root.AddChild(&first);
    first.AddChild(&second);

    Connector* pFromRoot = theme.ConnectorSample(&root, &first);
    ASSERT_NE(pFromRoot, nullptr);
    EXPECT_EQ(pFromRoot->EdgeType(), 9);
    EXPECT_EQ(pFromRoot->Style().shape, 0);
    EXPECT_EQ(pFromRoot->Style().penWidth, 2);

    Connector* pInner = theme.ConnectorSample(&first, &second);
    EXPECT_NE(pInner, pFromRoot);
    EXPECT_EQ(pInner->EdgeType(), 4);
    EXPECT_EQ(pInner->Style().shape, 1);
    EXPECT_EQ(pInner->BeginNode(), &first);
    EXPECT_EQ(pInner->EndNode(), &second);

    EXPECT_EQ(theme.ConnectorSample(&second, &third), pInner);
    EXPECT_EQ(pInner->BeginNode(), &second);
    EXPECT_EQ(pInner->EndNode(), &third);
    // The first argument alone picks the sample: second is not a direct child of root, yet the
    // root's connector comes back.
    EXPECT_EQ(theme.ConnectorSample(&root, &second), pFromRoot);
    EXPECT_EQ(pFromRoot->EndNode(), &second);
}

TEST(ThemeSamples, MissingNodesAreReported)
{
    DefaultTheme theme;
    Node node;
    // Has to exist before the calls below, as it takes over the reports from its construction on.
    AssertRecorder asserts;
    EXPECT_EQ(theme.ChildNodeSample(nullptr), nullptr);
    EXPECT_EQ(theme.ConnectorSample(nullptr, &node), nullptr);
    EXPECT_EQ(theme.ConnectorSample(&node, nullptr), nullptr);
    theme.ApplyNodeStyle(nullptr);
    theme.ApplyConnectorStyle(nullptr);
    // One report per call, in call order; ApplyConnectorStyle names its argument pNode too.
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pParent", "pParent", "pChild", "pNode", "pNode"}));
    for (const auto& entry : asserts.Entries())
        EXPECT_EQ(entry.file, "Theme.cpp");
}

// ------------------------------------------------------------ applying styles

// root -> a -> b, with connectors as the document makes them.
struct StyledChain {
    // Links and connectors come first because ApplyNodeStyle reads the level from the parents and
    // also styles the connector a node holds at that moment.
    StyledChain()
    {
        root.AddChild(&a);
        a.AddChild(&b);
        a.SetConnector(&toA);
        b.SetConnector(&toB);
        for (Node* pNode : {&root, &a, &b})
            theme.ApplyNodeStyle(pNode);
    }
    // Members are destroyed in reverse order, so the connectors go first, then the nodes they
    // point to, and the theme last.
    DefaultTheme theme;
    Node root, a, b;
    Connector toA{&root, &a};
    Connector toB{&a, &b};
};

TEST(ThemeApply, NodeStyleAlsoStylesTheNodesConnector)
{
    StyledChain chain;
    EXPECT_EQ(chain.b.Font().height, 18);
    EXPECT_EQ(chain.b.Border().shape, 1);
    EXPECT_EQ(chain.toA.EdgeType(), 9);
    EXPECT_EQ(chain.toB.EdgeType(), 4);
    EXPECT_EQ(chain.toB.Style().shape, 1);
    EXPECT_EQ(chain.toB.Style().penColor, 0xFF787878u);
}

TEST(ThemeApply, MovingASecondLevelNodeUnderTheRootRestylesOnlyItsConnector)
{
    StyledChain chain;
    chain.a.RemoveChild(&chain.b);
    chain.root.AddChild(&chain.b);
    chain.toB.SetBeginNode(&chain.root);
    // b is now on level 1, where a fresh node style would give shape 3 and padding 30. Only the
    // connector follows the move, from kind 4 and shape 1 to kind 9 and shape 0.
    chain.theme.ApplyConnectorStyle(&chain.b);
    EXPECT_EQ(chain.toB.EdgeType(), 9);
    EXPECT_EQ(chain.toB.Style().shape, 0);
    EXPECT_EQ(chain.b.Border().shape, 1) << "the node keeps its own style";
    EXPECT_EQ(chain.b.PaddingLeft(), 20);
}

TEST(ThemeApply, ConnectorStyleNeedsParentConnectorAndBeginNode)
{
    DefaultTheme theme;
    Node parent, lone, unlinked;
    Connector connector(&parent, &lone);
    // 77 is a kind neither theme test expects, so any styling of this connector would overwrite it
    // visibly.
    connector.SetEdgeType(77);
    lone.SetConnector(&connector);
    // A connector but no parent.
    theme.ApplyConnectorStyle(&lone);
    EXPECT_EQ(connector.EdgeType(), 77);
    // A parent but no connector: nothing to style, nothing reported.
    parent.AddChild(&unlinked);
    AssertRecorder asserts;
    theme.ApplyConnectorStyle(&unlinked);
    EXPECT_TRUE(asserts.Empty());
}

// -------------------------------------------------------- flow direction

struct FlowMap {
    // Holds the theme by reference, so a test can toggle it before or after the map is built; the
    // theme must outlive the map.
    explicit FlowMap(Theme& theme) : theme_(theme)
    {
        root.AddChild(&first);
        root.AddChild(&second);
        root.AddChild(&third);
        for (Node* pNode : {&root, &first, &second, &third})
            theme.ApplyNodeStyle(pNode);
    }
    // Arranges anew on every call, so a toggle made since the last one shows in the result. Index
    // 0 is the first child, index 2 the third.
    std::vector<int> ArrangedY()
    {
        root.Arrange(nullptr);
        return {first.Y(), second.Y(), third.Y()};
    }
    Theme& theme_;
    Node root, first, second, third;
};

TEST(ThemeFlow, ToggleOncePutsTheFirstChildAtTheBottomAndTwiceRestores)
{
    DefaultTheme theme;
    FlowMap map(theme);
    const std::vector<int> vTopDown = map.ArrangedY();
    // first and third share the right column.
    EXPECT_GT(vTopDown[0], vTopDown[2]);

    // The map is already styled here, so the toggle has to act on topologies the nodes are using.
    // Y grows upward: the first child drops from above the third to below it.
    theme.ToggleFlowDirection();
    const std::vector<int> vBottomUp = map.ArrangedY();
    EXPECT_LT(vBottomUp[0], vBottomUp[2]);

    theme.ToggleFlowDirection();
    EXPECT_EQ(map.ArrangedY(), vTopDown);
}

TEST(ThemeFlow, ToggleBeforeTheTopologiesExistBuildsThemWithTheNewDirection)
{
    DefaultTheme toggled;
    toggled.ToggleFlowDirection();
    FlowMap map(toggled);
    const std::vector<int> vY = map.ArrangedY();
    EXPECT_LT(vY[0], vY[2]);
}

TEST(ThemeFlow, BaseThemeKeepsItsDirection)
{
    Theme theme;
    FlowMap map(theme);
    const std::vector<int> vBefore = map.ArrangedY();
    theme.ToggleFlowDirection();
    EXPECT_EQ(map.ArrangedY(), vBefore);
}

TEST(ThemeTopology, RootGetsTheStarAndOthersTheHierarchyBuiltOnce)
{
    DefaultTheme theme;
    GlyphTopology* pStar = nullptr;
    GlyphTopology* pHierarchy = nullptr;
    theme.Topology(0, 0, true, pStar);
    theme.Topology(1, 3, false, pHierarchy);
    EXPECT_NE(pStar, nullptr);
    EXPECT_NE(pHierarchy, nullptr);
    EXPECT_NE(pStar, pHierarchy);
    EXPECT_NE(dynamic_cast<StarGlyphTopology*>(pStar), nullptr);
    EXPECT_NE(dynamic_cast<HierarchyGlyphTopology*>(pHierarchy), nullptr);
    GlyphTopology* pAgain = nullptr;
    theme.Topology(0, 0, true, pAgain);
    EXPECT_EQ(pAgain, pStar);
    // pAgain still holds the star, so the call must overwrite it; level 7 gets the object that
    // level 1 got.
    theme.Topology(7, 0, false, pAgain);
    EXPECT_EQ(pAgain, pHierarchy);
}

} // namespace
} // namespace Quenmar::Savric
