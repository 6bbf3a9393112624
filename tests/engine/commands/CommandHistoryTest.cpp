/*
 * Pins down what the undo and redo lists do when commands succeed, fail, get replaced or are
 * cleared, and when the history counts as standing at its saved position. The fixture hands
 * scripted commands to the history, and these write "do", "undo" and "~" entries into one shared
 * log, so a test can check the order of calls and the moment a command is deleted. Failures are
 * switched on through flags, in part on commands the history already owns. The later tests combine
 * MarkSaved with undo, redo and failing steps.
 */
#include "commands/CommandHistory.h"
#include "engine/commands/ScriptedCommand.h"
#include "model/Node.h"
#include "support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::Savric {
namespace {

using Support::ScriptedCommand;

class CommandHistoryTest : public ::testing::Test {
protected:
    // Runs a new command through the history; returns it for scripting later steps.
    ScriptedCommand* Run(const std::string& strName, bool bFail = false)
    {
        // Each command reports &node as its result, so &node from the history means a step worked
        // and null means it failed or there was none.
        auto pCommand = std::make_unique<ScriptedCommand>(strName, vLog, &node);
        pCommand->bFailExecute = bFail;
        // Taken before the move, which leaves pCommand null. The pointer dangles as soon as the
        // history deletes the command, which with bFail has happened by the time Run returns.
        ScriptedCommand* pObserved = pCommand.get();
        history.Execute(std::move(pCommand));
        return pObserved;
    }

    Node node;
    // Must be declared before history: members are destroyed in reverse order, and commands still
    // in the history write their "~" entries while it goes.
    std::vector<std::string> vLog;
    CommandHistory history;
};

TEST_F(CommandHistoryTest, ExecutedCommandsUndoAndRedoInOrder)
{
    Run("a");
    Run("b");
    EXPECT_EQ(history.UndoCount(), 2u);
    EXPECT_EQ(history.Undo(), &node);
    EXPECT_EQ(history.Undo(), &node);
    EXPECT_EQ(history.Undo(), nullptr);
    // The third undo found nothing and left the redo list alone.
    EXPECT_EQ(history.RedoCount(), 2u);
    EXPECT_EQ(history.Redo(), &node);
    EXPECT_EQ((std::vector<std::string>{"do a", "do b", "undo b", "undo a", "do a"}), vLog);
    // Only a was redone, so a can be undone while b still waits to be redone.
    EXPECT_TRUE(history.CanUndo());
    EXPECT_TRUE(history.CanRedo());
}

TEST_F(CommandHistoryTest, RedoOnEmptyListDoesNothing)
{
    EXPECT_EQ(history.Redo(), nullptr);
    EXPECT_EQ(history.Undo(), nullptr);
    EXPECT_TRUE(vLog.empty());
}

TEST_F(CommandHistoryTest, NewCommandDeletesTheRedoList)
{
    Run("a");
    history.Undo();
    Run("b");
    EXPECT_FALSE(history.CanRedo());
    // The redo list is emptied after the new command has run, hence "~a" behind "do b".
    EXPECT_EQ((std::vector<std::string>{"do a", "undo a", "do b", "~a"}), vLog);
}

TEST_F(CommandHistoryTest, FailedCommandIsDeletedAndStillDeletesTheRedoList)
{
    Run("a");
    history.Undo();
    Run("b", true);
    EXPECT_EQ(history.UndoCount(), 0u);
    EXPECT_EQ(history.RedoCount(), 0u);
    // The failed command is deleted first, then the redo list that held a.
    EXPECT_EQ((std::vector<std::string>{"do a", "undo a", "do b", "~b", "~a"}), vLog);
}

TEST_F(CommandHistoryTest, FailedUndoDropsTheCommand)
{
    Run("a");
    Run("b")->bFailUndo = true;
    EXPECT_EQ(history.Undo(), nullptr);
    // b is now on neither list, and a can still be undone.
    EXPECT_EQ(history.UndoCount(), 1u);
    EXPECT_EQ(history.RedoCount(), 0u);
    EXPECT_EQ(vLog.back(), "~b");
}

TEST_F(CommandHistoryTest, FailedRedoDropsTheCommand)
{
    ScriptedCommand* pA = Run("a");
    history.Undo();
    // a is held by the redo list here, so the pointer still refers to a living command.
    pA->bFailExecute = true;
    EXPECT_EQ(history.Redo(), nullptr);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(vLog.back(), "~a");
}

TEST_F(CommandHistoryTest, NullCommandIsReported)
{
    Support::AssertRecorder asserts;
    EXPECT_EQ(history.Execute(nullptr), nullptr);
    EXPECT_EQ(asserts.Expressions(), std::vector<std::string>{"pCommand"});
}

TEST_F(CommandHistoryTest, ClearDeletesBothLists)
{
    Run("a");
    Run("b");
    history.Undo();
    history.Clear();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    // a was on the undo list and b on the redo list, so the undo list is deleted first.
    EXPECT_EQ((std::vector<std::string>{"do a", "do b", "undo b", "~a", "~b"}), vLog);
}

// The saved position, as the controller's modified flag reads it.

TEST_F(CommandHistoryTest, FreshHistoryStandsAtItsSavedPosition)
{
    EXPECT_TRUE(history.IsAtSavedPosition());
    Run("a");
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.Undo();
    EXPECT_TRUE(history.IsAtSavedPosition());
}

TEST_F(CommandHistoryTest, UndoPastTheSaveAndRedoBack)
{
    Run("a");
    Run("b");
    history.MarkSaved();
    EXPECT_TRUE(history.IsAtSavedPosition());
    history.Undo();
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.Undo();
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.Redo();
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.Redo();
    EXPECT_TRUE(history.IsAtSavedPosition());
    // c lies above the save at two commands, so undoing it leads back there.
    Run("c");
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.Undo();
    EXPECT_TRUE(history.IsAtSavedPosition());
}

TEST_F(CommandHistoryTest, SaveAtEmptyHistoryIsReachedByUndoingEverything)
{
    Run("a");
    history.Undo();
    history.MarkSaved();
    Run("b");
    Run("c");
    history.Undo();
    history.Undo();
    EXPECT_TRUE(history.IsAtSavedPosition());
}

TEST_F(CommandHistoryTest, NewCommandAfterUndoingPastTheSaveMakesItUnreachable)
{
    Run("a");
    Run("b");
    history.MarkSaved();
    history.Undo();
    // The save stood at two commands, a and b. With c in b's place the count is two again but the
    // map differs, so comparing counts alone would give a false match.
    Run("c");
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.Undo();
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.Undo();
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.Redo();
    history.Redo();
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.MarkSaved();
    EXPECT_TRUE(history.IsAtSavedPosition());
}

TEST_F(CommandHistoryTest, FailedCommandAfterUndoingPastTheSaveMakesItUnreachable)
{
    Run("a");
    history.MarkSaved();
    history.Undo();
    // The save needs a, which waits on the redo list. The failing b still empties that list, so no
    // redo can lead back.
    Run("b", true);
    EXPECT_FALSE(history.IsAtSavedPosition());
}

TEST_F(CommandHistoryTest, FailedUndoAtTheSaveKeepsTheMapUnmodified)
{
    Run("a");
    Run("b")->bFailUndo = true;
    history.MarkSaved();
    // The failed undo drops b and leaves one command, so the saved position has to move from two
    // to one along with it.
    history.Undo();
    // The map did not change, so it is still the saved one ...
    EXPECT_TRUE(history.IsAtSavedPosition());
    history.Undo();
    EXPECT_FALSE(history.IsAtSavedPosition());
    // ... and returning to it counts as unmodified.
    history.Redo();
    EXPECT_TRUE(history.IsAtSavedPosition());
}

TEST_F(CommandHistoryTest, FailedUndoAboveAnOlderSaveMakesItUnreachable)
{
    Run("a");
    history.MarkSaved();
    Run("b")->bFailUndo = true;
    // Dropping b leaves one command, the same count as at the save, yet this must not match.
    history.Undo();
    // b's change stays in the map, so the state of the save cannot come back.
    EXPECT_FALSE(history.IsAtSavedPosition());
    history.Redo();
    EXPECT_FALSE(history.IsAtSavedPosition());
}

TEST_F(CommandHistoryTest, FailedRedoBelowALaterSaveMakesItUnreachable)
{
    ScriptedCommand* pA = Run("a");
    Run("b");
    history.MarkSaved();
    history.Undo();
    history.Undo();
    pA->bFailExecute = true;
    // The save at two commands needs a, and a is dropped when its redo fails.
    history.Redo();
    history.Redo();
    EXPECT_FALSE(history.IsAtSavedPosition());
}

TEST_F(CommandHistoryTest, FailedRedoAboveAnOlderSaveKeepsItReachable)
{
    Run("a");
    history.MarkSaved();
    ScriptedCommand* pB = Run("b");
    history.Undo();
    pB->bFailExecute = true;
    // The dropped b lay above the save, and a is still done, so the position is untouched.
    history.Redo();
    EXPECT_TRUE(history.IsAtSavedPosition());
}

TEST_F(CommandHistoryTest, ClearedHistoryCountsAsSaved)
{
    Run("a");
    // Nothing was saved and a was never undone; the position after Clear counts as saved all the
    // same.
    history.Clear();
    EXPECT_TRUE(history.IsAtSavedPosition());
}

} // namespace
} // namespace Quenmar::Savric
