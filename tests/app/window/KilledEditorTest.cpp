// The program killed (SIGKILL) at random moments while the user edits and
// saves: at most the last few seconds of work are lost, since the saved file
// or the recovery copy holds every edit made before; and the saved file is
// always a complete version, old or new.
#include "WindowTestSupport.h"

#include "files/RecoveryInfo.h"
#include "recovery/RecoveryWriter.h"
#include "support/TestTemplate.h"

#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>

#include <algorithm>

namespace Quenmar::Savric::Support {
namespace {

// Set for the editor process the kill test starts: its folder.
const char* const kEditorFolder = "VORBEL_KILLED_EDITOR_FOLDER";

using KilledEditor = WindowTest;

// The editor that is killed: edits and saves until then, and after each step
// logs the map as it stands, with the time.
TEST_F(KilledEditor, EditsAndSavesUntilKilled)
{
    const QString strFolder = qEnvironmentVariable(kEditorFolder);
    if (strFolder.isEmpty())
        GTEST_SKIP() << "runs only as the process the kill test starts and kills";
    QFile log(QDir(strFolder).filePath(QStringLiteral("log")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    log.write("state\t" + qgetenv("XDG_STATE_HOME").toPercentEncoding() + '\n');
    const QString strMap = QDir(strFolder).filePath(QStringLiteral("map.vrb"));
    QRandomGenerator random(qEnvironmentVariableIntValue("VORBEL_KILLED_EDITOR_SEED"));
    for (int n = 1;; ++n) {
        if (n % 7 == 0)
            Key(Qt::Key_Insert);
        else
            Type(QString(QChar('a' + n % 26)));
        if (n == 5) {
            ModalAnswers answers;
            answers.File(strMap);
            Trigger({"&File", "Save &As..."});
            ASSERT_TRUE(answers.Wait());
        } else if (n % 80 == 0) {
            Key(Qt::Key_S, Qt::ControlModifier);
        }
        log.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\t' +
                  Tree(Root()).toUtf8().toPercentEncoding() + '\n');
        // Now and then the user stops for a moment.
        QTest::qWait(n % 60 == 0 ? RecoveryWriter::IdleDelayMs + 500 : random.bounded(20, 300));
    }
}

class KillTest : public AppTest {
protected:
    struct Step {
        qint64 nTime;
        QString strTree;
    };

    // The map in the file as the program opens it; empty when it does not open.
    QString TreeIn(const QString& strFile)
    {
        VorbelPreferences preferences;
        TestTemplate pattern;
        Model model(&preferences, &pattern);
        model.NewMap();
        return model.Open(strFile) ? NodeTree(model.Root()) : QString();
    }
    // The recovery copies below the state folder.
    static QStringList Copies(const QString& strState)
    {
        QStringList copies;
        QDirIterator it(strState, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString strInfo = it.next();
            QFile file(strInfo);
            if (file.open(QIODevice::ReadOnly) && RecoveryInfoFormat::Read(file.readAll(), nullptr, nullptr))
                copies.push_back(strInfo.chopped(5) + QStringLiteral(".vrb"));
        }
        return copies;
    }
};

TEST_F(KillTest, EveryEditButTheLastSecondsSurvivesAKill)
{
    QRandomGenerator random(20261220);
    for (int nRound = 0; nRound < 3; ++nRound) {
        SCOPED_TRACE(nRound);
        QTemporaryDir folder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kEditorFolder), folder.path());
        environment.insert(QStringLiteral("VORBEL_KILLED_EDITOR_SEED"), QString::number(nRound));
        QProcess editor;
        editor.setProcessEnvironment(environment);
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=KilledEditor.EditsAndSavesUntilKilled")});
        ASSERT_TRUE(editor.waitForStarted());
        const QString strLog = QDir(folder.path()).filePath(QStringLiteral("log"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(strLog).size() > 200; }, 30000));
        QTest::qWait(random.bounded(9000, 16000));
        const qint64 nKilled = QDateTime::currentMSecsSinceEpoch();
        editor.kill();
        ASSERT_TRUE(editor.waitForFinished());

        QFile log(strLog);
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = log.readAll().split('\n');
        ASSERT_TRUE(lines.front().startsWith("state\t"));
        const QString strState = QString::fromUtf8(QByteArray::fromPercentEncoding(lines.front().mid(6)));
        std::vector<Step> steps;
        for (const QByteArray& line : lines.mid(1)) {
            const int nTab = line.indexOf('\t');
            if (nTab > 0)
                steps.push_back({line.left(nTab).toLongLong(),
                                 QString::fromUtf8(QByteArray::fromPercentEncoding(line.mid(nTab + 1)))});
        }
        ASSERT_GT(steps.size(), 5u);

        // The newest step found on disk; a step after the last logged one counts as newest.
        const auto stepOf = [&](const QString& strTree) -> int {
            for (int n = int(steps.size()) - 1; n >= 0; --n)
                if (steps[std::size_t(n)].strTree == strTree)
                    return n;
            return int(steps.size());
        };
        int nNewest = -1;
        const QString strSaved = TreeIn(QDir(folder.path()).filePath(QStringLiteral("map.vrb")));
        // The save in step 5 may not have happened yet; once there, the file is whole.
        if (QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("map.vrb")))) {
            ASSERT_FALSE(strSaved.isEmpty());
            nNewest = stepOf(strSaved);
            EXPECT_LT(nNewest, int(steps.size())) << "the saved file holds no state the editor had";
        }
        for (const QString& strCopy : Copies(strState)) {
            const QString strTree = TreeIn(strCopy);
            ASSERT_FALSE(strTree.isEmpty()) << strCopy.toStdString();
            nNewest = std::max(nNewest, stepOf(strTree));
        }
        // Every step older than a few seconds (and time to write its copy on a busy machine).
        const qint64 nCovered = nKilled - 8000;
        int nRequired = -1;
        for (std::size_t n = 0; n < steps.size(); ++n)
            if (steps[n].nTime <= nCovered)
                nRequired = int(n);
        ASSERT_GE(nRequired, 0);
        EXPECT_GE(nNewest, nRequired) << "lost since " << (nKilled - steps[std::size_t(nRequired)].nTime) << " ms";
        QDir(strState).removeRecursively();
    }
}

} // namespace
} // namespace Quenmar::Savric::Support
