// The program started from a shell or a file manager: the files it is given,
// its options, and what it says about files it cannot open.
#include "ProgramRun.h"
#include "support/AppTestSupport.h"

#include <QFile>

namespace Quenmar::Savric::Support {
namespace {

// The test waits in an event loop of its own while the program runs.
using CommandLine = AppTest;

const char* const kMap = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="0.8" background-color="0">
    <node id="1" text="Plan"/>
</map>
)";

void WriteMap(const QString& strPath)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kMap);
}

TEST_F(CommandLine, WithoutFilesOneWindowShowsANewMap)
{
    ProgramRun run;
    run.Start({});
    EXPECT_EQ(run.WaitForTitles({"untitled.vrb - vorbel"}), QStringList{"untitled.vrb - vorbel"});
}

TEST_F(CommandLine, EachFileOpensInAWindowOfItsOwn)
{
    ProgramRun run;
    WriteMap(run.WorkPath("a.vrb"));
    WriteMap(run.WorkPath("b.vrb"));
    // A relative name, and an address as file managers hand them over.
    run.Start({"a.vrb", QUrl::fromLocalFile(run.WorkPath("b.vrb")).toString()});
    const QStringList expected{"a.vrb - vorbel", "b.vrb - vorbel"};
    EXPECT_EQ(run.WaitForTitles(expected), expected);
}

TEST_F(CommandLine, AFileThatCannotBeOpenedIsNamedAndTheOthersStillOpen)
{
    struct Case {
        const char* pszName;
        QStringList arguments;
        QStringList titles;
    };
    const Case cases[] = {
        {"one missing", {"missing.vrb"}, {"untitled.vrb - vorbel", "vorbel"}},
        {"missing and good", {"missing.vrb", "a.vrb"}, {"a.vrb - vorbel", "vorbel"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ProgramRun run;
        WriteMap(run.WorkPath("a.vrb"));
        run.Start(c.arguments);
        // The message box is the window titled just "vorbel".
        EXPECT_EQ(run.WaitForTitles(c.titles), c.titles);
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.Errors().contains("missing.vrb"); }, 5000));
        EXPECT_TRUE(run.Errors().contains(run.WorkPath("missing.vrb") + ": No such file"))
            << run.Errors().toStdString();
    }
}

TEST_F(CommandLine, VersionAndHelpAnswerWithoutAWindow)
{
    ProgramRun run;
    EXPECT_EQ(run.Run({"--version"}), 0);
    EXPECT_EQ(run.Output().trimmed(), QStringLiteral("vorbel 0.7.0"));

    ProgramRun help;
    EXPECT_EQ(help.Run({"--help"}), 0);
    EXPECT_TRUE(help.Output().contains("--version"));
    EXPECT_TRUE(help.Output().contains("files"));
}

TEST_F(CommandLine, AnUnknownOptionIsNamedAndNothingStarts)
{
    ProgramRun run;
    EXPECT_NE(run.Run({"--frobnicate", "a.vrb"}), 0);
    EXPECT_TRUE(run.Errors().contains("frobnicate")) << run.Errors().toStdString();
}

} // namespace
} // namespace Quenmar::Savric::Support
