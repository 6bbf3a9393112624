// Typing, deleting, pasting and formatting through the document's commands.
#include "engine/model/DocumentTestSupport.h"

namespace Quenmar::Savric {
namespace {

using Support::Selection;
using Support::TextOf;

// Each test edits a child node of the root through doc, then checks its text, its caret or
// selection and what the history can undo or redo.
class ContentCommandsTest : public Support::DocumentTest {
protected:
    // An active node typed character by character, caret at the end.
    Node* TypedNode(const std::string& strText)
    {
        Node* pNode = Child(pRoot, "");
        doc.SetActiveNode(pNode);
        Type(strText);
        // Typing leaves undo entries. Without this, CanUndo in the tests would tell of the setup
        // and not of the edit under test.
        doc.History().Clear();
        return pNode;
    }

    // What editing does when it starts: the whole text selected.
    static void SelectAll(Node* pNode) { pNode->SetSelection(0, pNode->ContentCount()); }
};

// Typing.

TEST_F(ContentCommandsTest, TypingInsertsAtTheCaretAndUndoTakesItBack)
{
    Node* pNode = TypedNode("ac");
    pNode->SetSelection(1, 1);
    EXPECT_EQ(doc.InsertCharacter(u'b'), pNode);
    EXPECT_EQ(TextOf(pNode), "abc");
    EXPECT_EQ(Selection(pNode), std::make_pair(2u, 2u));
    EXPECT_EQ(doc.Undo(), pNode);
    EXPECT_EQ(TextOf(pNode), "ac");
    // The caret returns to where the character was typed.
    EXPECT_EQ(Selection(pNode), std::make_pair(1u, 1u));
    doc.Redo();
    EXPECT_EQ(TextOf(pNode), "abc");
}

TEST_F(ContentCommandsTest, TypingOverTheWholeSelectionReplacesItAndUndoRestoresTextAndSelection)
{
    Node* pNode = TypedNode("old");
    SelectAll(pNode);
    doc.InsertCharacter(u'x');
    EXPECT_EQ(TextOf(pNode), "x");
    doc.Undo();
    EXPECT_EQ(TextOf(pNode), "old");
    // The replacement began with 0 to 3 selected, so the undo brings back that range and not just
    // a caret.
    EXPECT_EQ(Selection(pNode), std::make_pair(0u, 3u));
    doc.Redo();
    EXPECT_EQ(TextOf(pNode), "x");
    // A second round shows that the redo kept the old text for another undo.
    doc.Undo();
    EXPECT_EQ(TextOf(pNode), "old");
}

TEST_F(ContentCommandsTest, TypedElementsBelongToTheirNodeAfterReplacingASelection)
{
    Node* pNode = TypedNode("old");
    SelectAll(pNode);
    doc.InsertCharacter(u'x');
    doc.Undo();
    // The elements of "old" left the node and came back with the undo, so their link to the node
    // has to be right again.
    for (GlyphContent* pContent : pNode->Contents())
        EXPECT_EQ(pContent->GetNode(), pNode);
}

TEST_F(ContentCommandsTest, ImageIsInsertedAndDeletedLikeACharacter)
{
    Node* pNode = TypedNode("ab");
    const unsigned char pixels[8] = {};
    // The 8 bytes fit an image 2 wide and 1 high at four bytes a pixel.
    EXPECT_EQ(doc.InsertImage(u"p.png", pixels, 8, 2, 1), pNode);
    EXPECT_EQ(pNode->ContentCount(), 3u);
    // Backspace removes the image although it has no text length.
    EXPECT_EQ(doc.RemoveContent(1), pNode);
    EXPECT_EQ(pNode->ContentCount(), 2u);
    // A width of 0 is reported by an assertion and inserts nothing, so the count stays at 2.
    EXPECT_EQ(doc.InsertImage(u"p.png", pixels, 8, 0, 1), pNode);
    EXPECT_TRUE(asserts.Has("0<nWidth"));
    EXPECT_EQ(pNode->ContentCount(), 2u);
}

TEST_F(ContentCommandsTest, RedoTypesWhereTheCharacterWasTypedWhereverTheCaretWent)
{
    Node* pNode = TypedNode("");
    Type("ab");
    doc.CaretHome(pNode);
    Type("X");
    doc.Paste(u"yz", true);
    EXPECT_EQ(TextOf(pNode), "Xyzab");
    // There are four commands to take back: a, b, X and the paste, which is a single step whatever
    // its length.
    for (int i = 0; i < 4; ++i)
        doc.Undo();
    doc.CaretEnd(pNode);
    doc.Redo();
    doc.Redo();
    doc.CaretHome(pNode);
    doc.Redo();
    // The redo of the paste must use its recorded place 1. Going by the caret, now at 3 behind
    // "Xab", it would give "Xabyz".
    doc.CaretEnd(pNode);
    doc.Redo();
    EXPECT_EQ(TextOf(pNode), "Xyzab");
}

TEST_F(ContentCommandsTest, RedoAfterUndoingASelectionReplacementReplacesItAgain)
{
    Node* pNode = TypedNode("old");
    SelectAll(pNode);
    doc.InsertCharacter(u'x');
    doc.Undo();
    doc.CaretEnd(pNode); // the user moved on, the redo still replaces the old text
    // Inserting at the caret instead would give "oldx".
    doc.Redo();
    EXPECT_EQ(TextOf(pNode), "x");
}

// Backspace and Delete.

TEST_F(ContentCommandsTest, BackspaceAndDeleteRemoveOneCharacterBesideTheCaret)
{
    struct Case {
        // 1 removes the character before the caret, as Backspace does; 0 removes the one after it,
        // as Delete does.
        std::uint8_t nDirection;
        std::uint32_t nCaret;
        const char* pszText;
        std::uint32_t nCaretAfter;
    };
    // With the caret at 2 in "abcd", direction 1 takes b and moves the caret to 1, while direction
    // 0 takes c and leaves the caret at 2. The last two rows work at the ends of the text, where
    // there is still a character on the side asked for.
    const Case cases[] = {
        {1, 2, "acd", 1},
        {0, 2, "abd", 2},
        {1, 4, "abc", 3},
        {0, 0, "bcd", 0},
    };
    Node* pNode = TypedNode("abcd");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nDirection) + " at " + std::to_string(c.nCaret));
        pNode->SetSelection(c.nCaret, c.nCaret);
        EXPECT_EQ(doc.RemoveContent(c.nDirection), pNode);
        EXPECT_EQ(TextOf(pNode), c.pszText);
        EXPECT_EQ(pNode->SelectionEnd(), c.nCaretAfter);
        EXPECT_EQ(doc.Undo(), pNode);
        EXPECT_EQ(TextOf(pNode), "abcd");
        EXPECT_EQ(pNode->SelectionEnd(), c.nCaret);
        doc.Redo();
        EXPECT_EQ(TextOf(pNode), c.pszText);
        // The cases share one node, so each has to leave "abcd" behind for the next.
        doc.Undo();
    }
}

TEST_F(ContentCommandsTest, BackspaceAtTheStartAndDeleteAtTheEndDoNothing)
{
    Node* pNode = TypedNode("ab");
    pNode->SetSelection(0, 0);
    EXPECT_EQ(doc.RemoveContent(1), nullptr);
    pNode->SetSelection(2, 2);
    EXPECT_EQ(doc.RemoveContent(0), nullptr);
    EXPECT_EQ(TextOf(pNode), "ab");
    // With nothing on that side of the caret, no entry is recorded, so the user never meets an
    // undo step without effect.
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ContentCommandsTest, BackspaceAndDeleteWithTheWholeTextSelectedEmptyTheNode)
{
    for (std::uint8_t nDirection : {1, 0}) {
        SCOPED_TRACE(nDirection);
        // A new node for each direction, with the history cleared, keeps the second pass
        // independent of the first.
        Node* pNode = TypedNode("abc");
        SelectAll(pNode);
        EXPECT_EQ(doc.RemoveContent(nDirection), pNode);
        EXPECT_EQ(TextOf(pNode), "");
        EXPECT_EQ(pNode->SelectionEnd(), 0u);
        doc.Undo();
        EXPECT_EQ(TextOf(pNode), "abc");
        // Unlike typing over a selection, this undo does not select the text again: the caret
        // stands at the end, 3 and 3 rather than 0 and 3.
        EXPECT_EQ(Selection(pNode), std::make_pair(3u, 3u));
        doc.Redo();
        EXPECT_EQ(TextOf(pNode), "");
    }
}

// Pasting.

TEST_F(ContentCommandsTest, PasteAsTextInsertsAtTheCaretAndUndoRestoresContentAndSelection)
{
    Node* pNode = TypedNode("ad");
    pNode->SetSelection(1, 1);
    EXPECT_EQ(doc.Paste(u"bc", true), pNode);
    EXPECT_EQ(TextOf(pNode), "abcd");
    // The caret moves behind the pasted text: from 1 by two characters to 3.
    EXPECT_EQ(pNode->SelectionEnd(), 3u);
    doc.Undo();
    EXPECT_EQ(TextOf(pNode), "ad");
    EXPECT_EQ(Selection(pNode), std::make_pair(1u, 1u));
    doc.Redo();
    EXPECT_EQ(TextOf(pNode), "abcd");
}

TEST_F(ContentCommandsTest, PastedTextIsEditedPerCharacterAndRedoStaysConsistent)
{
    Node* pNode = TypedNode("");
    doc.Paste(u"xyz", true);
    // The paste is one undo step, but its characters can be removed singly: this takes z alone.
    // The first undo below gives z back, the second removes the whole paste.
    doc.RemoveContent(1);
    EXPECT_EQ(TextOf(pNode), "xy");
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(TextOf(pNode), "");
    doc.Redo();
    doc.Redo();
    EXPECT_EQ(TextOf(pNode), "xy");
}

TEST_F(ContentCommandsTest, PasteOfEmptyTextFails)
{
    TypedNode("a");
    EXPECT_EQ(doc.Paste(u"", true), nullptr);
    EXPECT_EQ(doc.Paste(u"", false), nullptr);
    EXPECT_FALSE(doc.CanUndo());
}

TEST_F(ContentCommandsTest, PasteAsNodesBuildsChildrenAndUndoRedoCoverEveryTopLine)
{
    Node* pNode = TypedNode("p");
    Child(pNode, "old");
    // Tabs give the depth: a, b and c become children of p behind old, and a1, one tab deeper,
    // goes under a. The result is the node of the first line, which also becomes selected.
    Node* pFirst = doc.Paste(u"a\n\ta1\nb\nc", false);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(TextOf(pFirst), "a");
    EXPECT_TRUE(pFirst->IsSelected());
    EXPECT_FALSE(pNode->IsSelected());
    EXPECT_EQ(Support::Shape(pNode), "p(old,a(a1),b,c)");

    // A single undo takes off all three branches and returns the node that was active before the
    // paste.
    EXPECT_EQ(doc.Undo(), pNode);
    EXPECT_EQ(Support::Shape(pNode), "p(old)");
    EXPECT_EQ(doc.Redo(), pFirst);
    EXPECT_EQ(Support::Shape(pNode), "p(old,a(a1),b,c)");
    EXPECT_EQ(Support::TreeFaults(pRoot), "");
}

// Formatting.

TEST_F(ContentCommandsTest, FontChangeFormatsEveryCharacterAndUndoGivesThemTheFirstOnesFormat)
{
    Node* pNode = TypedNode("ab");
    // A character holds a value that the document turns into the family name, so the tests compare
    // names. The cast is valid only because these nodes hold text and no images.
    const auto FamilyOf = [this](const GlyphContent* pContent) {
        WString strFamily;
        doc.FontFamily(static_cast<const Character*>(pContent)->FontFamily(), strFamily);
        return strFamily;
    };
    // The old format is copied out before the change, because the same Character object carries
    // the new one afterwards.
    auto* pFirst = static_cast<Character*>(pNode->Contents()[0]);
    const Int16 nOldHeight = pFirst->FontHeight();
    const WString strOldFamily = FamilyOf(pFirst);

    EXPECT_EQ(doc.SetFont(u"Courier", 31, 3, 0xFF112233, 0xFF445566), pNode);
    // The whole text is formatted by one command, so the node counts one style change and not one
    // per character.
    EXPECT_EQ(pNode->StyleChanges(), 1u);
    for (GlyphContent* pContent : pNode->Contents()) {
        auto* pChar = static_cast<Character*>(pContent);
        EXPECT_EQ(FamilyOf(pChar), u"Courier");
        EXPECT_EQ(pChar->FontHeight(), 31);
        EXPECT_EQ(pChar->Style(), 3);
        EXPECT_EQ(pChar->GetColor(), 0xFF112233u);
        // Measured again with the new height.
        EXPECT_EQ(pChar->Height(), 31);
    }
    EXPECT_EQ(pNode->Font().family, u"Courier");
    EXPECT_EQ(pNode->Font().height, 31);

    EXPECT_EQ(doc.Undo(), pNode);
    EXPECT_EQ(pNode->StyleChanges(), 0u);
    for (GlyphContent* pContent : pNode->Contents()) {
        // Undo applies one format to the whole text, so every character is compared with what the
        // first one had.
        EXPECT_EQ(FamilyOf(pContent), strOldFamily);
        EXPECT_EQ(static_cast<Character*>(pContent)->FontHeight(), nOldHeight);
    }
}

TEST_F(ContentCommandsTest, FontChangeAndItsUndoResizeANodeThatWasAlreadyDrawn)
{
    Node* pNode = TypedNode("ab");
    const auto HeightOf = [](Node* pGlyph) {
        int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
        pGlyph->GetBounds(nX, nY, nWidth, nHeight);
        return nHeight;
    };
    const int nOldHeight = HeightOf(pNode);
    // Drawing a node keeps its size until it changes again.
    pNode->SetDirty(false);

    ASSERT_EQ(doc.SetFont(u"Courier", 60, 0, 0xFF000000, 0xFFFFFFFF), pNode);
    // The change has to mark the node itself. Without the mark the node would keep the size it was
    // drawn with, and the height below would not grow.
    EXPECT_TRUE(pNode->IsDirty());
    EXPECT_GT(HeightOf(pNode), nOldHeight);

    // Cleared before each further step, so that the mark checked after it comes from that step and
    // not from the one before.
    pNode->SetDirty(false);
    ASSERT_EQ(doc.Undo(), pNode);
    EXPECT_TRUE(pNode->IsDirty());
    EXPECT_EQ(HeightOf(pNode), nOldHeight);

    pNode->SetDirty(false);
    ASSERT_EQ(doc.Redo(), pNode);
    EXPECT_TRUE(pNode->IsDirty());
    EXPECT_GT(HeightOf(pNode), nOldHeight);
}

TEST_F(ContentCommandsTest, FontChangeOnANodeWithoutTextIsNoCommandAndKeepsTheHistory)
{
    // An empty node and one holding only a picture.
    const unsigned char pixels[4] = {1, 2, 3, 4};
    for (const bool bPicture : {false, true}) {
        SCOPED_TRACE(bPicture);
        Node* pNode = TypedNode("");
        if (bPicture) {
            ASSERT_EQ(doc.InsertImage(u"p.png", pixels, 4, 1, 1), pNode);
        }
        // An entry to redo, which a command (even a failed one) would drop.
        ASSERT_EQ(doc.InsertCharacter(u'x'), pNode);
        // Takes the x off again, so the node holds no character while the redo list holds one
        // entry.
        ASSERT_EQ(doc.Undo(), pNode);
        // The inserted picture can still be undone, while the empty node has nothing to undo. The
        // value is therefore true in one pass and false in the other, and is compared, not
        // assumed.
        const bool bCanUndo = doc.CanUndo();
        const FontSpec oldFont = pNode->Font();
        EXPECT_EQ(doc.SetFont(u"Courier", 31, 0, 0, 0), nullptr);
        // A font change without text to format is an ordinary request, so it is turned down
        // without an assertion.
        EXPECT_TRUE(asserts.Empty());
        EXPECT_EQ(pNode->StyleChanges(), 0u);
        EXPECT_EQ(pNode->Font().family, oldFont.family);
        EXPECT_EQ(pNode->Font().height, oldFont.height);
        EXPECT_EQ(doc.CanUndo(), bCanUndo);
        EXPECT_TRUE(doc.CanRedo());
    }
}

TEST_F(ContentCommandsTest, FontChangeWithoutFamilyFails)
{
    TypedNode("a");
    EXPECT_EQ(doc.SetFont(u"", 31, 0, 0, 0), nullptr);
    // A missing family, in contrast, is reported as an error in the call. The text of the
    // expression is matched, so renaming the member means changing this line.
    EXPECT_TRUE(asserts.Has("false == strFamily_.empty()"));
    EXPECT_FALSE(doc.CanUndo());
}

} // namespace
} // namespace Quenmar::Savric
