/*
 * Decides how nodes and connectors look from their level, their index and whether the root is
 * concerned. ApplyNodeStyle and StyleConnector fill fresh style objects through the theme's small
 * style methods and copy the results over. The topologies are built on first request from steps
 * the theme holds, and the nodes get plain pointers to them. The sample methods run the same
 * styling on nodes and connectors that the theme owns. DefaultTheme brings its own sizes and
 * colours and can reverse the vertical flow.
 */
#include "style/Theme.h"

#include "base/Assert.h"
#include "model/Connector.h"
#include "model/Node.h"

namespace Quenmar::Savric {

namespace {

constexpr Color kBlack = 0xFF000000;
constexpr Color kWhite = 0xFFFFFFFF;
constexpr Color kGrey120 = 0xFF787878;

// Stops made once, so that every node and connector styled with them shares them.
ShapeStyle::SharedStops MakeStops(std::vector<float> vPositions, std::vector<Color> vColors)
{
    return std::make_shared<const ColorStops>(ColorStops{std::move(vPositions), std::move(vColors)});
}

// The connector's kind (9 unless the theme says otherwise) and its pen, on a fresh style.
void StyleConnector(Theme& theme, Connector* pConnector, int nLevel, int nIndex, bool bRoot)
{
    std::uint8_t nEdgeType = 9;
    theme.EdgeType(nLevel, nIndex, bRoot, nEdgeType);
    pConnector->SetEdgeType(nEdgeType);

    ShapeStyle style;
    theme.EdgeStyle(nLevel, nIndex, bRoot, style);
    pConnector->Style() = style;
}

} // namespace

Theme::Theme() = default;

// The samples and the two topologies go with the unique pointers; the steps
// and composites are members.
Theme::~Theme() = default;

WString Theme::Name() const
{
    return u"DefaultTheme";
}

void Theme::ApplyNodeStyle(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    const int nLevel = pNode->Level();
    const int nIndex = pNode->ChildIndex();
    const bool bRoot = nLevel == 0;

    int nHorizontal = 0, nVertical = 0;
    Padding(nLevel, nIndex, bRoot, nHorizontal, nVertical);
    // Stored in eight bits, so a theme's padding must stay within 0 to 255; 256 would become 0.
    pNode->SetPadding(static_cast<std::uint8_t>(nHorizontal), static_cast<std::uint8_t>(nVertical));

    // A fresh FontSpec drops earlier formatting. Theme's FontStyle sets no back colour, for
    // instance, so that returns to the default white.
    FontSpec font;
    FontStyle(nLevel, nIndex, bRoot, font);
    pNode->Font() = font;

    ShapeStyle border;
    BorderStyle(nLevel, nIndex, bRoot, border);
    pNode->Border() = border;

    GlyphTopology* pTopology = nullptr;
    Topology(nLevel, nIndex, bRoot, pTopology);
    // The node gets a pointer to a topology the theme owns, so the theme must outlive that use.
    pNode->SetTopology(pTopology);

    if (pNode->GetConnector())
        ApplyConnectorStyle(pNode);
}

void Theme::ApplyConnectorStyle(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    Connector* pConnector = pNode->GetConnector();
    if (!pNode->Parent() || !pConnector || !pConnector->BeginNode())
        return;
    // The level is that of the begin node, not of pNode. A connector from the root to its child is
    // thus styled with level 0 and as a root connector, while the index is the child's.
    const int nLevel = pConnector->BeginNode()->Level();
    StyleConnector(*this, pConnector, nLevel, pNode->ChildIndex(), nLevel == 0);
}

// The base theme keeps its flow direction; DefaultTheme does the turning.
void Theme::ToggleFlowDirection() {}

void Theme::BackgroundColor(Color& color)
{
    color = kWhite;
}

void Theme::FolderStyle(std::uint8_t& nKind, std::uint8_t& nWidth, std::uint8_t& nHeight, std::uint8_t& nDistance)
{
    nKind = 0;
    nWidth = 14;
    nHeight = 14;
    nDistance = 10;
}

void Theme::Padding(int, int, bool bRoot, int& nHorizontal, int& nVertical)
{
    nHorizontal = 20;
    nVertical = bRoot ? 20 : 10;
}

void Theme::FontStyle(int, int, bool bRoot, FontSpec& font)
{
    font.family = u"Tahoma";
    font.height = bRoot ? 20 : 12;
    font.style = bRoot ? 1 : 0;
    font.color = kBlack;
}

void Theme::BorderStyle(int, int, bool bRoot, ShapeStyle& border)
{
    border.penStyle = 1;
    border.penColor = kBlack;
    if (bRoot) {
        border.shape = 3;
        border.penWidth = 0;
        border.fillStyle = 15;
        // Made on the first call and then shared by every root border styled here.
        static const ShapeStyle::SharedStops pRoot = MakeStops({0.0f, 0.5f, 1.0f}, {0xFFC8C8C8, 0xFFA0A0A0, kGrey120});
        border.SetStops(pRoot);
    } else {
        border.shape = 1;
        border.penWidth = 2;
        border.fillStyle = 0;
    }
}

void Theme::Topology(int, int, bool bRoot, GlyphTopology*& pTopology)
{
    pTopology = bRoot ? StarTopology() : HierarchyTopology();
}

void Theme::EdgeType(int, int, bool bRoot, std::uint8_t& nEdgeType)
{
    // Connectors leaving the root get 9, which Painter draws as a curve; deeper ones get 4, the
    // elbow.
    nEdgeType = bRoot ? 9 : 4;
}

void Theme::EdgeStyle(int, int, bool bRoot, ShapeStyle& style)
{
    style.penWidth = 2;
    style.penColor = kGrey120;
    // One colour without positions is enough for a line, whose colour is read through
    // FirstStopColor.
    static const ShapeStyle::SharedStops pGrey = MakeStops({}, {kGrey120});
    style.SetStops(pGrey);
    if (!bRoot) {
        style.shape = 1;
        style.penStyle = 1;
    }
}

Node* Theme::RootNodeSample()
{
    // Styled only when made; later calls return it as it is.
    if (!pRootSample_) {
        pRootSample_ = std::make_unique<Node>(0, 0);
        ApplyNodeStyle(pRootSample_.get());
    }
    return pRootSample_.get();
}

Node* Theme::ChildNodeSample(Node* pParent)
{
    if (!SAVRIC_CHECK(pParent))
        return nullptr;
    if (!pChildSample_)
        pChildSample_ = std::make_unique<Node>(0, 0);
    // The sample is linked upward only, so its level is the parent's plus one.
    pChildSample_->SetParent(pParent);
    // Styled again on each call, because the parent may now be on another level. There is a single
    // sample, so this also changes what an earlier caller still holds.
    ApplyNodeStyle(pChildSample_.get());
    return pChildSample_.get();
}

Connector* Theme::ConnectorSample(Node* pParent, Node* pChild)
{
    // Both checks run before the test, so two null arguments give two reports.
    const bool bParent = SAVRIC_CHECK(pParent);
    const bool bChild = SAVRIC_CHECK(pChild);
    if (!bParent || !bChild)
        return nullptr;
    const bool bRoot = pParent->Parent() == nullptr;
    // Root connectors have a sample of their own, so asking for one kind leaves the other as it
    // was.
    std::unique_ptr<Connector>& pSample = bRoot ? pRootConnectorSample_ : pConnectorSample_;
    if (!pSample) {
        pSample = std::make_unique<Connector>(pParent, pChild);
    } else {
        // A reused sample still points to the nodes of the last call, so both ends are set before
        // styling.
        pSample->SetBeginNode(pParent);
        pSample->SetEndNode(pChild);
    }
    StyleConnector(*this, pSample.get(), pParent->Level(), pChild->ChildIndex(), bRoot);
    return pSample.get();
}

GlyphTopologyImp* Theme::VerticalStep()
{
    if (bTopDown_)
        return &yFlow_;
    return &reverseYFlow_;
}

namespace {

// Builds a topology on first request: its composite gets the horizontal step
// and then the vertical step of the current flow direction.
template <typename TopologyType>
GlyphTopology* BuildOnce(std::unique_ptr<TopologyType>& pTopology, CompositeGlyphTopologyImp& composite,
                         GlyphTopologyImp* pHorizontal, GlyphTopologyImp* pVertical)
{
    // The steps are added only on the first build; adding them on each call would repeat them in
    // the composite. Once built, the arguments are ignored, and a new direction arrives through
    // ToggleFlowDirection instead.
    if (!pTopology) {
        composite.Add(pHorizontal);
        composite.Add(pVertical);
        pTopology = std::make_unique<TopologyType>(&composite);
    }
    return pTopology.get();
}

} // namespace

GlyphTopology* Theme::StarTopology()
{
    return BuildOnce(pStarTopology_, starComposite_, &yCross_, VerticalStep());
}

GlyphTopology* Theme::HierarchyTopology()
{
    return BuildOnce(pHierarchyTopology_, hierarchyComposite_, &xFlow_, VerticalStep());
}

void DefaultTheme::ToggleFlowDirection()
{
    // Flipped first, because VerticalStep reads the flag. Going from true to false, pNew is the
    // reversed step and pOld is yFlow_, the one in use until now.
    bTopDown_ = !bTopDown_;
    GlyphTopologyImp* pNew = VerticalStep();
    GlyphTopologyImp* pOld = bTopDown_ ? static_cast<GlyphTopologyImp*>(&reverseYFlow_) : &yFlow_;
    // A composite not built yet finds nothing and is built later with the new step.
    starComposite_.Replace(pOld, pNew);
    hierarchyComposite_.Replace(pOld, pNew);
}

void DefaultTheme::Padding(int nLevel, int, bool bRoot, int& nHorizontal, int& nVertical)
{
    // The root and its children get roomier boxes than the rest: 20 by 20, then 30 by 20, then 20
    // by 10 from level 2 down.
    if (bRoot) {
        nHorizontal = 20;
        nVertical = 20;
    } else if (nLevel == 1) {
        nHorizontal = 30;
        nVertical = 20;
    } else {
        nHorizontal = 20;
        nVertical = 10;
    }
}

void DefaultTheme::FontStyle(int, int, bool bRoot, FontSpec& font)
{
    font.family = u"Tahoma";
    if (bRoot) {
        font.height = 30;
        font.style = 1;
        font.color = kWhite;
    } else {
        font.height = 18;
        font.style = 0;
        font.color = kBlack;
    }
}

void DefaultTheme::BorderStyle(int nLevel, int, bool bRoot, ShapeStyle& border)
{
    border.penStyle = 1;
    // The width for all levels but the root, which raises it to 5 below.
    border.penWidth = 3;
    if (bRoot) {
        border.shape = 3;
        border.penColor = kWhite;
        border.penWidth = 5;
        border.fillStyle = 15;
        // Four colours at four positions: the two lists are matched by index and must stay equally
        // long.
        static const ShapeStyle::SharedStops pRoot =
            MakeStops({0.0f, 0.3f, 0.7f, 1.0f}, {0xFF00FF00, 0xFF00E600, 0xFF00C800, 0xFF00AA00});
        border.SetStops(pRoot);
    } else if (nLevel == 1) {
        border.shape = 3;
        border.penColor = kBlack;
        border.fillStyle = 15;
        static const ShapeStyle::SharedStops pFirstLevel =
            MakeStops({0.0f, 0.6f, 1.0f}, {kWhite, 0xFFC8C8C8, 0xFFA0A0A0});
        border.SetStops(pFirstLevel);
    } else {
        border.shape = 1;
        border.penColor = kBlack;
        border.fillStyle = 0;
        // Clears stops the passed style may already hold, so its first stop colour falls back to
        // white.
        border.SetStops(nullptr);
    }
}

} // namespace Quenmar::Savric
