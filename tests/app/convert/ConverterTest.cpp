// The command-line converter as a user runs it: the real program in a
// process of its own, without a display.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the built program as a child process and judges it by its exit code, its two output streams
// and the files it leaves behind. The tests put their inputs into the fixture's temporary
// directory, hand the paths to Vorbel() and check the Outcome it returns. Written maps are
// searched as raw text, and the PDF goes through outside tools, so a mistake shared by the
// program's reader and writer cannot cancel itself out. An exit code of -1 stands for a crash or a
// run that did not finish, which no test accepts.
struct Outcome {
    int nExit = -1;
    QString qstrOut;
    QString qstrErr;
};

// Runs the program with the arguments, with no display to connect to.
Outcome Vorbel(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, so that a platform chosen for the test run itself cannot reach the
    // program and hide that it needs a display.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // As in a desktop session: Qt warns on standard error without one.
    static QTemporaryDir runtime;
    // Access for the owner alone is what Qt expects of this directory. A warning about it would
    // break the tests that compare the whole of standard error.
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VORBEL_PROGRAM), arguments);
    Outcome run;
    // A program that cannot be started ends up here as well, since waitForFinished() then returns
    // false too. After kill() the second wait collects the process before QProcess is destroyed.
    // ADD_FAILURE marks the test as failed but lets it go on, so the caller still gets an Outcome,
    // with nExit at -1.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "vorbel did not finish: " << arguments.join(QLatin1Char(' ')).toStdString();
        return run;
    }
    // exitCode() means something only after a normal exit; a crash is mapped to -1, which no real
    // exit status can be.
    run.nExit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.qstrOut = QString::fromUtf8(process.readAllStandardOutput());
    run.qstrErr = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// GoogleTest makes a new fixture for each test, so each gets an empty directory of its own,
// removed with its contents afterwards. The check of the full file list relies on that.
class Converter : public testing::Test {
protected:
    QString Path(const char* pszName) const { return dir_.filePath(QString::fromUtf8(pszName)); }
    // Returns the full path for use as an argument. The file is closed when the function returns,
    // so its bytes are on disk before the program starts.
    QString Write(const char* pszName, const QByteArray& bytes) const
    {
        QFile file(Path(pszName));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A file that cannot be opened gives an empty array, just like an empty file, so callers
    // should compare with content that is not empty.
    static QByteArray Read(const QString& qstrFile)
    {
        QFile file(qstrFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The node texts of a written file in document order, read with a
    // plain pattern rather than the program's own readers.
    static QStringList Texts(const QString& qstrFile, const char* pszAttribute)
    {
        QStringList texts;
        // [^>]* keeps the match inside one tag, and \b stops a longer word that merely ends in the
        // attribute's name from matching. Entities are not decoded: TEXT="Work &amp; more" is
        // captured as Work &amp; more. Case counts, hence "text" for .vrb files and "TEXT" for .mm
        // files.
        const QRegularExpression pattern(
            QStringLiteral("<node [^>]*\\b%1=\"([^\"]*)\"").arg(QLatin1String(pszAttribute)));
        for (const QRegularExpressionMatch& match : pattern.globalMatch(QString::fromUtf8(Read(qstrFile))))
            texts.append(match.captured(1));
        return texts;
    }

    QTemporaryDir dir_;
};

TEST_F(Converter, ConvertsBetweenFormatsBySuffixWithoutADisplay)
{
    const QString qstrIn = Write("plan.mm", "<map version=\"1.0.1\"><node TEXT=\"Plan\"><node TEXT=\"Work &amp; more\">"
                                            "<node TEXT=\"Mail\"/></node><node TEXT=\"Home\"/></node></map>");
    Outcome run = Vorbel({QStringLiteral("--convert"), qstrIn, Path("plan.vrb")});
    EXPECT_EQ(run.nExit, 0) << run.qstrErr.toStdString();
    // A successful run must be silent, which also catches warnings from Qt.
    EXPECT_EQ(run.qstrErr, QString());
    EXPECT_EQ(Texts(Path("plan.vrb"), "text"), (QStringList{"Plan", "Work &amp; more", "Mail", "Home"}));

    // Back, and into the legacy format named by --format.
    run = Vorbel({QStringLiteral("--convert"), Path("plan.vrb"), Path("again.mm")});
    EXPECT_EQ(run.nExit, 0) << run.qstrErr.toStdString();
    EXPECT_EQ(Texts(Path("again.mm"), "TEXT"), (QStringList{"Plan", "Work &amp; more", "Mail", "Home"}));
    // The suffix .vrb already gave a map in the first step without --format, so here the version
    // attribute in the file tells that the option chose the writer.
    run = Vorbel(
        {QStringLiteral("--format"), QStringLiteral("legacy"), QStringLiteral("--convert"), qstrIn, Path("old.vrb")});
    EXPECT_EQ(run.nExit, 0) << run.qstrErr.toStdString();
    EXPECT_TRUE(Read(Path("old.vrb")).contains("version=\"0.5\""));
}

// The PDF is the page the window's export writes, read by poppler's tools.
TEST_F(Converter, WritesAPdfPageWithTheMapsTexts)
{
    const QString qstrIn = Write("plan.mm", "<map version=\"1.0.1\"><node TEXT=\"Plan\"><node TEXT=\"Work &amp; more\">"
                                            "<node TEXT=\"Mail\"/></node><node TEXT=\"Home\"/></node></map>");
    const Outcome run = Vorbel({QStringLiteral("--convert"), qstrIn, Path("plan.pdf")});
    EXPECT_EQ(run.nExit, 0) << run.qstrErr.toStdString();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {Path("plan.pdf")});
    // Stops the test if pdfinfo is not installed, as a tool that cannot start fails this wait too.
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString qstrInfo = QString::fromUtf8(info.readAllStandardOutput());
    // The newline after the 1 matters: without it, 10 or 12 pages would match as well.
    EXPECT_TRUE(qstrInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n")))) << qstrInfo.toStdString();
    EXPECT_TRUE(qstrInfo.contains(QRegularExpression(QStringLiteral("Page size:\\s+1024 x 1024 pts"))))
        << qstrInfo.toStdString();
    QProcess text;
    // The "-" sends the extracted text to standard output instead of a file.
    text.start(QStringLiteral("pdftotext"), {Path("plan.pdf"), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString qstrText = QString::fromUtf8(text.readAllStandardOutput());
    // The page shows the decoded text, so a plain ampersand is expected here, unlike in the XML
    // files.
    for (const char* pszText : {"Plan", "Work & more", "Mail", "Home"})
        EXPECT_TRUE(qstrText.contains(QLatin1String(pszText))) << pszText << " in " << qstrText.toStdString();
}

TEST_F(Converter, FailuresNameTheFileAndLineAndLeaveTheTargetAlone)
{
    const QString qstrBroken = Write("broken.vrb", "<?xml version=\"1.0\"?>\n<map version=\"0.8\">\n<node text=\"A\">\n"
                                                   "</map>\n");
    // Known content in the target reveals a run that truncates or rewrites it before failing.
    const QString qstrTarget = Write("target.mm", "previous");
    // Exit code 1 stands for an input that cannot be read, 2 for a command line that makes no
    // sense. Several rows with code 2 also name the broken map, so they show that the arguments
    // are judged before the input's content is. Paths are escaped because they become part of a
    // pattern.
    const struct {
        QStringList arguments;
        int nExit;
        QString qstrError; // a pattern for the whole of standard error
    } cases[] = {
        {{"--convert", qstrBroken, qstrTarget},
         1,
         QStringLiteral("vorbel: %1:4: .+\n").arg(QRegularExpression::escape(qstrBroken))},
        {{"--convert", Path("missing.mm"), qstrTarget},
         1,
         QStringLiteral("vorbel: %1: No such file or directory\n").arg(QRegularExpression::escape(Path("missing.mm")))},
        {{"--convert", dir_.path(), qstrTarget},
         1,
         QStringLiteral("vorbel: %1: .*folder.*\n").arg(QRegularExpression::escape(dir_.path()))},
        {{"--convert", qstrBroken, Path("target.xyz")},
         2,
         QStringLiteral("vorbel: %1: .*--format.*\n").arg(QRegularExpression::escape(Path("target.xyz")))},
        {{"--format", "nothing", "--convert", qstrBroken, qstrTarget},
         2,
         QStringLiteral("vorbel: %1: .*nothing.*\n").arg(QRegularExpression::escape(qstrTarget))},
        {{"--convert", qstrBroken}, 2, QStringLiteral("vorbel: .*two files.*\n")},
        {{"--convert", "", qstrTarget}, 2, QStringLiteral("vorbel: .*two files.*\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Outcome run = Vorbel(c.arguments);
        EXPECT_EQ(run.nExit, c.nExit);
        // \A and \z tie the pattern to the complete output, and the dot does not match a newline,
        // so a second line of output fails the case.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A") + c.qstrError + QStringLiteral("\\z"))
                        .match(run.qstrErr)
                        .hasMatch())
            << run.qstrErr.toStdString();
        EXPECT_EQ(Read(qstrTarget), QByteArray("previous"));
        // No new file may appear, neither target.xyz nor a temporary one. The cases share the
        // directory, so a leftover also fails the cases after it.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), (QStringList{"broken.vrb", "target.mm"}));
    }
}

TEST_F(Converter, HelpAndVersionAnswerWithoutADisplay)
{
    const Outcome help = Vorbel({QStringLiteral("--help")});
    EXPECT_EQ(help.nExit, 0);
    EXPECT_TRUE(help.qstrOut.contains(QStringLiteral("--convert"))) << help.qstrOut.toStdString();
    EXPECT_TRUE(help.qstrOut.contains(QStringLiteral("--format"))) << help.qstrOut.toStdString();
    const Outcome version = Vorbel({QStringLiteral("--version")});
    EXPECT_EQ(version.nExit, 0);
    // Accepts one word, three numbers and a newline, such as "vorbel 0.7.0", so a new release
    // needs no change here.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A\\S+ \\d+\\.\\d+\\.\\d+\n\\z")).match(version.qstrOut).hasMatch())
        << version.qstrOut.toStdString();
}

} // namespace
