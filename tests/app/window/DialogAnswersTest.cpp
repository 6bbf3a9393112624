// The dialog answering of the window tests: a dialog nobody expected, or an
// expected one that never comes, fails the test by name instead of hanging it.
#include "WindowTestSupport.h"

#include <gtest/gtest-spi.h>

namespace Quenmar::Savric::Support {
namespace {

using DialogAnswers = WindowTest;

TEST_F(DialogAnswers, AnUnexpectedDialogFailsTheTestByName)
{
    // No answers set: the fixture's own watcher meets the dialog.
    EXPECT_NONFATAL_FAILURE(Trigger({"&Help", "&About"}), "Unexpected dialog \"About Vorbel\"");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(DialogAnswers, AnExpectedDialogThatNeverComesFailsTheTestByName)
{
    ModalAnswers answers;
    answers.File(Path("never.vrb"));
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(answers.Wait(200)), "Expected dialog did not appear: a file dialog");
}

} // namespace
} // namespace Quenmar::Savric::Support
