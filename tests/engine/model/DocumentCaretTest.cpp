// The caret, and editing loaded text character by character.
#include "engine/model/DocumentTestSupport.h"

namespace Quenmar::Savric {
namespace {

using Support::Selection;
using Support::TextOf;

// Loads text as a single run, then drives the document's caret and editing calls and checks the
// node's selection and text. Selections count content elements, not UTF-16 units, so the same
// position means something else once a run is split: a run of "abc" is one element before the
// split and three after. Caret keys, typing and removal split the run themselves, while two tests
// call SplitTextRuns directly to check the pieces and the mapped caret. Edits act on the active
// node, which is why the loading helper activates the node it fills.
class DocumentCaretTest : public Support::DocumentTest {
protected:
    // An active node holding the text as one run, as a loaded map has it.
    Node* Loaded(const std::u16string& strText)
    {
        Node* pNode = Child(pRoot, "");
        doc.ReplaceText(pNode, strText);
        doc.SetActiveNode(pNode);
        return pNode;
    }

    // The cast is unchecked, so the index must lie below ContentCount() and name a Character.
    // After a split, a result may still hold two UTF-16 units, as a CR LF pair does.
    static std::u16string Element(const Node* pNode, std::size_t nIndex)
    {
        return static_cast<const Character*>(pNode->Contents()[nIndex])->Text();
    }
};

TEST_F(DocumentCaretTest, CaretMovesOneElementAndStopsAtBothEnds)
{
    Node* pNode = Loaded(u"abc");
    doc.CaretHome(pNode);
    EXPECT_EQ(Selection(pNode), std::make_pair(0u, 0u));
    doc.CaretLeft(pNode);
    EXPECT_EQ(Selection(pNode), std::make_pair(0u, 0u));
    doc.CaretRight(pNode);
    doc.CaretRight(pNode);
    EXPECT_EQ(Selection(pNode), std::make_pair(2u, 2u));
    doc.CaretLeft(pNode);
    EXPECT_EQ(Selection(pNode), std::make_pair(1u, 1u));
    doc.CaretEnd(pNode);
    EXPECT_EQ(Selection(pNode), std::make_pair(3u, 3u));
    doc.CaretRight(pNode);
    EXPECT_EQ(Selection(pNode), std::make_pair(3u, 3u));
}

TEST_F(DocumentCaretTest, CaretKeysCollapseASelectionAndUnmarkIt)
{
    struct Case {
        void (Document::*move)(Node*);
        std::uint32_t nCaret;
    };
    // Left collapses to the start of the selection, right to its end. The end is 3 although the
    // selection is set as 0 to 1 over the single run, because the run becomes three elements
    // first.
    const Case cases[] = {{&Document::CaretLeft, 0}, {&Document::CaretRight, 3}};
    for (const Case& c : cases) {
        Node* pNode = Loaded(u"abc");
        pNode->SetSelection(0, pNode->ContentCount());
        (doc.*c.move)(pNode);
        EXPECT_EQ(Selection(pNode), std::make_pair(c.nCaret, c.nCaret));
        // Typing now inserts instead of replacing the former selection.
        doc.InsertCharacter(u'x');
        // Three loaded characters plus the typed one make 4; a selection still in force would have
        // been replaced, leaving 1.
        EXPECT_EQ(TextOf(pNode).size(), 4u);
    }
}

TEST_F(DocumentCaretTest, LoadedTextIsEditedPerCharacter)
{
    Node* pNode = Loaded(u"held");
    doc.CaretEnd(pNode);
    ASSERT_EQ(pNode->ContentCount(), 4u);
    doc.CaretLeft(pNode);
    doc.CaretLeft(pNode);
    doc.InsertCharacter(u'X');
    EXPECT_EQ(TextOf(pNode), "heXld");
    // The caret stands behind X, in "heX|ld". An argument of 1 removes backwards, so the two calls
    // take X and then e; the 0 below removes forwards and takes l.
    doc.RemoveContent(1);
    doc.RemoveContent(1);
    EXPECT_EQ(TextOf(pNode), "hld");
    doc.RemoveContent(0);
    EXPECT_EQ(TextOf(pNode), "hd");
    // One undo for each edit: the insertion and three removals. Splitting the run needs no undo of
    // its own.
    doc.Undo();
    doc.Undo();
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(TextOf(pNode), "held");
}

TEST_F(DocumentCaretTest, EditingStartsWithTheWholeLoadedTextSelected)
{
    // Editing selects positions 0 to the element count; the run is one element.
    Node* pNode = Loaded(u"held");
    pNode->SetSelection(0, pNode->ContentCount());
    doc.InsertCharacter(u'x');
    EXPECT_EQ(TextOf(pNode), "x");
    doc.Undo();
    EXPECT_EQ(TextOf(pNode), "held");
    // The selection was set as 0 to 1 over one run; it comes back as 0 to 4, covering the same
    // text in single characters.
    EXPECT_EQ(Selection(pNode), std::make_pair(0u, 4u));

    // With everything selected, one call removes the whole selection rather than one character.
    doc.RemoveContent(1);
    EXPECT_EQ(TextOf(pNode), "");
    doc.Undo();
    EXPECT_EQ(TextOf(pNode), "held");
}

TEST_F(DocumentCaretTest, SplitPiecesKeepTheRunsFormatAndAreMeasuredEach)
{
    Node* pNode = Loaded(u"ab\tc");
    doc.ApplyFont(pNode, u"Courier", 17, 2, 0xFF102030, 0xFF405060);
    // Taken before the split so the pieces can be compared with the run; it is read again
    // afterwards, so the run has to outlive its replacement in the contents.
    auto* pRun = static_cast<Character*>(pNode->Contents()[0]);
    EXPECT_TRUE(doc.SplitTextRuns(pNode));
    // A second call finds only single characters and answers false, so the result tells whether
    // anything was split.
    EXPECT_FALSE(doc.SplitTextRuns(pNode));
    ASSERT_EQ(pNode->ContentCount(), 4u);
    for (GlyphContent* pContent : pNode->Contents()) {
        auto* pChar = static_cast<Character*>(pContent);
        EXPECT_EQ(pChar->FontFamily(), pRun->FontFamily());
        EXPECT_EQ(pChar->FontHeight(), 17);
        EXPECT_EQ(pChar->Style(), 2);
        EXPECT_EQ(pChar->GetColor(), 0xFF102030u);
        EXPECT_EQ(pChar->BackColor(), 0xFF405060u);
        EXPECT_EQ(pChar->Width(), 10);
        EXPECT_EQ(pChar->GetNode(), pNode);
    }
    EXPECT_EQ(bounds.Families().back(), u"Courier");
    // A tab is not drawn, like a typed one.
    EXPECT_FALSE(pNode->Contents()[2]->IsVisible());
    EXPECT_TRUE(pNode->Contents()[3]->IsVisible());
}

TEST_F(DocumentCaretTest, SplitKeepsTheCaretAtTheSameCharacter)
{
    Node* pNode = Child(pRoot, "");
    doc.ReplaceText(pNode, u"ab");
    doc.AppendText(pNode, u"cd"); // second run, caret after it
    pNode->SetSelection(1, 1);    // between the runs
    doc.SplitTextRuns(pNode);
    // Position 1 lay behind the run "ab". That run becomes two elements, so the same place is now
    // position 2.
    EXPECT_EQ(Selection(pNode), std::make_pair(2u, 2u));
    EXPECT_EQ(TextOf(pNode), "abcd");
}

TEST_F(DocumentCaretTest, CrLfAndSurrogatePairsAreOneCharacterEach)
{
    Node* pNode = Loaded(u"a\r\nb\xD83D\xDE00");
    doc.CaretEnd(pNode);
    // Six UTF-16 units make four elements: a, the break, b and the surrogate pair.
    ASSERT_EQ(pNode->ContentCount(), 4u);
    EXPECT_EQ(Element(pNode, 1), u"\r\n");
    EXPECT_EQ(Element(pNode, 3), u"\xD83D\xDE00");
    EXPECT_FALSE(pNode->Contents()[1]->IsVisible());
    // Two rows: the break stays one.
    EXPECT_EQ(pNode->Composition()->Length(), 2u);

    doc.CaretLeft(pNode);
    doc.CaretLeft(pNode);
    EXPECT_EQ(Selection(pNode), std::make_pair(2u, 2u));
    // From the end at 4, two steps left put the caret at 2, just behind the break. One removal
    // must take both CR and LF, or a stray CR would stay in the text.
    doc.RemoveContent(1);
    WString strText;
    pNode->CollectText(strText, false, 0);
    EXPECT_EQ(strText, u"ab\xD83D\xDE00");
    doc.Undo();
    pNode->CollectText(strText, false, 0);
    // The string still held the shorter text when it was passed in, so this also requires
    // CollectText to replace its content instead of appending.
    EXPECT_EQ(strText, u"a\r\nb\xD83D\xDE00");
}

TEST_F(DocumentCaretTest, PastedTextBreaksIntoCharactersToo)
{
    Node* pNode = Loaded(u"");
    doc.Paste(u"x\r\ny", true);
    EXPECT_EQ(pNode->ContentCount(), 3u);
    EXPECT_EQ(Element(pNode, 1), u"\r\n");
    EXPECT_EQ(pNode->SelectionEnd(), 3u);
}

TEST_F(DocumentCaretTest, CaretOperationsReportAMissingNode)
{
    doc.CaretLeft(nullptr);
    doc.CaretRight(nullptr);
    doc.CaretHome(nullptr);
    doc.CaretEnd(nullptr);
    // One report per call, and a null node is not followed any further.
    EXPECT_EQ(asserts.Expressions(), (std::vector<std::string>(4, "pGlyph")));
}

} // namespace
} // namespace Quenmar::Savric
