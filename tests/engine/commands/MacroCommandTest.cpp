/*
 * Checks that a macro acts as one step: its commands run in order, are undone in reverse, and a
 * failure part way brings back the state from before the call. The commands write to a shared log,
 * which shows the order of calls and the deletion.
 */
#include "commands/MacroCommand.h"
#include "engine/commands/ScriptedCommand.h"
#include "model/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Quenmar::Savric {
namespace {

using Support::ScriptedCommand;

class MacroCommandTest : public ::testing::Test {
protected:
    ScriptedCommand* Add(const std::string& strName, Node* pResult)
    {
        // Each step has its own result, which shows whose result the macro returns.
        auto pCommand = std::make_unique<ScriptedCommand>(strName, vLog, pResult);
        ScriptedCommand* pObserved = pCommand.get();
        macro.Add(std::move(pCommand));
        return pObserved;
    }

    Node first;
    Node last;
    std::vector<std::string> vLog;
    MacroCommand macro;
};

TEST_F(MacroCommandTest, EmptyMacroFails)
{
    EXPECT_EQ(macro.Execute(), nullptr);
}

TEST_F(MacroCommandTest, RunsInOrderAndUndoesInReverse)
{
    Add("a", &first);
    Add("b", &last);
    EXPECT_EQ(macro.Execute(), &last);
    // Undoing ends with the first step, so its result is returned.
    EXPECT_EQ(macro.Unexecute(), &first);
    EXPECT_EQ((std::vector<std::string>{"do a", "do b", "undo b", "undo a"}), vLog);
}

TEST_F(MacroCommandTest, FailingStepRollsTheEarlierStepsBack)
{
    Add("a", &first);
    Add("b", &last)->bFailExecute = true;
    EXPECT_EQ(macro.Execute(), nullptr);
    // The failed step itself is not undone, hence no "undo b".
    EXPECT_EQ((std::vector<std::string>{"do a", "do b", "undo a"}), vLog);
}

TEST_F(MacroCommandTest, FailingUndoStepRedoesTheStepsAlreadyUndone)
{
    Add("a", &first)->bFailUndo = true;
    Add("b", &last);
    macro.Execute();
    vLog.clear();
    // b was already undone when a refused, so b is done again and the macro stays done as a whole.
    EXPECT_EQ(macro.Unexecute(), nullptr);
    EXPECT_EQ((std::vector<std::string>{"undo b", "undo a", "do b"}), vLog);
}

TEST_F(MacroCommandTest, OwnsItsCommands)
{
    {
        MacroCommand scoped;
        scoped.Add(std::make_unique<ScriptedCommand>("a", vLog, &first));
    }
    EXPECT_EQ(vLog, std::vector<std::string>{"~a"});
}

} // namespace
} // namespace Quenmar::Savric
