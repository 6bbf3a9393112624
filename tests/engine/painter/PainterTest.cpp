/*
 * Checks the calls a Painter makes on its driver, both when a whole map is painted and when single
 * operations are called. A small map is built and arranged anew for each test, and a
 * RecordingDriver notes the calls so that their order and subjects can be compared. The driver
 * also steers the paint: its answers to the Begin calls decide whether a glyph, a connector or a
 * whole subtree is drawn. The last tests cover missing arguments, a missing driver and the
 * driver's inherited defaults.
 */
#include "painter/Painter.h"
#include "layout/Layout.h"
#include "model/Connector.h"
#include "model/Factory.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"
#include "style/Preferences.h"

#include "support/AssertRecorder.h"
#include "support/FixedBounds.h"
#include "support/RecordingDriver.h"
#include "support/TestTemplate.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Savric {
namespace {

using Support::AssertRecorder;
using Support::FixedBounds;
using Support::RecordingDriver;
using Support::TestTemplate;
using Call = RecordingDriver::Call;
using Operations = std::vector<std::string>;

// root R (text "R") with children A (text "A", child A1 with text "x") and B
// (no text), built by the factory as the document builds maps.
struct SmallMap : ::testing::Test {
    // Parents are created before their children, and A before B, which fixes the child order the
    // expected sequences rely on. Texts are added before Arrange, so the layout already sees them.
    SmallMap()
    {
        pRoot = factory.CreateRootNode();
        pA = factory.CreateChildNode(pRoot);
        pA1 = factory.CreateChildNode(pA);
        pB = factory.CreateChildNode(pRoot);
        pRootText = factory.CreateText(pRoot, u"R", &bounds);
        pAText = factory.CreateText(pA, u"A", &bounds);
        pA1Text = factory.CreateText(pA1, u"x", &bounds);
        pRoot->AddContent(pRootText);
        pA->AddContent(pAText);
        pA1->AddContent(pA1Text);
        pRoot->Arrange(nullptr);
        painter.SetDriver(&driver);
    }

    // Expects the folder to be the first decorator: at(0) throws if the node has none, and the
    // cast does not check the type. The tests use it on A, which has a child.
    Folder* FolderOf(Node* pNode) { return static_cast<Folder*>(pNode->Decorators().at(0)); }

    Preferences preferences;
    TestTemplate templ;
    TetragonLayout layout{30};
    FixedBounds bounds;
    // Takes the addresses of the members above it. Members are built in the order of declaration
    // and destroyed in reverse, so the factory has to stay below them.
    GlyphFactory factory{nullptr, &preferences, &templ, &layout};
    RecordingDriver driver;
    Painter painter;
    Node* pRoot;
    Node* pA;
    Node* pA1;
    Node* pB;
    Character* pRootText;
    Character* pAText;
    Character* pA1Text;
};

using PainterSequence = SmallMap;

// Children before parents, each connector before its node; the active mark
// wins over the selection mark; the root and the leaves get no folder mark.
TEST_F(PainterSequence, SmallMapIsDrawnBottomUpInChildOrder)
{
    // A is both selected and active and must get DrawActiveMark alone; B, merely selected, gets
    // DrawSelectionMark.
    pA->SetSelected(true);
    pA->SetActive(true);
    pB->SetSelected(true);
    // A connector is reached through the node at its lower end: this one is the line from the root
    // to A. The root has none, so its part of the sequence starts at BeginGlyph.
    Connector* pToA = pA->GetConnector();
    Connector* pToA1 = pA1->GetConnector();
    Connector* pToB = pB->GetConnector();
    ASSERT_TRUE(pRoot->Paint(&painter, false));

    // An entry holds the operation, its first subject and, where there is one, the second. The
    // line to A1, one level further down, is an elbow, while those to the root's children are
    // curves.
    const std::vector<Call> expected = {
        {"BeginConnector", pToA1, nullptr}, {"DrawElbowConnector", pA1, pToA1}, {"EndConnector", pToA1, nullptr},
        {"BeginGlyph", pA1, nullptr},       {"DrawNodeFrame", pA1, nullptr},    {"DrawCharacter", pA1, pA1Text},
        {"EndGlyph", pA1, nullptr},

        {"BeginConnector", pToA, nullptr},  {"DrawCurveConnector", pA, pToA},   {"EndConnector", pToA, nullptr},
        {"BeginGlyph", pA, nullptr},        {"DrawNodeFrame", pA, nullptr},     {"DrawCharacter", pA, pAText},
        {"EndGlyph", pA, nullptr},          {"DrawFolder", pA, FolderOf(pA)},   {"DrawActiveMark", pA, nullptr},

        {"BeginConnector", pToB, nullptr},  {"DrawCurveConnector", pB, pToB},   {"EndConnector", pToB, nullptr},
        {"BeginGlyph", pB, nullptr},        {"DrawNodeFrame", pB, nullptr},     {"EndGlyph", pB, nullptr},
        {"DrawSelectionMark", pB, nullptr},

        {"BeginGlyph", pRoot, nullptr},     {"DrawNodeFrame", pRoot, nullptr},  {"DrawCharacter", pRoot, pRootText},
        {"EndGlyph", pRoot, nullptr},
    };
    EXPECT_EQ(driver.Calls(), expected);
}

// A false from BeginGlyph leaves out the frame and the text. EndGlyph still follows, so a driver
// can undo there what it began, and the folder and mark are drawn outside that pair.
TEST_F(PainterSequence, RefusedGlyphStillEndsAndGetsItsFolderAndMark)
{
    pA->SetActive(true);
    driver.SetBeginGlyph(false);
    pRoot->Paint(&painter, false);
    EXPECT_EQ(driver.OperationsOn(pA),
              (Operations{"DrawCurveConnector", "BeginGlyph", "EndGlyph", "DrawFolder", "DrawActiveMark"}));
    EXPECT_EQ(driver.OperationsOn(pRoot), (Operations{"BeginGlyph", "EndGlyph"}));
}

// A false from BeginConnector skips the line but not EndConnector, so the pair stays balanced.
TEST_F(PainterSequence, RefusedConnectorIsStillEnded)
{
    driver.SetBeginConnector(false);
    painter.DrawConnector(pA->GetConnector(), false);
    EXPECT_EQ(driver.Operations(), (Operations{"BeginConnector", "EndConnector"}));
}

TEST_F(PainterSequence, ConnectorKindChoosesTheLine)
{
    struct Case {
        std::uint8_t nKind;
        Operations vExpected;
    };
    // Kind 4 gives the elbow; 1 and 9 both give the curve. Kind 0 stops after BeginConnector, with
    // neither a line nor an EndConnector, which differs from a connector the driver refuses.
    const Case cases[] = {
        {0, {"BeginConnector"}},
        {4, {"BeginConnector", "DrawElbowConnector", "EndConnector"}},
        {9, {"BeginConnector", "DrawCurveConnector", "EndConnector"}},
        {1, {"BeginConnector", "DrawCurveConnector", "EndConnector"}},
    };
    Connector* pConnector = pA->GetConnector();
    for (const Case& c : cases) {
        // The driver is shared by all cases, so the calls of the case before have to go first.
        driver.Clear();
        pConnector->SetEdgeType(c.nKind);
        painter.DrawConnector(pConnector, false);
        EXPECT_EQ(driver.Operations(), c.vExpected) << int(c.nKind);
    }
}

TEST_F(PainterSequence, FoldedNodeHidesItsSubtreeButShowsItsFolder)
{
    // Folding acts on what lies below A: A1 and the line to it vanish, while A keeps its own
    // connector, frame, text and folder.
    pA->SetFolded(true);
    pRoot->Paint(&painter, false);
    EXPECT_TRUE(driver.OperationsOn(pA1).empty());
    EXPECT_TRUE(driver.OperationsOn(pA1->GetConnector()).empty());
    EXPECT_EQ(driver.OperationsOn(pA), (Operations{"DrawCurveConnector", "BeginGlyph", "DrawNodeFrame", "DrawCharacter",
                                                   "EndGlyph", "DrawFolder"}));
}

// A driver that passes over one subtree and notes the boxes it was shown.
struct PassingDriver : RecordingDriver {
    // Returning false makes the paint skip pTop and everything below it. With pPassOver left null
    // no subtree is refused, and the driver just collects boxes.
    bool BeginSubtree(Node* pTop, int x, int y, int w, int h) override
    {
        boxes.push_back({pTop, {x, y, w, h}});
        return pTop != pPassOver;
    }
    const Node* pPassOver = nullptr;
    std::vector<std::pair<const Node*, std::array<int, 4>>> boxes;
};

TEST_F(PainterSequence, PassedOverSubtreeShowsOnlyTheConnectorToItsTop)
{
    PassingDriver passing;
    passing.pPassOver = pA;
    painter.SetDriver(&passing);
    pRoot->Paint(&painter, false);
    // The line to A belongs to the drawn parent, so it appears even though A itself is passed
    // over.
    EXPECT_EQ(passing.OperationsOn(pA), (Operations{"DrawCurveConnector"}));
    EXPECT_TRUE(passing.OperationsOn(pA1).empty());
    EXPECT_TRUE(passing.OperationsOn(pA1->GetConnector()).empty());
    EXPECT_EQ(passing.OperationsOn(pB), (Operations{"DrawCurveConnector", "BeginGlyph", "DrawNodeFrame", "EndGlyph"}));
    // Not walked: the passed-over nodes are still to be drawn as they are now.
    EXPECT_TRUE(pA->IsDirty() && pA1->IsDirty());
    // Painting a node clears its dirty flag, so B and the root are up to date now.
    EXPECT_FALSE(pB->IsDirty() || pRoot->IsDirty());
    std::vector<const Node*> vAsked;
    for (const auto& [pTop, box] : passing.boxes)
        vAsked.push_back(pTop);
    // Subtrees are asked about from the top down, although drawing runs bottom up. A1 is missing
    // because the refusal of A already settled it.
    EXPECT_EQ(vAsked, (std::vector<const Node*>{pRoot, pA, pB}));
}

TEST_F(PainterSequence, SubtreeBoxHoldsEveryNodeBelow)
{
    PassingDriver passing;
    painter.SetDriver(&passing);
    pRoot->Paint(&painter, false);
    for (const auto& [pTop, box] : passing.boxes) {
        std::vector<Node*> vNodes{const_cast<Node*>(pTop)};
        // The list grows while it is walked, so it is indexed: push_back may move the elements,
        // which would invalidate iterators. The walk ends once no node adds further children.
        for (std::size_t i = 0; i < vNodes.size(); ++i)
            for (Node* pChild : vNodes[i]->Children())
                vNodes.push_back(pChild);
        for (Node* pNode : vNodes) {
            int x = 0, y = 0, w = 0, h = 0;
            pNode->GetBounds(x, y, w, h);
            // Edges may touch: in a box with x 0 and width 100, a node at 90 with width 10 ends at
            // 100 and still fits.
            EXPECT_TRUE(box[0] <= x && x + w <= box[0] + box[2] && box[1] <= y && y + h <= box[1] + box[3])
                << "node " << pNode->Id() << " below " << pTop->Id();
        }
    }
}

// ------------------------------------------------------------- operations

using PainterOperations = SmallMap;

TEST_F(PainterOperations, EachOperationForwardsToTheDriver)
{
    Image* pImage = factory.CreateImage(pA, u"a.png", reinterpret_cast<const unsigned char*>("abcd"), 4, 1, 1);
    EXPECT_TRUE(painter.BeginGlyph(pA, false));
    painter.DrawImage(pA, pImage);
    painter.DrawCharacter(pA, pAText);
    // With false nothing reaches the driver, so the two DrawCaret calls leave a single entry
    // below.
    painter.DrawCaret(pA, pAText, false);
    painter.DrawCaret(pA, pAText, true);
    painter.DrawFolder(pA, FolderOf(pA), 7);
    painter.DrawNode(pB, false);
    EXPECT_EQ(driver.Calls(), (std::vector<Call>{{"BeginGlyph", pA, nullptr},
                                                 {"DrawImage", pA, pImage},
                                                 {"DrawCharacter", pA, pAText},
                                                 {"DrawCaret", pA, pAText},
                                                 {"DrawFolder", pA, FolderOf(pA)},
                                                 {"DrawNodeFrame", pB, nullptr}}));
}

TEST_F(PainterOperations, MissingArgumentsAreReportedAndDrawNothing)
{
    // A connector lacking one end, reported as pParent. It is made before the recorder, so that
    // the list holds the painter's reports alone.
    Connector dangling(pRoot, nullptr);
    AssertRecorder asserts;
    EXPECT_FALSE(painter.BeginGlyph(nullptr, false));
    painter.DrawConnector(nullptr, false);
    painter.DrawConnector(&dangling, false);
    painter.DrawNode(nullptr, false);
    painter.DrawNodeOverlay(nullptr, false);
    // Both arguments are null, yet pGlyph alone is reported: a call stops at its first failed
    // check. The ten calls therefore give ten expressions, in call order.
    painter.DrawImage(nullptr, nullptr);
    painter.DrawImage(pA, nullptr);
    painter.DrawCharacter(pA, nullptr);
    painter.DrawCaret(pA, nullptr, true);
    painter.DrawFolder(pA, nullptr, 0);
    EXPECT_EQ(asserts.Expressions(), (Operations{"pGlyph", "pConnector", "pParent", "pGlyph", "pGlyph", "pGlyph",
                                                 "pImage", "pChar", "pCaret", "pFolder"}));
    for (const auto& entry : asserts.Entries())
        EXPECT_EQ(entry.file, "Painter.cpp");
    EXPECT_TRUE(driver.Calls().empty());
}

TEST_F(PainterOperations, WithoutADriverNothingHappens)
{
    Painter idle;
    AssertRecorder asserts;
    EXPECT_FALSE(idle.BeginGlyph(pA, false));
    idle.DrawConnector(pA->GetConnector(), false);
    idle.DrawNode(pA, false);
    idle.DrawNodeOverlay(pA, false);
    // The null image goes unreported because the driver is checked first. Eight calls thus give
    // eight reports of pDriver_.
    idle.DrawImage(pA, nullptr);
    idle.DrawCharacter(pA, pAText);
    idle.DrawCaret(pA, pAText, true);
    idle.DrawFolder(pA, FolderOf(pA), 0);
    EXPECT_EQ(asserts.Count(), 8u);
    for (const std::string& expression : asserts.Expressions())
        EXPECT_EQ(expression, "pDriver_");
}

TEST_F(PainterOperations, DriverDefaultsAcceptEverythingAndDrawNothing)
{
    // Overrides just the two picking methods, so the calls below run the defaults inherited from
    // PainterDriver.
    struct PickingOnly : PainterDriver {
        Node* PickNode(int, int, Node*) override { return nullptr; }
        ISelectable* PickGlyph(int, int) override { return nullptr; }
    } minimal;
    painter.SetDriver(&minimal);
    EXPECT_EQ(painter.Driver(), &minimal);
    EXPECT_TRUE(painter.BeginGlyph(pA, false));
    EXPECT_TRUE(minimal.BeginConnector(pA->GetConnector()));
    AssertRecorder asserts;
    // A whole paint runs through the defaults, which must not trip an assertion on the way.
    EXPECT_TRUE(pRoot->Paint(&painter, false));
    EXPECT_TRUE(asserts.Empty());
}

} // namespace
} // namespace Quenmar::Savric
