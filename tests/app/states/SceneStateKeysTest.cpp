// Keys in the three scene states, as the view hands them over.
#include "StateTestSupport.h"
#include "support/AssertRecorder.h"

#include <vector>

namespace Quenmar::Savric::Support {
namespace {

using Keys = SceneStateTest;

TEST_F(Keys, EscapeInNavigationSelectsTheRootAndEscapeAgainReturns)
{
    Enter(NavigationSceneState::Instance());
    // With no node active, Escape has to choose the root itself.
    model_.SetActiveNode(nullptr);

    EXPECT_TRUE(Press(Qt::Key_Escape));
    EXPECT_EQ(Current(), SelectionSceneState::Instance());
    EXPECT_EQ(Active(), Root());
    EXPECT_TRUE(Root()->IsSelected());

    // False does not mean that the key was ignored: a selected node answers false here and for
    // typing and arrow keys too, while navigation answers true even for keys it ignores.
    EXPECT_FALSE(Press(Qt::Key_Escape));
    EXPECT_EQ(Current(), NavigationSceneState::Instance());
}

TEST_F(Keys, NavigationIgnoresEveryOtherKey)
{
    Enter(NavigationSceneState::Instance());
    for (int nKey : {Qt::Key_Return, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Down, Qt::Key_F2, Qt::Key_A}) {
        SCOPED_TRACE(nKey);
        // Only the letter brings text along, so that typing is tried as well as commands.
        EXPECT_TRUE(Press(nKey, Qt::NoModifier, nKey == Qt::Key_A ? QStringLiteral("a") : QString()));
        EXPECT_EQ(Current(), NavigationSceneState::Instance());
        // No children shows that Return and Insert created nothing, the unchanged text that the
        // letter was not typed.
        EXPECT_FALSE(Root()->HasChildren());
        EXPECT_EQ(Text(Root()), QStringLiteral("Root Node"));
    }
}

TEST_F(Keys, TypingOnASelectedNodeReplacesItsText)
{
    Enter(SelectionSceneState::Instance());
    // The first letter replaces the whole of "Root Node" and switches to editing; what follows is
    // added behind it, so "bc" makes "abc".
    EXPECT_FALSE(Press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    EXPECT_EQ(Current(), EditingSceneState::Instance());
    EXPECT_EQ(Text(Root()), QStringLiteral("a"));
    Type(QStringLiteral("bc"));
    EXPECT_EQ(Text(Root()), QStringLiteral("abc"));
}

// Keys that type nothing have no meaning on a selected node: they neither
// start editing nor change the node, so a following Delete still deletes it.
TEST_F(Keys, KeysWithoutTextLeaveASelectedNodeAlone)
{
    // Backspace and Control+A carry control codes as their text, so having text is not enough to
    // start editing. Alt+X carries a printable "x", and there the modifier alone must rule it out.
    const struct {
        int nKey;
        Qt::KeyboardModifiers modifiers;
        const char* pszText;
    } cases[] = {{Qt::Key_Backspace, Qt::NoModifier, "\b"}, {Qt::Key_Home, Qt::NoModifier, ""},
                 {Qt::Key_End, Qt::NoModifier, ""},         {Qt::Key_PageUp, Qt::NoModifier, ""},
                 {Qt::Key_PageDown, Qt::NoModifier, ""},    {Qt::Key_F5, Qt::NoModifier, ""},
                 {Qt::Key_Alt, Qt::AltModifier, ""},        {Qt::Key_A, Qt::ControlModifier, "\x01"},
                 {Qt::Key_X, Qt::AltModifier, "x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKey);
        // Selected afresh for each key, so that a key that wrongly starts editing does not spoil
        // the cases after it.
        Enter(SelectionSceneState::Instance());
        Press(c.nKey, c.modifiers, QString::fromLatin1(c.pszText));
        EXPECT_EQ(Current(), SelectionSceneState::Instance());
        EXPECT_EQ(Text(Root()), QStringLiteral("Root Node"));
        EXPECT_FALSE(model_.CanUndo());
    }
}

TEST_F(Keys, ClassicArrowKeysMoveBySiblingOrder)
{
    // Must be off for this test: otherwise the arrows go by where nodes are drawn, not by their
    // order among the children.
    model_.SetArrowKeysOnScreen(false);
    MakeTwoChildren();
    Node* pA = Root()->Children().at(0);
    Node* pB = Root()->Children().at(1);
    // Down enters the first child, Right and Tab go to the next sibling, Left to the previous one
    // and Up to the parent. The second Right finds no further sibling and stays on pB.
    const struct {
        int nKey;
        Node* pExpected;
    } steps[] = {{Qt::Key_Down, pA}, {Qt::Key_Right, pB}, {Qt::Key_Right, pB},
                 {Qt::Key_Left, pA}, {Qt::Key_Tab, pB},   {Qt::Key_Up, Root()}};
    for (const auto& step : steps) {
        SCOPED_TRACE(Text(step.pExpected).toStdString());
        EXPECT_FALSE(Press(step.nKey));
        EXPECT_EQ(Active(), step.pExpected);
        EXPECT_EQ(Current(), SelectionSceneState::Instance());
    }
    // Up on the root leaves no node active.
    Press(Qt::Key_Up);
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(Keys, SelectionCreatesAndDeletesNodes)
{
    Enter(SelectionSceneState::Instance());
    Press(Qt::Key_Insert);
    ASSERT_EQ(Root()->Children().size(), 1u);
    Node* pChild = Root()->Children().front();
    EXPECT_EQ(Active(), pChild);

    // Return adds a sibling behind the new child, which also shows that Insert left the state in
    // selection: in editing, Return would merely have ended the editing.
    Press(Qt::Key_Return);
    ASSERT_EQ(Root()->Children().size(), 2u);
    EXPECT_EQ(Active(), Root()->Children().back());

    Press(Qt::Key_Enter);
    EXPECT_EQ(Root()->Children().size(), 3u);

    // Deletes the node Enter has just made, taking the root from three children back to two.
    Press(Qt::Key_Delete);
    EXPECT_EQ(Root()->Children().size(), 2u);
    EXPECT_EQ(Current(), SelectionSceneState::Instance());
}

TEST_F(Keys, LeavingEditingGoesToSelection)
{
    for (int nKey : {Qt::Key_Escape, Qt::Key_Tab, Qt::Key_F2, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(nKey);
        // Entered again for each key, since the key before has left editing.
        Enter(EditingSceneState::Instance());
        Press(nKey);
        EXPECT_EQ(Current(), SelectionSceneState::Instance());
        EXPECT_EQ(Text(Root()), QStringLiteral("Root Node"));
    }
    // The loop ends in selection, where F2 goes the other way and starts editing.
    Press(Qt::Key_F2);
    EXPECT_EQ(Current(), EditingSceneState::Instance());
}

// Return's text is a CR; the node keeps the break as an LF.
TEST_F(Keys, ShiftOrControlWithReturnTypesALineBreak)
{
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(modifier);
        // Entering editing anew makes the next typing replace the whole text. Without that the
        // Control round would still hold the text of the Shift round.
        Enter(EditingSceneState::Instance());
        Type(QStringLiteral("ab"));
        Press(Qt::Key_Return, modifier, QStringLiteral("\r"));
        Type(QStringLiteral("c"));
        EXPECT_EQ(Current(), EditingSceneState::Instance());
        EXPECT_EQ(Text(Root()), QStringLiteral("ab\nc"));
    }
}

TEST_F(Keys, ShiftOrControlAloneDoNothing)
{
    for (SceneState* pState :
         std::vector<SceneState*>{SelectionSceneState::Instance(), EditingSceneState::Instance()}) {
        for (int nKey : {Qt::Key_Shift, Qt::Key_Control}) {
            // Entered anew for each modifier, so that both keys start from the state under test.
            Enter(pState);
            Press(nKey, Qt::NoModifier, QString());
            EXPECT_EQ(Current(), pState);
            EXPECT_EQ(Text(Root()), QStringLiteral("Root Node"));
        }
    }
}

TEST_F(Keys, EditingMovesTheCaretAndDeletes)
{
    Enter(EditingSceneState::Instance());
    Type(QStringLiteral("abcd"));
    // Home and Delete take the "a". Right then puts the caret behind "b", which Backspace removes,
    // leaving "cd".
    Press(Qt::Key_Home);
    Press(Qt::Key_Delete);
    EXPECT_EQ(Text(Root()), QStringLiteral("bcd"));
    Press(Qt::Key_Right);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Text(Root()), QStringLiteral("cd"));
    Press(Qt::Key_End);
    // One step left of the end is between "c" and "d", so the "x" lands there.
    Press(Qt::Key_Left);
    Type(QStringLiteral("x"));
    EXPECT_EQ(Text(Root()), QStringLiteral("cxd"));
    Press(Qt::Key_End);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Text(Root()), QStringLiteral("cx"));
    EXPECT_EQ(Current(), EditingSceneState::Instance());
}

// Control with the arrow keys moves by words: to the start of the next word,
// or of this or the previous one, past spaces; a mark between words is a
// stop of its own. Shift extends.
TEST_F(Keys, ControlWithTheArrowsMovesByWords)
{
    Enter(EditingSceneState::Instance());
    Type(QStringLiteral("one two, three"));
    Press(Qt::Key_Home, Qt::ControlModifier);
    const struct {
        int nKey;
        Qt::KeyboardModifiers modifiers;
        // The start is the fixed end of the selection and the end is the moving caret, so
        // extending to the left makes the start the larger: 9 and 7. Without a selection both are
        // equal.
        std::uint32_t nStart;
        // Positions in "one two, three": "two" starts at 4, the comma is at 7, "three" starts at 9
        // and the text ends at 14. The last steps leave the selection from 9 to 4 without Shift;
        // the move starts at the caret, 4, and so reaches 0, where from 9 it would stop at 7.
        std::uint32_t nEnd;
    } steps[] = {
        {Qt::Key_Right, Qt::ControlModifier, 4, 4},
        {Qt::Key_Right, Qt::ControlModifier, 7, 7}, // "two", then the comma
        {Qt::Key_Right, Qt::ControlModifier, 9, 9},
        {Qt::Key_Right, Qt::ControlModifier, 14, 14},
        {Qt::Key_Right, Qt::ControlModifier, 14, 14}, // at the end it stays
        {Qt::Key_Left, Qt::ControlModifier, 9, 9},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 9, 7},
        {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, 9, 4},
        {Qt::Key_Left, Qt::ControlModifier, 0, 0},
        {Qt::Key_Left, Qt::ControlModifier, 0, 0},
    };
    const Node* pRoot = Root();
    for (const auto& step : steps) {
        Press(step.nKey, step.modifiers);
        EXPECT_EQ(pRoot->SelectionStart(), step.nStart) << step.nKey;
        EXPECT_EQ(pRoot->SelectionEnd(), step.nEnd) << step.nKey;
    }
    // Typed text goes in at the caret, which the steps above left at 0.
    Type(QStringLiteral("X"));
    EXPECT_EQ(Text(Root()), QStringLiteral("Xone two, three"));
}

// Control with Backspace or Delete takes a word at once (to where Control
// with the arrow moves), undone like typing; selected text goes as without it.
TEST_F(Keys, ControlWithTheDeletingKeysTakesAWord)
{
    Enter(EditingSceneState::Instance());
    Type(QStringLiteral("one two three"));
    // From the end at 13 back to 8, the start of "three"; the space before it stays. The next one
    // goes from 8 past that space to 4, the start of "two".
    Press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(Text(Root()), QStringLiteral("one two "));
    Press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(Text(Root()), QStringLiteral("one "));
    Press(Qt::Key_Home, Qt::ControlModifier);
    // From 0 forward past the word and its space, which takes all of the "one " that is left.
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Text(Root()), QStringLiteral(""));
    ASSERT_TRUE(model_.Undo());
    // Checks merely that undo brings text back, not how much of it one step restores.
    EXPECT_NE(Text(Root()), QStringLiteral(""));
    Press(Qt::Key_End, Qt::ControlModifier);
    Type(QStringLiteral("ab"));
    // Selects the "b". Control+Backspace must then remove just this selection, not the word, so
    // the "a" stays. The check looks at the end of the text because what stands before it depends
    // on the undo above.
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(Text(Root()).endsWith(QStringLiteral("a"))) << Text(Root()).toStdString();
}

TEST_F(Keys, UpAndDownInEditingChangeNothing)
{
    // Gives Down somewhere to go: with children below the root, a key that still moved between
    // nodes would show in the active node.
    MakeTwoChildren();
    Enter(EditingSceneState::Instance());
    Type(QStringLiteral("r"));
    // Taken after the typing, so that a difference can come only from the arrow keys.
    const auto nUndoable = model_.GetDocument()->History().UndoCount();
    for (int nKey : {Qt::Key_Up, Qt::Key_Down}) {
        Press(nKey);
        EXPECT_EQ(Active(), Root());
        EXPECT_EQ(Text(Root()), QStringLiteral("r"));
        EXPECT_EQ(Current(), EditingSceneState::Instance());
    }
    EXPECT_EQ(model_.GetDocument()->History().UndoCount(), nUndoable);
}

TEST_F(Keys, InsertInEditingCreatesAChildAndKeepsEditing)
{
    Enter(EditingSceneState::Instance());
    Press(Qt::Key_Insert);
    ASSERT_EQ(Root()->Children().size(), 1u);
    // The new child becomes the active node, so the text typed next goes to it and not to the
    // root.
    EXPECT_EQ(Active(), Root()->Children().front());
    EXPECT_EQ(Current(), EditingSceneState::Instance());
    Type(QStringLiteral("kid"));
    EXPECT_EQ(Text(Root()->Children().front()), QStringLiteral("kid"));
}

TEST_F(Keys, MissingEventOrModelIsReportedAndChangesNothing)
{
    AssertRecorder recorder;
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    for (SceneState* pState : std::vector<SceneState*>{
             NavigationSceneState::Instance(), SelectionSceneState::Instance(), EditingSceneState::Instance()}) {
        recorder.Clear();
        Enter(pState);
        // Drops anything reported while entering the state, so that the list below holds the
        // reports of KeyPress alone.
        recorder.Clear();
        // One part is missing at a time, so each call reports exactly that part. The event is an
        // Escape, which would change the state if it were handled without a model.
        EXPECT_FALSE(pState->KeyPress(nullptr, &model_));
        EXPECT_FALSE(pState->KeyPress(&event, nullptr));
        EXPECT_EQ(recorder.Expressions(), (std::vector<std::string>{"pKeyEvent", "pModel"}));
        EXPECT_EQ(Current(), pState);
    }
}

TEST_F(Keys, EnteringSelectionOrEditingNeedsANode)
{
    AssertRecorder recorder;
    // Selection and editing work on a node and refuse to start without one; navigation does
    // without, as no node need be active there.
    EXPECT_FALSE(SelectionSceneState::Instance()->Enter(nullptr));
    EXPECT_FALSE(EditingSceneState::Instance()->Enter(nullptr));
    EXPECT_TRUE(NavigationSceneState::Instance()->Enter(nullptr));
    EXPECT_EQ(recorder.Expressions(), (std::vector<std::string>{"pGlyph", "pGlyph"}));
}

} // namespace
} // namespace Quenmar::Savric::Support
