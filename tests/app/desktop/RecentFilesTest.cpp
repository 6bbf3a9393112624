// What the program remembers between commands and starts: the recent maps,
// the folder of each kind of file dialog, reopening the last map.
#include "desktop/RecentFiles.h"
#include "app/window/WindowTestSupport.h"
#include "desktop/Settings.h"
#include "window/StartUp.h"

#include <QFile>
#include <QStatusBar>

namespace Quenmar::Savric::Support {
namespace {

// The helpers work through the window's own File menu, so a test that uses them also checks that
// the menu entries reach the stored list and the dialogs.
class Remember : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir(dir_).mkpath("maps"));
        ASSERT_TRUE(QDir(dir_).mkpath("other"));
    }
    // Saves the window's map under that name through Save As.
    void SaveAs(const QString& strPath)
    {
        // The answer is queued before the entry is triggered, because a modal dialog holds up this
        // function until something closes it.
        ModalAnswers answers;
        answers.File(strPath);
        Trigger({"&File", "Save &As..."});
        // An ASSERT in a helper ends only the helper: the calling test runs on, with the failure
        // recorded.
        ASSERT_TRUE(answers.Done());
        ASSERT_TRUE(QFile::exists(strPath));
    }
    void OpenThroughDialog(const QString& strPath)
    {
        ModalAnswers answers;
        answers.File(strPath);
        Trigger({"&File", "&Open..."});
        ASSERT_TRUE(answers.Done());
    }
    QMenu* RecentMenu() { return MenuAction({"&File", "Open &Recent"})->menu(); }
    // The entries as the user sees the menu open.
    QStringList RecentEntries()
    {
        // Qt sends this signal just before a menu opens; sending it by hand has the program
        // refresh the entries without a popup on screen.
        emit RecentMenu()->aboutToShow();
        QStringList texts;
        for (QAction* pAction : RecentMenu()->actions())
            texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
        return texts;
    }
    // Searches the menu as it stands and does not refresh it, so the tests call RecentEntries()
    // beforehand. The text has to match in full, mnemonic and number included, as in "&1 a.vrb";
    // null if no entry has it.
    QAction* RecentEntry(const QString& strText)
    {
        for (QAction* pAction : RecentMenu()->actions())
            if (pAction->text() == strText)
                return pAction;
        return nullptr;
    }
    // What follows the maps, and also the "No Recent Maps" entry of an empty list; "-" is how
    // RecentEntries() writes a separator.
    static QStringList Tail() { return {"-", "Reopen the Last Map at &Start", "&Clear List"}; }
};

TEST_F(Remember, OpeningAndSavingPutTheMapFirstInOpenRecent)
{
    EXPECT_EQ(RecentEntries(), QStringList{"No Recent Maps"} + Tail());
    SaveAs(Path("maps/a.vrb"));
    SaveAs(Path("maps/b.vrb"));
    EXPECT_EQ(RecentEntries(), QStringList({"&1 b.vrb", "&2 a.vrb"}) + Tail());
    OpenThroughDialog(Path("maps/a.vrb"));
    // Opening a moves it from second place to first instead of listing it twice, and the numbers
    // are given out anew.
    EXPECT_EQ(RecentEntries(), QStringList({"&1 a.vrb", "&2 b.vrb"}) + Tail());
    // The entry's text has only the file name, so the status tip is where the folder can be seen.
    EXPECT_EQ(RecentEntry("&1 a.vrb")->statusTip(), QDir::toNativeSeparators(Path("maps/a.vrb")));

    // Another window, as after the next start, sees the same list.
    Stop();
    Start();
    EXPECT_EQ(RecentEntries(), QStringList({"&1 a.vrb", "&2 b.vrb"}) + Tail());
    RecentEntry("&Clear List")->trigger();
    EXPECT_EQ(RecentEntries(), QStringList{"No Recent Maps"} + Tail());
}

TEST_F(Remember, AnEntryOpensItsMapAfterAskingToSave)
{
    SaveAs(Path("maps/a.vrb"));
    Trigger({"&File", "&New"});
    // Typing changes the new map, so leaving it brings up the question that Discard answers below.
    Type("x");
    // Called for its effect on the menu; the returned texts are not needed.
    RecentEntries();
    ModalAnswers answers;
    answers.Button(QMessageBox::Discard);
    RecentEntry("&1 a.vrb")->trigger();
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(Window()->currentFileName(), Path("maps/a.vrb"));
}

TEST_F(Remember, MissingMapsAreDroppedWithANote)
{
    SaveAs(Path("maps/a.vrb"));
    SaveAs(Path("maps/b.vrb"));
    RecentEntries();
    // The action is fetched while the file still exists, and the menu is not refreshed again until
    // the last check, since a refresh drops missing maps.
    QAction* pOld = RecentEntry("&2 a.vrb");
    ASSERT_TRUE(QFile::remove(Path("maps/a.vrb")));
    // Gone after the menu was filled: choosing it opens nothing.
    pOld->trigger();
    EXPECT_EQ(Window()->currentFileName(), Path("maps/b.vrb"));
    EXPECT_TRUE(Window()->statusBar()->currentMessage().contains(QDir::toNativeSeparators(Path("maps/a.vrb"))));
    EXPECT_EQ(RecentEntries(), QStringList{"&1 b.vrb"} + Tail());
}

TEST_F(Remember, TheListKeepsTenMapsEachOnce)
{
    // A settings file of this test's own, so the list starts empty whatever the window has stored.
    QSettings settings(Path("list.ini"), QSettings::IniFormat);
    for (int i = 0; i < 12; ++i)
        AddRecentFile(settings, Path(QStringLiteral("m%1.vrb").arg(i)));
    // After twelve additions the list runs from m11 down to m2, with m0 and m1 pushed out. Adding
    // m5 again only moves it to the front, so m2 is still the last of ten.
    AddRecentFile(settings, Path("m5.vrb"));
    const QStringList files = RecentFiles(settings);
    ASSERT_EQ(files.size(), kMaxRecentFiles);
    EXPECT_EQ(files.front(), Path("m5.vrb"));
    EXPECT_EQ(files.count(Path("m5.vrb")), 1);
    EXPECT_EQ(files[1], Path("m11.vrb"));
    EXPECT_EQ(files.back(), Path("m2.vrb"));
}

// Each kind of dialog starts where that kind was last used.
TEST_F(Remember, FileDialogsStartInTheFolderLastUsedForTheirKind)
{
    SaveAs(Path("maps/a.vrb"));
    {
        ModalAnswers exported;
        exported.File(Path("other/a"));
        Trigger({"&File", "E&xport...", "&FreeMind map"});
        ASSERT_TRUE(exported.Done());
    }
    QStringList folders;
    ModalAnswers answers;
    // Notes the folder a dialog opened in and rejects it, so looking does not choose a file.
    const auto folderOf = [&folders](QWidget* pDialog) {
        folders << static_cast<QFileDialog*>(pDialog)->directory().absolutePath();
        static_cast<QDialog*>(pDialog)->reject();
    };
    // One handler for each of the two triggers below, in the same order, which makes the Open
    // dialog's folder the first in the list.
    answers.Then(folderOf).Then(folderOf);
    Trigger({"&File", "&Open..."});
    Trigger({"&File", "E&xport...", "&FreeMind map"});
    ASSERT_TRUE(answers.Done());
    // Only Save As has used "maps" so far, yet Open starts there: the two share a folder, while
    // export keeps its own.
    EXPECT_EQ(folders, QStringList({Path("maps"), Path("other")}));
}

TEST_F(Remember, TheLastMapReopensAtStartOnlyWhenAskedTo)
{
    SaveAs(Path("maps/a.vrb"));
    {
        const std::vector<std::unique_ptr<Vorbel>> windows = StartMainWindows({});
        ASSERT_EQ(windows.size(), 1u);
        // The option is still off, so the window starts without a file although the list holds a
        // map.
        EXPECT_EQ(windows.front()->currentFileName(), QString());
    }
    RecentEntries();
    QAction* pReopen = RecentEntry("Reopen the Last Map at &Start");
    ASSERT_NE(pReopen, nullptr);
    EXPECT_FALSE(pReopen->isChecked());
    pReopen->trigger();
    const std::vector<std::unique_ptr<Vorbel>> windows = StartMainWindows({});
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->currentFileName(), Path("maps/a.vrb"));
}

} // namespace
} // namespace Quenmar::Savric::Support
