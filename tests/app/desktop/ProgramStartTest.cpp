// The program as the desktop starts it: settings that follow the user from
// any start folder, and the user's language.
#include "ProgramRun.h"
#include "support/AppTestSupport.h"

#include <QFile>
#include <QSettings>

namespace Quenmar::Savric::Support {
namespace {

using ProgramStart = AppTest;

QByteArray Contents(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QString& strFolder)
{
    return QDir(strFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST_F(ProgramStart, SettingsFollowTheUserFromAnyStartFolder)
{
    const QString strTitle = QStringLiteral("untitled.vrb - vorbel");
    ProgramRun first;
    {
        QSettings old(first.WorkPath("vorbel.ini"), QSettings::IniFormat);
        old.setValue("size", QSize(900, 700));
        old.setValue("pos", QPoint(50, 40));
    }
    const QByteArray old = Contents(first.WorkPath("vorbel.ini"));
    first.Start({});
    ASSERT_EQ(first.WaitForTitles({strTitle}), QStringList{strTitle});
    EXPECT_EQ(ProgramRun::WindowSize(strTitle), QSize(900, 700));
    // Carried over into the configuration folder; the old file stays as it was.
    const QString strConf = first.ConfigPath("vorbel/vorbel.conf");
    EXPECT_TRUE(QFile::exists(strConf));
    EXPECT_EQ(QSettings(strConf, QSettings::IniFormat).value("size").toSize(), QSize(900, 700));
    EXPECT_EQ(Entries(first.WorkPath(QString())), QStringList{"vorbel.ini"});
    EXPECT_EQ(Contents(first.WorkPath("vorbel.ini")), old);
    first.Stop();

    // Started from another, empty folder: the same settings, nothing written there.
    ProgramRun second;
    second.SetEnvironment("XDG_CONFIG_HOME", first.ConfigPath(QString()));
    second.Start({});
    ASSERT_EQ(second.WaitForTitles({strTitle}), QStringList{strTitle});
    EXPECT_EQ(ProgramRun::WindowSize(strTitle), QSize(900, 700));
    EXPECT_EQ(Entries(second.WorkPath(QString())), QStringList());
}

// A settings file with a window far larger than any screen, as a broken or
// hostile one may hold: the program starts all the same, its window on screen.
TEST_F(ProgramStart, AHugeStoredWindowStartsOnScreen)
{
    const QString strTitle = QStringLiteral("untitled.vrb - vorbel");
    ProgramRun run;
    {
        QFile ini(run.WorkPath("vorbel.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nsize=@Size(1000000 1000000)\npos=@Point(2147483647 2147483647)\n");
    }
    run.Start({});
    ASSERT_EQ(run.WaitForTitles({strTitle}), QStringList{strTitle});
    const QSize size = ProgramRun::WindowSize(strTitle);
    ASSERT_TRUE(size.isValid());
    EXPECT_LE(size.width(), 1600); // the test screen
    EXPECT_LE(size.height(), 1200);
    EXPECT_TRUE(run.Running());
}

TEST_F(ProgramStart, SpeaksGermanToAGermanDesktop)
{
    ProgramRun run;
    run.SetEnvironment("LANG", "de_DE.UTF-8");
    run.Start({});
    EXPECT_EQ(run.WaitForTitles({"unbenannt.vrb - vorbel"}), QStringList{"unbenannt.vrb - vorbel"});
}

} // namespace
} // namespace Quenmar::Savric::Support
