/*
 * Checks the editing commands of the model: making nodes, typing, composed input, undo and redo,
 * formats and pictures. A test usually brings the model into a known state, notes the number of
 * undo steps, starts counting signals with ModelSpies and only then runs the command.
 * AssertRecorder collects the conditions of failed assertions, which tells a refused argument from
 * a command that had nothing to do. The modified flag is followed through sequences of edits,
 * saves, undos and redos.
 */
#include "support/AssertRecorder.h"
#include "support/ModelTestSupport.h"

#include "model/GlyphContent.h"
#include "style/CharFormatState.h"

#include <QBrush>
#include <QTextCharFormat>

#include <string>
#include <vector>

using namespace Quenmar::Savric;
using Quenmar::Savric::Support::AssertRecorder;
using Quenmar::Savric::Support::ModelSpies;

namespace {

class ModelEditingTest : public Support::ModelTest {
protected:
    // A new child of the root, active, holding the typed text.
    Node* TypedChild(const WString& strText)
    {
        // CreateChildNode adds to the active node, so the root has to be active first.
        model().SetActiveNode(Root());
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // node.
        EXPECT_TRUE(model().CreateChildNode());
        Node* pNode = model().ActiveNode();
        // Typing is a step apart from the creation: one undo afterwards empties the text, and the
        // node itself stays until the next.
        Type(strText);
        return pNode;
    }
};

TEST_F(ModelEditingTest, CreatedNodeBecomesActiveAndUndoIsAnnounced)
{
    // Both lambdas write into the same list, so the test sees the order across the two signals and
    // not only how often each came.
    std::vector<std::string> order;
    QObject::connect(&model(), &Model::undoAvailable,
                     [&](bool bAvailable) { order.push_back(bAvailable ? "undo" : "no undo"); });
    QObject::connect(&model(), &Model::redoAvailable,
                     [&](bool bAvailable) { order.push_back(bAvailable ? "redo" : "no redo"); });
    ModelSpies spies(model());

    ASSERT_TRUE(model().CreateChildNode());
    Node* pNode = model().ActiveNode();
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(Root(), pNode->Parent());
    EXPECT_EQ(pNode, spies.LastActive());
    EXPECT_EQ((std::vector<std::string>{"undo", "no redo"}), order);
    // The state is compared by address: Instance() stands for one shared object.
    EXPECT_EQ(&DefaultCharFormatState::Instance(), preferences_.CharFormatState());
    EXPECT_TRUE(model().IsModified());
}

TEST_F(ModelEditingTest, FailedCommandKeepsTheActiveNode)
{
    Node* pNode = TypedChild(u"ab");
    const struct {
        const char* name;
        Node* pActive;
        bool (Model::*operation)();
    } cases[] = {
        {"delete the root", Root(), &Model::DeleteNode},
        {"backspace at the start", pNode, &Model::DeleteBackward},
        {"delete at the end", pNode, &Model::DeleteForward},
    };
    for (const auto& c : cases) {
        model().SetActiveNode(c.pActive);
        // The caret has to stand where the command finds nothing to delete: at the start for
        // backspace, at the end for the others.
        if (c.operation == &Model::DeleteBackward)
            model().CaretHome();
        else
            model().CaretEnd();
        // TypedChild has already left steps behind, so the count is compared with this value and
        // not with zero.
        const std::size_t nUndo = GetDocument()->History().UndoCount();
        ModelSpies spies(model());
        EXPECT_FALSE((model().*c.operation)()) << c.name;
        EXPECT_EQ(c.pActive, model().ActiveNode()) << c.name;
        EXPECT_EQ(0, spies.active.count()) << c.name;
        // The undo state is announced once even though the command failed. The signal alone is
        // therefore no sign of a change, and the step count is checked as well.
        EXPECT_EQ(1, spies.undo.count()) << c.name;
        EXPECT_EQ(nUndo, GetDocument()->History().UndoCount()) << c.name;
    }
    EXPECT_EQ(u"ab", Text(pNode));
}

TEST_F(ModelEditingTest, UndoAndRedoActivateTheNodesTheyConcern)
{
    ASSERT_TRUE(model().CreateChildNode());
    Node* pNode = model().ActiveNode();
    ModelSpies spies(model());

    ASSERT_TRUE(model().Undo());
    EXPECT_EQ(Root(), model().ActiveNode());
    // The undone node leaves the tree but is not destroyed. The pointer stays good, and redo puts
    // the same object back.
    EXPECT_EQ(nullptr, pNode->Parent());
    // last() is the newest signal, and its argument 0 is the flag that tells whether undo is
    // available.
    EXPECT_FALSE(spies.undo.last().at(0).toBool());
    EXPECT_TRUE(spies.redo.last().at(0).toBool());

    ASSERT_TRUE(model().Redo());
    EXPECT_EQ(pNode, model().ActiveNode());
    EXPECT_EQ(Root(), pNode->Parent());
    EXPECT_TRUE(spies.undo.last().at(0).toBool());
    EXPECT_FALSE(spies.redo.last().at(0).toBool());

    // Nothing left to redo: nothing changes.
    EXPECT_FALSE(model().Redo());
    EXPECT_EQ(pNode, model().ActiveNode());
}

// Steps: e = an edit, s = saved (the window clears the flag), u = undo, r = redo.
TEST_F(ModelEditingTest, ModifiedMeansDifferentFromTheLastSave)
{
    // In "esue" the map is one step long, as it was when saved, but the new edit replaced the
    // saved step. Comparing only the number of steps would call it unmodified. In "esueu" the
    // saved state can no longer be reached at all, so going back does not clear the flag either.
    const struct {
        const char* steps;
        bool bModified;
    } cases[] = {
        {"", false},    {"e", true},     {"eu", false},   {"eur", true},    {"es", false},
        {"esu", true},  {"esur", false}, {"eesuu", true}, {"eesuur", true}, {"eesuurr", false},
        {"eusr", true}, {"esue", true},  {"esueu", true}, {"eeus", false},  {"eeusrr", true},
    };
    for (const auto& c : cases) {
        // Each case gets its own model, as the flag depends on everything done since the map was
        // made.
        Model fresh(&preferences_, &template_);
        fresh.NewMap();
        // The loop ends at the terminating zero, so the empty string runs no step and checks a new
        // map.
        for (const char* pStep = c.steps; *pStep; ++pStep) {
            switch (*pStep) {
            case 'e':
                fresh.CreateChildNode();
                break;
            case 's':
                // No file is written: clearing the flag is what marks the current place in the
                // history as saved.
                fresh.SetModified(false);
                break;
            case 'u':
                fresh.Undo();
                break;
            case 'r':
                fresh.Redo();
                break;
            }
        }
        EXPECT_EQ(c.bModified, fresh.IsModified()) << c.steps;
    }
}

TEST_F(ModelEditingTest, ForcedModifiedHoldsUntilCleared)
{
    model().SetModified(true);
    EXPECT_TRUE(model().IsModified());
    ASSERT_TRUE(model().CreateChildNode());
    // The history is back at its start, which counts as unmodified in the "eu" case above. The
    // forced flag outweighs that until it is cleared.
    ASSERT_TRUE(model().Undo());
    EXPECT_TRUE(model().IsModified());
    model().SetModified(false);
    EXPECT_FALSE(model().IsModified());
}

// Leaving the editing state ends the step; typing on after it is a new one.
TEST_F(ModelEditingTest, TypingIsOneStepUntilEditingEnds)
{
    Node* pNode = TypedChild(u"ab");
    // This closes the running step. Without it "cd" would join "ab", and the first undo would take
    // away all four letters.
    model().NotifySceneStateChanged(SelectionSceneState::Instance());
    Type(u"cd");
    EXPECT_EQ(u"abcd", Text(pNode));
    EXPECT_EQ(model().UndoText(), QStringLiteral("Typing"));
    ASSERT_TRUE(model().Undo());
    EXPECT_EQ(u"ab", Text(pNode));
    EXPECT_EQ(pNode, model().ActiveNode());
    ASSERT_TRUE(model().Undo());
    EXPECT_EQ(u"", Text(pNode));
    EXPECT_EQ(model().RedoText(), QStringLiteral("Typing"));
}

TEST_F(ModelEditingTest, PreeditCharacterIsShownWithoutACommand)
{
    Node* pNode = TypedChild(u"ab");
    // Clears what TypedChild set, so that a flag raised by the preedit character itself would
    // show.
    model().SetModified(false);
    const std::size_t nUndo = GetDocument()->History().UndoCount();
    ModelSpies spies(model());

    ASSERT_TRUE(model().InsertCharacter('x', true));
    EXPECT_EQ(u"abx", Text(pNode));
    ASSERT_TRUE(model().InsertCharacter('y', true));
    // The second preedit character takes the place of the first; otherwise the text would be
    // "abxy".
    EXPECT_EQ(u"aby", Text(pNode));
    EXPECT_EQ(0, spies.undo.count());
    EXPECT_EQ(nUndo, GetDocument()->History().UndoCount());
    EXPECT_FALSE(model().IsModified());

    // Committing replaces the shown character by a typed one.
    ASSERT_TRUE(model().InsertCharacter('y', false));
    EXPECT_EQ(u"aby", Text(pNode));
    // The commit makes a step of its own and does not join the typing of "ab", so the undo below
    // removes only the y.
    EXPECT_EQ(nUndo + 1, GetDocument()->History().UndoCount());
    ASSERT_TRUE(model().Undo());
    EXPECT_EQ(u"ab", Text(pNode));
}

TEST_F(ModelEditingTest, EmptyCompositionTakesThePreeditBackOut)
{
    Node* pNode = TypedChild(u"ab");
    EXPECT_TRUE(model().InsertCharacter(0, false)); // nothing pending: nothing happens
    EXPECT_EQ(u"ab", Text(pNode));
    ASSERT_TRUE(model().InsertCharacter('x', true));
    // A zero character inserts nothing and only ends the composition, taking the shown x out.
    ASSERT_TRUE(model().InsertCharacter(0, false));
    EXPECT_EQ(u"ab", Text(pNode));
    // Typing on shows that the caret is back behind the b.
    Type(u"c");
    EXPECT_EQ(u"abc", Text(pNode));
}

TEST_F(ModelEditingTest, CompositionInsideTheTextStaysAtTheCaret)
{
    Node* pNode = TypedChild(u"ab");
    model().CaretHome();
    // The caret now stands between a and b, so a character put at either end would give a
    // different text.
    model().CaretRight();
    ASSERT_TRUE(model().InsertCharacter('x', true));
    ASSERT_TRUE(model().InsertCharacter('y', true));
    EXPECT_EQ(u"ayb", Text(pNode));
    ASSERT_TRUE(model().InsertCharacter('y', false));
    EXPECT_EQ(u"ayb", Text(pNode));

    ASSERT_TRUE(model().InsertCharacter('z', true));
    ASSERT_TRUE(model().InsertCharacter(0, false));
    Type(u"w");
    // The w lands right behind the committed y: taking z out also put the caret back to where z
    // had been.
    EXPECT_EQ(u"aywb", Text(pNode));
}

TEST_F(ModelEditingTest, CompositionOverSelectedTextCanBeUndone)
{
    Node* pNode = TypedChild(u"ab");
    // Ends the typing of "ab" as a step, so that replacing the text is recorded separately from
    // it.
    model().NotifySceneStateChanged(SelectionSceneState::Instance());
    pNode->SetSelection(0, pNode->ContentCount());
    // A preedit character alone makes no step, but here it also removes the selected text, and
    // that has to be undoable.
    ASSERT_TRUE(model().InsertCharacter('x', true));
    EXPECT_EQ(u"x", Text(pNode));
    ASSERT_TRUE(model().InsertCharacter(0, false));
    EXPECT_EQ(u"", Text(pNode));
    // The composition left no character behind, yet the removal of "ab" is a step, and undo brings
    // the text back.
    ASSERT_TRUE(model().Undo());
    EXPECT_EQ(u"ab", Text(pNode));
}

TEST_F(ModelEditingTest, FormattingANodeWithoutTextChangesNothing)
{
    // An empty node and one holding only a picture.
    const unsigned char pixels[4] = {1, 2, 3, 4};
    for (const bool bPicture : {false, true}) {
        SCOPED_TRACE(bPicture);
        model().SetActiveNode(Root());
        ASSERT_TRUE(model().CreateChildNode());
        if (bPicture) {
            ASSERT_TRUE(model().InsertImage(u"p.png", pixels, 4, 1, 1));
        }
        // Taken after the node and, in the second pass, the picture were made, so their steps are
        // included.
        const std::size_t nUndo = GetDocument()->History().UndoCount();
        AssertRecorder recorder;
        ModelSpies spies(model());
        // There is no character to format, so the command returns false without a signal, a step
        // or a failed assertion.
        EXPECT_FALSE(model().ApplyCurrentCharFormat());
        EXPECT_EQ(0, spies.Total());
        EXPECT_TRUE(recorder.Empty());
        EXPECT_EQ(nUndo, GetDocument()->History().UndoCount());
        // The last real change is what undo takes back, without a report.
        EXPECT_TRUE(model().Undo());
        EXPECT_TRUE(recorder.Empty());
    }
}

TEST_F(ModelEditingTest, ToolBarFormatReachesTheActiveNodesText)
{
    // Weight 599 gives style 0 and 600 gives 1, so bold starts at 600. Italic adds 2, and
    // underline and strike-out together add 12. The last case has them all: 1 + 2 + 12 = 15.
    const struct {
        int nWeight;
        bool bItalic, bUnderline, bStrikeOut;
        Int16 nStyle;
    } cases[] = {
        {0, false, false, false, 0},   {599, false, false, false, 0}, {600, false, false, false, 1},
        {700, false, false, false, 1}, {400, true, false, false, 2},  {400, false, true, true, 12},
        {600, true, true, true, 15},
    };
    for (const auto& c : cases) {
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("DejaVu Sans")});
        format.setProperty(QTextFormat::FontWeight, c.nWeight);
        format.setFontItalic(c.bItalic);
        format.setFontUnderline(c.bUnderline);
        format.setFontStrikeOut(c.bStrikeOut);
        format.setFontPointSize(18.7);
        format.setForeground(QBrush(QColor(255, 0, 0)));
        format.setBackground(QBrush(QColor(0, 0, 255)));
        model().SetActiveNode(Root());
        ASSERT_TRUE(model().ApplyCharFormat(format)) << c.nWeight;

        EXPECT_EQ(&UserSelectedFormatState::Instance(), preferences_.CharFormatState());
        Character* pChar = Root()->FirstCharacter();
        ASSERT_NE(nullptr, pChar);
        EXPECT_EQ(c.nStyle, pChar->Style()) << c.nWeight;
        // The size is cut off, not rounded: 18.7 becomes 18, where rounding would give 19.
        EXPECT_EQ(18, pChar->FontHeight());
        // Colours are held with the alpha value in the top byte, so opaque red is FF FF 00 00 and
        // opaque blue FF 00 00 FF.
        EXPECT_EQ(0xFFFF0000u, pChar->GetColor());
        EXPECT_EQ(0xFF0000FFu, pChar->BackColor());
        WString strFamily;
        model().GetFontFamily(pChar->FontFamily(), strFamily);
        EXPECT_EQ(u"DejaVu Sans", strFamily);
    }
    // A format without a background, as the tool bar gives, keeps the node's.
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(12);
    ASSERT_TRUE(model().ApplyCharFormat(format));
    // The blue is left from the last pass of the loop above. The new format has no background
    // brush, while its size of 12 does take effect.
    EXPECT_EQ(Root()->FirstCharacter()->BackColor(), 0xFF0000FFu);
    EXPECT_EQ(Root()->FirstCharacter()->FontHeight(), 12);
}

TEST_F(ModelEditingTest, BoldTextIsMeasuredAgain)
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("DejaVu Sans")});
    format.setFontPointSize(14);
    ASSERT_TRUE(model().ApplyCharFormat(format));
    const int nRegular = Root()->FirstCharacter()->Width();
    format.setFontWeight(700);
    ASSERT_TRUE(model().ApplyCharFormat(format));
    // Equal widths are allowed, since a bold face need not be wider than the regular one.
    EXPECT_GE(Root()->FirstCharacter()->Width(), nRegular);
    EXPECT_GT(Root()->FirstCharacter()->Height(), 0);

    ASSERT_TRUE(model().Undo());
    // Undo takes back only the second format, the bold one, and leaves the regular style 0.
    EXPECT_EQ(0, Root()->FirstCharacter()->Style());
}

TEST_F(ModelEditingTest, ImagesNeedAPositiveSize)
{
    // Two by two pixels of four bytes, 16 bytes in all. The buffer fits the last call, so only the
    // sizes are at fault in the first two.
    const std::vector<unsigned char> pixels(2 * 2 * 4, 0xFF);
    AssertRecorder recorder;
    EXPECT_FALSE(model().InsertImage(u"a.png", pixels.data(), int(pixels.size()), 0, 2));
    EXPECT_FALSE(model().InsertImage(u"a.png", pixels.data(), int(pixels.size()), 2, -1));
    // Each refused call stops at the one size that is not positive. The strings are the source
    // text of the conditions in the model, so rewording a condition there means changing them
    // here.
    EXPECT_EQ((std::vector<std::string>{"0<nWidth", "0<nHeight"}), recorder.Expressions());
    EXPECT_FALSE(model().CanUndo());

    ASSERT_TRUE(model().InsertImage(u"a.png", pixels.data(), int(pixels.size()), 2, 2));
    EXPECT_TRUE(model().CanUndo());
    // "Root Node" has nine characters, and the picture counts as one more item.
    EXPECT_EQ(10u, Root()->ContentCount());
}

} // namespace
