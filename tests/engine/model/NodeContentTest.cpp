/*
 * Checks how a node keeps its list of characters and images in step with its rows, caret, marks
 * and dirty flag. Fixtures build nodes from short strings, with '#' standing for an image, then
 * edit or query them and compare the resulting text, rows and selection. Edits rebuild the rows
 * held in the node's composition, so many tests read both the flat list and the rows. Other tests
 * use elements without a node, paint and visit a row, pass null arguments, and export the text of
 * a small tree of nodes attached to a document.
 */
#include "DocumentTestSupport.h"
#include "GlyphStore.h"

#include "model/GlyphVisitor.h"
#include "painter/Painter.h"
#include "support/AssertRecorder.h"
#include "support/RecordingDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Quenmar::Savric;
using Support::AssertRecorder;
using Support::GlyphStore;
using Support::RowTexts;

namespace {

using Rows = std::vector<WString>;

// The texts of the node's elements in list order ('#' for an image).
WString ContentText(const Node& node)
{
    WString strText;
    for (GlyphContent* pContent : node.Contents())
        if (auto* pChar = dynamic_cast<Character*>(pContent))
            strText += pChar->Text();
        else
            strText += u'#';
    return strText;
}

// Shared fixture whose store makes the nodes and elements and keeps them alive, so tests may hold
// raw pointers to elements even after a node has dropped them.
class NodeContent : public ::testing::Test {
protected:
    // A node holding one element per character of the text.
    Node* NodeWith(const WString& strText)
    {
        // Inserting at ContentCount() appends, and InsertContent leaves the selection alone, so
        // the text can be built without moving the caret. Each character becomes its own element,
        // which makes element indexes equal to character positions; tests about longer runs build
        // their nodes by hand instead.
        Node* pNode = store.NewNode();
        for (WChar nCode : strText)
            pNode->InsertContent(pNode->ContentCount(), nCode == u'#' ? static_cast<GlyphContent*>(store.NewImage(5, 5))
                                                                      : store.NewText(WString(1, nCode)));
        return pNode;
    }

    GlyphStore store;
};

} // namespace

// Row breaking

TEST_F(NodeContent, RowsEndAtLineBreakElements)
{
    struct Case {
        WString strText;
        Rows expected;
    };
    const Case cases[] = {
        {u"", {u""}},
        {u"abc", {u"abc"}},
        {u"ab\nc", {u"ab\n", u"c"}},
        {u"a\r\nb", {u"a\r\n", u"b"}},      // CR then LF close one row
        {u"a\n\nb", {u"a\n", u"\n", u"b"}}, // two LFs leave an empty line between
        {u"a\r\rb", {u"a\r", u"\r", u"b"}}, // and so do two CRs
        {u"a\n\r\nb", {u"a\n", u"\r\n", u"b"}},
        {u"a\n", {u"a\n", u""}}, // a trailing break leaves an empty last row
        {u"\n\n\n", {u"\n", u"\n", u"\n", u""}},
        {u"a#\nb#", {u"a#\n", u"b#"}}, // images never break
    };
    // For "a\n\r\nb" the LF closes the first row, the CR waits for the LF behind it and both close
    // the second, and b is left for the third. Break characters stay in the row they end, so
    // joining the rows gives back the whole text.
    for (const Case& c : cases) {
        // The extra x guarantees one removal, and with it a rebuild of the rows, even for the
        // empty text, which must yield one empty row rather than none.
        Node* pNode = NodeWith(u"x" + c.strText);
        pNode->RemoveContent(pNode->Contents()[0]); // rows of exactly the text, also when it is empty
        EXPECT_EQ(RowTexts(*pNode), c.expected) << std::string(c.strText.begin(), c.strText.end());
        for (GlyphContent* pRow : pNode->Composition()->Elements())
            EXPECT_EQ(pRow->GetNode(), pNode);
    }
}

// Elements 10 units wide each: a row wraps after its last space once the
// next element would pass the width, and a word wider than a row breaks.
TEST_F(NodeContent, RowsWrapAtTheWidthAfterTheLastSpace)
{
    struct Case {
        int nWrapWidth;
        WString strText;
        Rows expected;
    };
    // At width 80 the first row could hold "aaaa bbb", but the next b would reach 90, so the row
    // falls back to its last space and "bbbb " starts the second. At width 33, "ab " takes 30 and
    // a picture would bring it to 35, so both pictures go to the next row. In "aaaa bbbb  " the
    // eleventh element ends at 110, yet as a space it stays.
    const Case cases[] = {
        {0, u"aaaa bbbb cccc", {u"aaaa bbbb cccc"}},        // no wrapping
        {100, u"aaaa bbbb cccc", {u"aaaa bbbb ", u"cccc"}}, // 14 elements do not fit in 10
        {80, u"aaaa bbbb cccc", {u"aaaa ", u"bbbb ", u"cccc"}},
        {100, u"aaaa bbbb  ", {u"aaaa bbbb  "}},        // spaces hang beyond the edge
        {40, u"abcdefghij", {u"abcd", u"efgh", u"ij"}}, // one long word
        {50, u"ab cdefghij", {u"ab ", u"cdefg", u"hij"}},
        {50, u"ab\ncd ef gh", {u"ab\n", u"cd ef ", u"gh"}}, // breaks still break
        {33, u"ab ##", {u"ab ", u"##"}},                    // pictures (5 wide) wrap whole
    };
    for (const Case& c : cases) {
        Node* pNode = NodeWith(c.strText);
        // Building the node has already filled its composition with rows, so it is emptied before
        // this compositor, with its own wrap width, fills it again.
        pNode->Composition()->Clear();
        ReturnCompositor compositor(pNode, c.nWrapWidth);
        ASSERT_TRUE(compositor.Compose(pNode->Contents().begin(), pNode->Contents().end(), pNode->Composition()));
        EXPECT_EQ(RowTexts(*pNode), c.expected)
            << c.nWrapWidth << " " << std::string(c.strText.begin(), c.strText.end());
    }
}

TEST_F(NodeContent, ARunContainingABreakAnywhereEndsItsRow)
{
    // Elements are not split at a break inside them: "cd" stays in the first row with the break
    // before it, and only the next element, e, starts a new row.
    Node* pNode = store.NewNode();
    pNode->AddContent(store.NewText(u"ab\ncd"));
    pNode->AddContent(store.NewText(u"e"));
    EXPECT_EQ(RowTexts(*pNode), (Rows{u"ab\ncd", u"e"}));
}

TEST_F(NodeContent, ComposingIntoNothingIsRefused)
{
    // The recorder has to exist before the call that fails, since it collects the text of each
    // failed assertion; here that is the name of the null parameter.
    AssertRecorder recorder;
    Node* pNode = NodeWith(u"a");
    ReturnCompositor compositor(pNode);
    EXPECT_FALSE(compositor.Compose(pNode->Contents().begin(), pNode->Contents().end(), nullptr));
    EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{"pContents"});
}

// Insertion

TEST_F(NodeContent, AddContentInsertsAtTheCaret)
{
    Node* pNode = NodeWith(u"abcd");
    pNode->SetSelection(2, 2);
    // Cleared after the setup so that the dirty flag checked at the end can only come from
    // AddContent.
    pNode->SetDirty(false);
    Character* pNew = store.NewText(u"X");
    EXPECT_TRUE(pNode->AddContent(pNew));
    EXPECT_EQ(ContentText(*pNode), u"abXcd");
    EXPECT_EQ(pNode->SelectionStart(), 3u);
    EXPECT_EQ(pNode->SelectionEnd(), 3u);
    EXPECT_EQ(pNew->GetNode(), pNode);
    EXPECT_TRUE(pNode->IsDirty());
}

TEST_F(NodeContent, AddContentBeyondTheEndAppends)
{
    Node* pNode = NodeWith(u"ab");
    // Both positions lie past the two elements, so nothing is marked and nothing is replaced. The
    // caret ends at 3, the new length, and not at 10, one after the old position.
    pNode->SetSelection(9, 7);
    pNode->AddContent(store.NewText(u"X"));
    EXPECT_EQ(ContentText(*pNode), u"abX");
    EXPECT_EQ(pNode->SelectionEnd(), 3u);
}

TEST_F(NodeContent, TypingReplacesTheMarkedElements)
{
    Node* pNode = NodeWith(u"abcd");
    // The start may lie after the end; the lower position still decides where the new element
    // goes. X lands at index 1 and the caret collapses to 1 + 1 = 2.
    pNode->SetSelection(3, 1); // marks b and c
    pNode->AddContent(store.NewText(u"X"));
    EXPECT_EQ(ContentText(*pNode), u"aXd");
    EXPECT_EQ(pNode->SelectionStart(), 2u);
    EXPECT_EQ(pNode->SelectionEnd(), 2u);
}

TEST_F(NodeContent, AddContentsInsertsTheListInOrderAndPutsTheCaretAfterIt)
{
    Node* pNode = NodeWith(u"a\nd");
    // The caret sits before the break, so both new elements join the first row, and it moves on by
    // the size of the list, from 1 to 3.
    pNode->SetSelection(1, 1);
    EXPECT_TRUE(pNode->AddContents({store.NewText(u"b"), store.NewText(u"c")}));
    EXPECT_EQ(ContentText(*pNode), u"abc\nd");
    EXPECT_EQ(pNode->SelectionEnd(), 3u);
    EXPECT_EQ(pNode->Contents()[2]->GetNode(), pNode);
    EXPECT_EQ(RowTexts(*pNode), (Rows{u"abc\n", u"d"}));

    // The content is now a, b, c, the break and d, so positions 0 to 5 cover all five elements.
    pNode->SetSelection(0, 5); // the whole content is replaced
    pNode->AddContents({store.NewText(u"Z")});
    EXPECT_EQ(ContentText(*pNode), u"Z");
    EXPECT_EQ(pNode->SelectionEnd(), 1u);
}

TEST_F(NodeContent, InsertContentPlacesByIndexAndKeepsTheSelection)
{
    struct Case {
        std::uint32_t nIndex;
        WString expected;
    };
    // An index past the end, such as 7 with two elements, appends. The caret stays at 1 even when
    // X goes in at 0 and shifts the elements behind it, unlike with AddContent.
    const Case cases[] = {{0, u"Xab"}, {1, u"aXb"}, {2, u"abX"}, {7, u"abX"}};
    for (const Case& c : cases) {
        Node* pNode = NodeWith(u"ab");
        pNode->SetSelection(1, 1);
        EXPECT_TRUE(pNode->InsertContent(c.nIndex, store.NewText(u"X")));
        EXPECT_EQ(ContentText(*pNode), c.expected) << c.nIndex;
        EXPECT_EQ(RowTexts(*pNode), Rows{c.expected}) << c.nIndex;
        EXPECT_EQ(pNode->SelectionStart(), 1u);
        EXPECT_EQ(pNode->SelectionEnd(), 1u);
    }
}

// Removal

TEST_F(NodeContent, RemoveContentRebuildsTheRows)
{
    Node* pNode = NodeWith(u"ab\nc");
    pNode->SetDirty(false);
    // Index 2 is the line break; without it the two rows must merge into one.
    EXPECT_TRUE(pNode->RemoveContent(pNode->Contents()[2]));
    EXPECT_EQ(RowTexts(*pNode), Rows{u"abc"});
    EXPECT_TRUE(pNode->IsDirty());
}

TEST_F(NodeContent, RemovingAStrangerChangesNothing)
{
    Node* pNode = NodeWith(u"a\nb");
    // A copy of the row pointers, not of their text, so the later comparison also notices rows
    // that were rebuilt with the same content.
    const GlyphContent::ContentList rowsBefore = pNode->Composition()->Elements();
    pNode->SetDirty(false);
    Character* pStranger = store.NewText(u"z");
    EXPECT_FALSE(pNode->RemoveContent(pStranger));
    EXPECT_FALSE(pNode->RemoveContentFromEnd(pStranger));
    EXPECT_EQ(pNode->Composition()->Elements(), rowsBefore);
    EXPECT_FALSE(pNode->IsDirty());
}

TEST_F(NodeContent, TheTwoRemovalFormsSearchFromOppositeEnds)
{
    Node* pNode = NodeWith(u"a");
    Character* pTwice = store.NewText(u"x");
    // The list accepts the same element more than once, so only the search direction tells the two
    // calls apart. From "xax" the search from the end leaves "xa"; after x is put back, the search
    // from the front leaves "ax".
    pNode->InsertContent(0, pTwice);
    pNode->InsertContent(2, pTwice);
    ASSERT_EQ(ContentText(*pNode), u"xax");

    pNode->RemoveContentFromEnd(pTwice);
    EXPECT_EQ(ContentText(*pNode), u"xa");
    pNode->InsertContent(2, pTwice);
    pNode->RemoveContent(pTwice);
    EXPECT_EQ(ContentText(*pNode), u"ax");
}

TEST_F(NodeContent, ClearContentEmptiesListAndRowsButKeepsTheElements)
{
    Node* pNode = NodeWith(u"a\nb");
    // Taken before clearing, because afterwards the list has no element to fetch it from.
    Character* pFirst = static_cast<Character*>(pNode->Contents()[0]);
    pNode->SetDirty(false);
    pNode->ClearContent();
    EXPECT_FALSE(pNode->HasContent());
    EXPECT_EQ(pNode->ContentCount(), 0u);
    EXPECT_EQ(pNode->Composition()->Length(), 0u);
    EXPECT_TRUE(pNode->IsDirty());
    EXPECT_EQ(pFirst->Text(), u"a"); // still alive: the store owns it
}

// Finding elements

TEST_F(NodeContent, ContentAtFindsTheElementsAroundTheCaret)
{
    struct Case {
        WString strText;
        std::uint32_t nCaret;
        int nBefore; // index of the expected element, -1 for none
        int nAfter;
    };
    const Case cases[] = {
        {u"abc", 0, -1, 0}, {u"abc", 2, 1, 2}, {u"abc", 3, 2, -1},
        {u"", 0, -1, -1},   {u"a#b", 2, 1, 2}, // an image occupies one position like a character
    };
    for (const Case& c : cases) {
        Node* pNode = NodeWith(c.strText);
        pNode->SetSelection(c.nCaret, c.nCaret);
        // Turns an index of the table into the element pointer to compare with, and -1 into null,
        // which is what ContentAt returns at either end of the content.
        auto expected = [&](int nIndex) { return nIndex < 0 ? nullptr : pNode->Contents()[nIndex]; };
        EXPECT_EQ(pNode->ContentAt(true), expected(c.nBefore)) << c.nCaret;
        EXPECT_EQ(pNode->ContentAt(false), expected(c.nAfter)) << c.nCaret;
    }
}

TEST_F(NodeContent, ContentAtCountsTheLengthOfRuns)
{
    Node* pNode = store.NewNode();
    Character* pRun = store.NewText(u"abc");
    Character* pLast = store.NewText(u"d");
    pNode->InsertContent(0, pRun);
    pNode->InsertContent(1, pLast);
    pNode->SetSelection(1, 1);
    EXPECT_EQ(pNode->ContentAt(true), pRun);
    EXPECT_EQ(pNode->ContentAt(false), pRun); // target 2 lies inside the run
    // The run takes positions 1 to 3, so the element after caret 3 is looked up at position 4,
    // which is the d.
    pNode->SetSelection(3, 3);
    EXPECT_EQ(pNode->ContentAt(false), pLast);
}

TEST_F(NodeContent, FirstCharacterSkipsImages)
{
    Node* pNode = NodeWith(u"##ab");
    EXPECT_EQ(pNode->FirstCharacter(), pNode->Contents()[2]);
    EXPECT_EQ(NodeWith(u"##")->FirstCharacter(), nullptr);
    EXPECT_EQ(NodeWith(u"")->FirstCharacter(), nullptr);
}

TEST_F(NodeContent, SetSelectionMarksTheElementsBetweenThePositionsAndNeverClears)
{
    auto marks = [](const Node& node) {
        std::string strMarks;
        for (GlyphContent* pContent : node.Contents())
            strMarks += pContent->IsSelected() ? '1' : '0';
        return strMarks;
    };
    // The steps build on each other. Positions 3 and 1 mark indexes 1 and 2, the lower end
    // included and the upper not, while start and end keep the order given. Selecting 0 to 1 then
    // adds only the first mark, and those of b and c remain, giving "1110".
    Node* pNode = NodeWith(u"abcd");
    pNode->SetSelection(2, 2);
    EXPECT_EQ(marks(*pNode), "0000");
    pNode->SetSelection(3, 1);
    EXPECT_EQ(marks(*pNode), "0110");
    EXPECT_EQ(pNode->SelectionStart(), 3u);
    EXPECT_EQ(pNode->SelectionEnd(), 1u);
    pNode->SetSelection(0, 1);
    EXPECT_EQ(marks(*pNode), "1110");
    pNode->SetSelection(0, 4);
    EXPECT_EQ(marks(*pNode), "1111");
}

// Elements

TEST(ContentElements, KindsAnswerForThemselves)
{
    Character text(nullptr, u"ab", 1, 12, 0, 0xFF000000, 0xFFFFFFFF);
    Character empty(nullptr, u"", 1, 12, 0, 0xFF000000, 0xFFFFFFFF);
    Character typed(nullptr, WChar{u'x'}, 2, 14, 1, 0xFF112233, 0xFF445566);
    Image image(nullptr, u"p.png", nullptr, 0, 8, 9);
    // The row only refers to the two elements; they are locals declared before it and so outlive
    // it.
    CompositeGlyphContent row(nullptr);
    row.Add(&text);
    row.Add(&image);

    EXPECT_EQ(typed.Text(), u"x");
    EXPECT_EQ(typed.FontFamily(), 2);
    EXPECT_EQ(typed.FontHeight(), 14);
    EXPECT_EQ(typed.GetColor(), 0xFF112233u);
    EXPECT_EQ(typed.BackColor(), 0xFF445566u);
    EXPECT_EQ(std::make_tuple(text.Length(), text.IsEmpty(), text.IsText(), text.IsComposite()),
              std::make_tuple(2u, false, true, false));
    EXPECT_TRUE(empty.IsEmpty());
    // An image has length 0 and counts as empty, although the caret search gives it one position.
    // The row of "ab" and the image is therefore 2 long, not 3.
    EXPECT_EQ(std::make_tuple(image.Length(), image.IsEmpty(), image.IsText()), std::make_tuple(0u, true, false));
    EXPECT_EQ(std::make_tuple(row.Length(), row.IsEmpty(), row.IsComposite()), std::make_tuple(2u, false, true));
    EXPECT_TRUE(text.Elements().empty());

    // A character can be hidden, while an image ignores the request and stays visible.
    text.SetVisible(false);
    image.SetVisible(false);
    EXPECT_FALSE(text.IsVisible());
    EXPECT_TRUE(image.IsVisible());

    // Starting from -1 shows that a refused query still writes zeros to all four outputs. A
    // character has no selection rectangle to set or return; the row stores the one it is given.
    int nX = -1, nY = -1, nW = -1, nH = -1;
    EXPECT_FALSE(text.GetSelectionRect(nX, nY, nW, nH));
    EXPECT_EQ(std::make_tuple(nX, nY, nW, nH), std::make_tuple(0, 0, 0, 0));
    EXPECT_FALSE(text.SetSelectionRect(1, 2, 3, 4));
    EXPECT_TRUE(row.SetSelectionRect(1, 2, 3, 4));
    EXPECT_TRUE(row.GetSelectionRect(nX, nY, nW, nH));
    EXPECT_EQ(std::make_tuple(nX, nY, nW, nH), std::make_tuple(1, 2, 3, 4));
}

TEST(ContentElements, AnImageKeepsACopyOfItsPixelsAndMeasuresByThem)
{
    std::vector<unsigned char> pixels{1, 2, 3, 4, 5, 6, 7, 8};
    Image image(nullptr, u"p.png", pixels.data(), static_cast<int>(pixels.size()), 2, 1);
    // These bounds must have no effect: GetBounds below still answers with origin 0, 0 and the
    // picture's own size of 2 by 1.
    image.SetBounds(40, 50, 60, 70);
    // Wiping the source buffer after construction would show up in Data() if the image had kept
    // the pointer instead of copying the bytes.
    pixels.assign(pixels.size(), 0);
    ASSERT_EQ(image.DataSize(), 8);
    EXPECT_EQ(std::vector<unsigned char>(image.Data(), image.Data() + image.DataSize()),
              (std::vector<unsigned char>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(image.Path(), u"p.png");
    int nX = -1, nY = -1, nW = -1, nH = -1;
    EXPECT_TRUE(image.GetBounds(nX, nY, nW, nH, nullptr));
    EXPECT_EQ(std::make_tuple(nX, nY, nW, nH), std::make_tuple(0, 0, 2, 1));
    EXPECT_EQ(image.PictureWidth(), 2);
}

TEST(ContentElements, ACopiedCharacterTakesEveryField)
{
    // Nearly every value differs from the others, so a field that is skipped or swapped in the
    // copy shows up in the comparisons.
    Character source(nullptr, u"ab", 3, 16, 5, 0xFF010203, 0xFF040506);
    source.SetBounds(1, 2, 30, 40);
    source.SetSelected(true);
    source.SetVisible(false);
    Character copy(source);
    EXPECT_EQ(copy.Text(), u"ab");
    EXPECT_EQ(std::make_tuple(copy.FontFamily(), copy.FontHeight(), copy.Style()), std::make_tuple(3, 16, 5));
    EXPECT_EQ(std::make_tuple(copy.X(), copy.Y(), copy.Width(), copy.Height()), std::make_tuple(1, 2, 30, 40));
    EXPECT_TRUE(copy.IsSelected());
    EXPECT_FALSE(copy.IsVisible());
    EXPECT_EQ(copy.BackColor(), 0xFF040506u);
}

TEST_F(NodeContent, ARowDrawsAndVisitsEachOfItsElements)
{
    Node* pNode = NodeWith(u"a#");
    Support::RecordingDriver driver;
    Painter painter;
    painter.SetDriver(&driver);
    GlyphContent* pRow = pNode->Composition()->Elements()[0];
    int nW = 0, nH = 0;
    EXPECT_TRUE(pRow->Paint(0, 0, nW, nH, &painter, false));
    using Call = Support::RecordingDriver::Call;
    // The driver records calls instead of drawing. Painting the row must reach it once per
    // element, in list order, with the method that fits the kind of element and with the owning
    // node.
    EXPECT_EQ(driver.Calls(), (std::vector<Call>{{"DrawCharacter", pNode, pNode->Contents()[0]},
                                                 {"DrawImage", pNode, pNode->Contents()[1]}}));

    // Each visit returns its running count, which makes the result of Accept traceable to a
    // particular visit.
    struct Counting : GlyphContentVisitor {
        int VisitImage(Image*) override { return ++nImages; }
        int VisitCharacter(Character*) override { return ++nChars; }
        int nImages = 0, nChars = 0;
    } visitor;
    // The row visits both elements, yet returns 1 and not the sum of 2. Accepting on the image
    // alone passes back the visitor's own result, 2 for its second visit.
    EXPECT_EQ(pRow->Accept(&visitor), 1);
    EXPECT_EQ(std::make_pair(visitor.nChars, visitor.nImages), std::make_pair(1, 1));
    EXPECT_EQ(pNode->Contents()[1]->Accept(&visitor), 2);
}

TEST_F(NodeContent, NullArgumentsAreReportedAndChangeNothing)
{
    // All cases share this node, so the checks after each call also make sure the next case starts
    // from the same state.
    Node* pNode = NodeWith(u"a\nb");
    pNode->SetSelection(1, 1);
    pNode->SetDirty(false);
    CompositeGlyphContent* pComposition = pNode->Composition();
    auto* pChar = static_cast<Character*>(pNode->Contents()[0]);
    struct Case {
        const char* expression;
        std::function<bool()> call; // true when the failure value came back
    };
    // Calls with a result are negated or compared so that true means refused; those without one
    // use the comma operator to yield true. The list holding one valid and one null element must
    // be refused whole, without inserting the x.
    const Case cases[] = {
        {"pContent", [&] { return !pNode->AddContent(nullptr); }},
        {"pContent",
         [&] {
             return !pNode->AddContents({store.NewText(u"x"), nullptr});
         }},
        {"pContent", [&] { return !pNode->InsertContent(0, nullptr); }},
        {"pContent", [&] { return !pNode->RemoveContent(nullptr); }},
        {"pContent", [&] { return !pNode->RemoveContentFromEnd(nullptr); }},
        {"pContent", [&] { return pComposition->Add(nullptr), true; }},
        {"pContent", [&] { return pComposition->Remove(nullptr), true; }},
        {"pVisitor", [&] { return pChar->Accept(nullptr) == 0; }},
        {"pVisitor", [&] { return pComposition->Accept(nullptr) == 0; }},
        {"pPainter",
         [&] {
             int nW = 0, nH = 0;
             return !pChar->Paint(0, 0, nW, nH, nullptr, false);
         }},
        {"pFactory", [&] { return pChar->Prepare(nullptr), true; }},
    };
    for (const Case& c : cases) {
        // A new recorder for each case, so exactly one failed assertion is expected from each
        // call.
        AssertRecorder recorder;
        EXPECT_TRUE(c.call()) << c.expression;
        EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{c.expression});
        EXPECT_EQ(ContentText(*pNode), u"a\nb") << c.expression;
        EXPECT_EQ(RowTexts(*pNode), (Rows{u"a\n", u"b"})) << c.expression;
        EXPECT_EQ(pNode->SelectionEnd(), 1u) << c.expression;
        EXPECT_FALSE(pNode->IsDirty()) << c.expression;
    }
}

// Text export

namespace {

// Adds a document to the fixture, because CollectText refuses to work on a node that has none.
class NodeText : public NodeContent {
protected:
    Node* NodeWithText(const WString& strText)
    {
        Node* pNode = NodeWith(strText);
        pNode->SetDocument(&doc);
        return pNode;
    }
    Node* ChildWithText(Node* pParent, const WString& strText)
    {
        Node* pChild = NodeWithText(strText);
        pParent->AddChild(pChild);
        return pChild;
    }

    Preferences preferences;
    Support::TestTemplate testTemplate;
    Support::FixedBounds bounds;
    Support::NullConverter converter;
    // Must stay the last member: it receives the addresses of the ones above, which have to be
    // constructed before it and destroyed after it.
    Document doc{&preferences, &testTemplate, &converter, &bounds};
};

} // namespace

TEST_F(NodeText, RecursiveExportIndentsEachLevelByATab)
{
    Node* pA = NodeWithText(u"A");
    Node* pB = ChildWithText(pA, u"B");
    ChildWithText(pB, u"C#"); // images contribute nothing
    ChildWithText(pA, u"D");
    WString strOut = u"keep:";
    // The recursive form appends, so the text already in the string survives. Each descendant
    // starts with a line feed and one tab per level below the start node.
    pA->CollectText(strOut, true, 0);
    EXPECT_EQ(strOut, u"keep:A\n\tB\n\t\tC\n\tD");

    // The form for a single node replaces the string instead, dropping everything collected so
    // far.
    pB->CollectText(strOut, false, 0);
    EXPECT_EQ(strOut, u"B");
    strOut.clear();
    // The level indents only the descendants: B itself gets no tab, and its child at level 2 + 1
    // gets three.
    pB->CollectText(strOut, true, 2);
    EXPECT_EQ(strOut, u"B\n\t\t\tC");
}

TEST_F(NodeText, ANodeOutsideADocumentExportsNothing)
{
    AssertRecorder recorder;
    Node* pNode = NodeWith(u"ab");
    WString strOut = u"keep";
    // A successful call of this form would replace "keep", so the unchanged string shows that the
    // node gave up before writing.
    pNode->CollectText(strOut, false, 0);
    EXPECT_EQ(strOut, u"keep");
    EXPECT_EQ(recorder.Expressions(), std::vector<std::string>{"pDocument_"});
}
