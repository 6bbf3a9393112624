// Building a document, its queries, selection, layout and geometry.
#include "engine/model/DocumentTestSupport.h"
#include "style/CharFormatState.h"

namespace Quenmar::Savric {
namespace {

using Support::DocumentTest;

// Builds documents and checks their construction, root, queries, bounds and selection. The two
// construction tests make their own documents to vary or inspect the arguments, while the others
// share the fixture's document, root and assertion recorder. Failed preconditions are recorded as
// the text of the checked expression, so a test can compare both the fallback result and what was
// reported. Geometry is read only after UpdateLayout has placed the nodes, and node pointers
// obtained before Clear must not be used after it.
TEST(DocumentConstruction, ReportsEveryMissingArgumentInOrderAndStaysWithoutFactory)
{
    Preferences preferences;
    Support::TestTemplate testTemplate;
    Support::FixedBounds bounds;
    Support::NullConverter converter;
    struct Case {
        Preferences* pPreferences;
        Template* pTemplate;
        ICharacterConverter* pConverter;
        IBounds* pBounds;
        std::vector<std::string> expected;
    };
    // Each argument is left out alone, then all together. The last row shows that the constructor
    // goes on checking after the first missing argument and reports in parameter order.
    const Case cases[] = {
        {nullptr, &testTemplate, &converter, &bounds, {"pPreferences"}},
        {&preferences, nullptr, &converter, &bounds, {"pTemplate"}},
        {&preferences, &testTemplate, nullptr, &bounds, {"pConverter"}},
        {&preferences, &testTemplate, &converter, nullptr, {"pBounds"}},
        {nullptr, nullptr, nullptr, nullptr, {"pPreferences", "pTemplate", "pConverter", "pBounds"}},
    };
    for (const Case& c : cases) {
        // Must exist before the document, since the constructor already reports.
        Support::AssertRecorder asserts;
        Document doc(c.pPreferences, c.pTemplate, c.pConverter, c.pBounds);
        EXPECT_EQ(asserts.Expressions(), c.expected);
        EXPECT_EQ(doc.Factory(), nullptr);
        // With no factory made, the background stays opaque black, even in the cases where a
        // template was given.
        EXPECT_EQ(doc.BackgroundColor(), 0xFF000000u);
        // Drops the constructor's reports so that the last expectation sees just those of Root and
        // UpdateLayout.
        asserts.Clear();
        EXPECT_EQ(doc.Root(), nullptr);
        doc.UpdateLayout();
        EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pGlyphFactory_", "pLayout_"}));
    }
}

TEST(DocumentConstruction, TakesTheThemesBackgroundAndMakesTheDefaultFormatCurrent)
{
    Preferences preferences;
    Support::TestTemplate testTemplate;
    Support::FixedBounds bounds;
    Support::NullConverter converter;
    Document doc(&preferences, &testTemplate, &converter, &bounds);
    Color background = 0;
    testTemplate.Theme()->BackgroundColor(background);
    EXPECT_EQ(doc.BackgroundColor(), background);
    // Compares addresses: constructing the document points the preferences at the one shared
    // default state, not at an equal copy.
    EXPECT_EQ(preferences.CharFormatState(), &DefaultCharFormatState::Instance());
    EXPECT_EQ(doc.Theme(), testTemplate.Theme());
    EXPECT_NE(doc.Factory(), nullptr);
}

TEST_F(DocumentTest, RootIsMadeOnceAndClearStartsAFreshOneGivingBackEveryGlyph)
{
    EXPECT_EQ(doc.Root(), pRoot);
    EXPECT_TRUE(doc.IsRoot(pRoot));
    EXPECT_FALSE(doc.IsRoot(nullptr));
    Node* pChild = Child(pRoot, "a");
    EXPECT_FALSE(doc.IsRoot(pChild));
    doc.CreateChildNode();
    // The root, the child and the created node make three, so a higher count shows that the
    // factory also tracks glyphs other than these.
    ASSERT_GT(doc.Factory()->GlyphCount(), 3u);

    doc.Clear();
    EXPECT_TRUE(doc.SelectedNodes().empty());
    EXPECT_FALSE(doc.CanUndo());
    // Nothing is left, not even a root; the counts must be read before the next Root() call, which
    // makes one.
    EXPECT_EQ(0u, doc.Factory()->GlyphCount());
    EXPECT_EQ(0u, doc.Factory()->ContentCount());
    EXPECT_EQ(0u, doc.Factory()->DecoratorCount());
    Node* pNewRoot = doc.Root();
    ASSERT_NE(nullptr, pNewRoot);
    EXPECT_TRUE(doc.IsRoot(pNewRoot));
    EXPECT_FALSE(pNewRoot->HasChildren());
    // A fresh root accounts for one glyph, so nothing from the former tree is still counted.
    EXPECT_EQ(1u, doc.Factory()->GlyphCount());
}

TEST_F(DocumentTest, FontFamilyNamesTheFactorysTableEntries)
{
    // Starts with text so that the failed lookup has to empty the string, not merely answer false.
    WString strFamily = u"stale";
    EXPECT_FALSE(doc.FontFamily(-1, strFamily));
    EXPECT_TRUE(strFamily.empty());
    const Int16 nIndex = doc.Factory()->FontFamilyIndex(u"Courier");
    EXPECT_TRUE(doc.FontFamily(nIndex, strFamily));
    EXPECT_EQ(strFamily, u"Courier");
}

TEST_F(DocumentTest, MissingDriversAreReported)
{
    doc.SetDriver(nullptr);
    EXPECT_EQ(doc.HitTest(1, 2, nullptr), nullptr);
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>{"pPainter"}));
}

TEST_F(DocumentTest, BoundsWithoutRootAreZeroAndReported)
{
    // Bounds does not make a root on demand as Root() does, so after Clear it has nothing to
    // measure. The fives show that all four outputs are overwritten with zero.
    doc.Clear();
    int nX = 5, nY = 5, nWidth = 5, nHeight = 5;
    doc.Bounds(nX, nY, nWidth, nHeight);
    EXPECT_EQ(std::vector<int>({nX, nY, nWidth, nHeight}), std::vector<int>({0, 0, 0, 0}));
    EXPECT_TRUE(asserts.Has("pRoot"));
}

TEST_F(DocumentTest, BoundsOfTheMapAreTheRootsSubtreeBox)
{
    Child(pRoot, "a");
    Child(Child(pRoot, "b"), "b1");
    doc.UpdateLayout();
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    doc.Bounds(nX, nY, nWidth, nHeight);
    int nSubX = 0, nSubY = 0, nSubWidth = 0, nSubHeight = 0;
    pRoot->SubtreeBounds(nSubX, nSubY, nSubWidth, nSubHeight);
    EXPECT_EQ(std::vector<int>({nX, nY, nWidth, nHeight}), std::vector<int>({nSubX, nSubY, nSubWidth, nSubHeight}));
    // Guards against both boxes agreeing merely because each covers the root alone.
    EXPECT_GT(nWidth, pRoot->Width());

    // Moves the laid out map without another layout; the origin must shift by exactly the given
    // offsets.
    doc.Translate(100, -50);
    int nMovedX = 0, nMovedY = 0;
    doc.Bounds(nMovedX, nMovedY, nWidth, nHeight);
    EXPECT_EQ(nMovedX, nX + 100);
    EXPECT_EQ(nMovedY, nY - 50);
}

// Selection.

TEST_F(DocumentTest, ActiveNodeIsTheOnlySelectedOne)
{
    Node* pA = Child(pRoot, "a");
    Node* pB = Child(pRoot, "b");
    // Makes pB the active node of a selection of two, so activating pA has to drop pB as well as
    // change the active node.
    doc.SetSelectedNodes({pA, pB});
    doc.SetActiveNode(pA);
    EXPECT_EQ(doc.SelectedNodes(), Document::NodeList{pA});
    EXPECT_EQ(doc.ActiveNode(), pA);
    EXPECT_TRUE(pA->IsSelected() && pA->IsActive());
    EXPECT_FALSE(pB->IsSelected() || pRoot->IsSelected() || pRoot->IsActive());

    doc.SetActiveNode(nullptr);
    EXPECT_EQ(doc.ActiveNode(), nullptr);
    EXPECT_FALSE(pA->IsSelected() || pA->IsActive());
}

TEST_F(DocumentTest, SelectedNodesAreMarkedInOrderAndTheLastIsActive)
{
    Node* pA = Child(pRoot, "a");
    Node* pB = Child(pRoot, "b");
    // The order is the reverse of the children's, which shows that the list is kept as given and
    // not sorted by place in the tree.
    doc.SetSelectedNodes({pB, pA});
    EXPECT_EQ(doc.SelectedNodes(), (Document::NodeList{pB, pA}));
    EXPECT_EQ(doc.ActiveNode(), pA);
    EXPECT_TRUE(pA->IsSelected() && pB->IsSelected());
    // ActiveNode() answers the last node of the list, but the node's own active mark is not set by
    // a selection of several. Code that needs the active node here must ask the document, not the
    // node.
    EXPECT_FALSE(pA->IsActive());
    EXPECT_FALSE(pRoot->IsSelected() || pRoot->IsActive());

    // Handing the selection its own list keeps it.
    doc.SetSelectedNodes(doc.SelectedNodes());
    // When the argument is the document's own list, emptying that list before reading the argument
    // would lose the selection.
    EXPECT_EQ(doc.SelectedNodes(), (Document::NodeList{pB, pA}));
    EXPECT_TRUE(pA->IsSelected() && pB->IsSelected());
}

TEST_F(DocumentTest, SelectingANodeThroughTheMapMakesItActive)
{
    Node* pA = Child(pRoot, "a");
    // Called on the node, not the document, so the node has to pass the selection on to its
    // document.
    pA->Select();
    EXPECT_EQ(doc.ActiveNode(), pA);
}

TEST_F(DocumentTest, SelectInRectCollectsTheTouchedNodes)
{
    Node* pA = Child(pRoot, "a");
    doc.UpdateLayout();
    Document::NodeList vNodes;
    // A rectangle of one unit at the node's corner is enough: touching counts, and the node need
    // not lie inside it.
    doc.SelectInRect(pA->X(), pA->Y(), pA->X() + 1, pA->Y() + 1, vNodes);
    // Looks for pA anywhere in the result, so other touched nodes may be listed too.
    EXPECT_NE(std::find(vNodes.begin(), vNodes.end(), pA), vNodes.end());
}

} // namespace
} // namespace Quenmar::Savric
