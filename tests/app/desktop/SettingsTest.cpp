// The settings as the desktop keeps them: under the XDG configuration folder,
// nothing in the working folder, an old working-folder file carried over once.
#include "desktop/Settings.h"
#include "app/window/WindowTestSupport.h"

#include <QFile>
#include <QSlider>
#include <QStatusBar>

namespace Quenmar::Savric::Support {
namespace {

class Settings : public WindowTest {
protected:
    int Zoom() { return Window()->statusBar()->findChild<QSlider*>()->value(); }
    QByteArray WriteOldSettings(int nZoom)
    {
        {
            // QSettings writes its pending changes at the latest when it is destroyed, so the
            // inner scope has to end before the file is read back.
            QSettings old(Path("vorbel.ini"), QSettings::IniFormat);
            old.setValue("size", QSize(900, 700));
            old.setValue("pos", QPoint(150, 120));
            old.setValue("zoom", nZoom);
            old.setValue("version-url", "http://127.0.0.1:9/version");
        }
        QFile file(Path("vorbel.ini"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // Empty if the file cannot be opened, so a removed file fails the comparison with the bytes
    // written earlier.
    QByteArray OldSettings()
    {
        QFile file(Path("vorbel.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(Settings, AreWrittenUnderTheConfigFolderAndNowhereElse)
{
    Window()->resize(800, 600);
    ASSERT_TRUE(Close());
    const QString strFile = ProgramSettings().fileName();
    EXPECT_EQ(strFile, qEnvironmentVariable("XDG_CONFIG_HOME") + "/vorbel/vorbel.conf");
    EXPECT_TRUE(QFile::exists(strFile));
    EXPECT_EQ(ProgramSettings().value("size").toSize(), QSize(800, 600));
    // Hidden entries are listed too, so even a stray dot file in the working folder fails the
    // test.
    EXPECT_EQ(QDir(dir_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(Settings, AnOldWorkingFolderFileIsCarriedOverOnceAndLeftAsItWas)
{
    Stop();
    // The window is stopped and its settings are cleared before the old file is written; with
    // settings in place the next start would not read that file.
    ResetSettings();
    const QByteArray old = WriteOldSettings(60);
    Start();
    EXPECT_EQ(Window()->size(), QSize(900, 700));
    EXPECT_EQ(Zoom(), 60);
    EXPECT_EQ(ProgramSettings().value("version-url").toString(), "http://127.0.0.1:9/version");
    ASSERT_TRUE(Close());
    EXPECT_EQ(OldSettings(), old);

    // Settings exist now: a changed old file is not read again.
    Stop();
    // A zoom of 20 instead of 60 tells the two sources apart: 60 after the start means the value
    // came from the settings already carried over.
    const QByteArray changed = WriteOldSettings(20);
    Start();
    EXPECT_EQ(Zoom(), 60);
    ASSERT_TRUE(Close());
    EXPECT_EQ(OldSettings(), changed);
}

} // namespace
} // namespace Quenmar::Savric::Support
