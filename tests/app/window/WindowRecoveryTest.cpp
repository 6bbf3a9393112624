// Unsaved work kept as the user meets it: the offer of recovery copies at
// start, backups before a save, Revert to Saved and opening a backup.
#include "WindowTestSupport.h"

#include "files/RecoveryInfo.h"
#include "recovery/BackupStore.h"
#include "recovery/RecoveryStore.h"
#include "recovery/StateFolder.h"

#include "desktop/Settings.h"
#include <QFile>

namespace Quenmar::Savric::Support {
namespace {

class WindowRecovery : public WindowTest {
protected:
    void TearDown() override
    {
        WindowTest::TearDown();
        // Whatever a test left is no other test's business.
        RecoveryStore& store = RecoveryStore::Instance();
        for (const RecoveryCopy& copy : store.FindLeftBehind())
            RecoveryStore::Remove(copy);
        store.ReleaseLeftBehind();
    }
    static QString RecoveryRoot() { return QDir(StateFolder()).filePath(QStringLiteral("recovery")); }
    // Leaves a copy of the map file as a program that ended would: named
    // after strFileName, taken at the given time.
    static void LeaveCopy(const QString& strMap, const QString& strFileName, const QDateTime& taken)
    {
        RecoveryStore ended(RecoveryRoot());
        const RecoveryCopy slot = ended.NewSlot();
        ASSERT_TRUE(QFile::copy(strMap, slot.strMapPath));
        QFile info(slot.strInfoPath);
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(RecoveryInfoFormat::Write({strFileName, taken}));
    }
    // Saves the map as it stands under the name, through Save As.
    void SaveAs(const QString& strName)
    {
        ModalAnswers answers;
        answers.File(Path(strName));
        Trigger({"&File", "Save &As..."});
        ASSERT_TRUE(answers.Wait());
    }
    QString Title() { return Window()->windowTitle(); }
};

TEST_F(WindowRecovery, ALeftCopyIsRestoredModifiedUnderItsName)
{
    Type(QStringLiteral("Plan"));
    SaveAs(QStringLiteral("plan.vrb"));
    Key(Qt::Key_Insert);
    Type(QStringLiteral("Unsaved"));
    Key(Qt::Key_Escape);
    SaveAs(QStringLiteral("scratch.vrb"));
    LeaveCopy(Path("scratch.vrb"), Path("plan.vrb"), QDateTime::currentDateTimeUtc());
    Stop();
    Start();

    ModalAnswers answers;
    answers.Button(QMessageBox::Open);
    Window()->offerRecovery();
    ASSERT_TRUE(answers.Wait());
    EXPECT_TRUE(answers.Texts().value(0).startsWith(QDir::toNativeSeparators(Path("plan.vrb")) +
                                                    QStringLiteral(" has unsaved changes from ")));
    EXPECT_EQ(Tree(Root()), QStringLiteral("Plan\n\tUnsaved"));
    EXPECT_EQ(Window()->currentFileName(), Path("plan.vrb"));
    EXPECT_EQ(Title(), QStringLiteral("plan.vrb[*] - vorbel"));
    EXPECT_TRUE(ModelOf()->IsModified());
    EXPECT_TRUE(Window()->isWindowModified());
    // The restored root is selected, not being edited: Backspace keeps its text.
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Plan\n\tUnsaved"));
    // The copy is this window's now: no one else is offered it.
    RecoveryStore other(RecoveryRoot());
    EXPECT_TRUE(other.FindLeftBehind().empty());

    // Saving puts the restored work in its file and ends the copy.
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(Window()->load(Path("plan.vrb")));
    EXPECT_EQ(Tree(Root()), QStringLiteral("Plan\n\tUnsaved"));
    EXPECT_TRUE(
        QTest::qWaitFor([] { return QDir(RecoveryStore::Instance().Folder()).entryList({"*.vrb"}).isEmpty(); }, 3000));
}

TEST_F(WindowRecovery, CopiesAreKeptForLaterOrDiscardedAndOnlyOneIsRestored)
{
    Type(QStringLiteral("Old"));
    SaveAs(QStringLiteral("old.vrb"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    LeaveCopy(Path("old.vrb"), QString(), now.addSecs(-60));
    LeaveCopy(Path("old.vrb"), Path("old.vrb"), now);
    LeaveCopy(Path("old.vrb"), Path("third.vrb"), now.addSecs(-120));
    Stop();
    Start();
    {
        // Newest first: restore, then keep the untitled one, discard the third.
        ModalAnswers answers;
        answers.Button(QMessageBox::Open).Button(QMessageBox::Ignore).Button(QMessageBox::Discard);
        Window()->offerRecovery();
        ASSERT_TRUE(answers.Wait());
        ASSERT_EQ(answers.Texts().size(), 3);
        EXPECT_TRUE(answers.Texts()[0].startsWith(QDir::toNativeSeparators(Path("old.vrb"))));
        EXPECT_TRUE(answers.Texts()[1].startsWith(QStringLiteral("An untitled map has unsaved changes")));
        EXPECT_EQ(Window()->currentFileName(), Path("old.vrb"));
    }
    {
        ModalAnswers answers;
        answers.Button(QMessageBox::Discard);
        Window()->offerRecovery();
        ASSERT_TRUE(answers.Wait());
        EXPECT_TRUE(answers.Texts().value(0).startsWith(QStringLiteral("An untitled map")));
    }
    // Nothing is left to offer.
    ModalAnswers none;
    Window()->offerRecovery();
    QTest::qWait(100);
    EXPECT_TRUE(none.Titles().isEmpty());
}

TEST_F(WindowRecovery, SavingOverAFileKeepsItsPreviousVersions)
{
    ProgramSettings().setValue(QStringLiteral("backup-count"), 2);
    Stop();
    Start();
    const BackupStore backups = BackupStore::InStateFolder();
    Type(QStringLiteral("v"));
    SaveAs(QStringLiteral("versions.vrb"));
    EXPECT_TRUE(backups.BackupsOf(Path("versions.vrb")).isEmpty());
    QStringList saved;
    for (const char* pszText : {"1", "2", "3"}) {
        Type(QLatin1String(pszText));
        saved.push_back(Text(Root()));
        Key(Qt::Key_S, Qt::ControlModifier);
    }
    ASSERT_EQ(saved.size(), 3);
    ASSERT_NE(saved[1], saved[2]);
    const QStringList vKept = backups.BackupsOf(Path("versions.vrb"));
    ASSERT_EQ(vKept.size(), 2);
    // Nothing is written beside the user's file.
    EXPECT_EQ(QDir(dir_).entryList({"versions.vrb*"}), QStringList{"versions.vrb"});

    // The newest backup is the version before the last save; it opens as the
    // file it was kept of, modified.
    Key(Qt::Key_N, Qt::ControlModifier);
    ModalAnswers answers;
    answers.File(vKept[0]);
    Trigger({"&File", "Open &Backup..."});
    ASSERT_TRUE(answers.Wait());
    EXPECT_EQ(answers.Titles(), QStringList{"Open Backup"});
    EXPECT_EQ(Text(Root()), saved[1]);
    EXPECT_EQ(Window()->currentFileName(), Path("versions.vrb"));
    EXPECT_TRUE(ModelOf()->IsModified());
}

TEST_F(WindowRecovery, ABackupThatDoesNotOpenLeavesTheOpenMapAsItWas)
{
    Type(QStringLiteral("Plan"));
    Key(Qt::Key_Insert);
    Type(QStringLiteral("Kept"));
    Key(Qt::Key_Escape);
    SaveAs(QStringLiteral("plan.vrb"));
    QFile junk(Path("junk.vrb"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is no map");
    junk.close();

    ModalAnswers answers;
    answers.File(Path("junk.vrb")).Button(QMessageBox::Ok);
    Trigger({"&File", "Open &Backup..."});
    ASSERT_TRUE(answers.Wait());
    EXPECT_TRUE(answers.Texts().value(0).contains(QStringLiteral("junk.vrb")));
    EXPECT_EQ(Tree(Root()), QStringLiteral("Plan\n\tKept"));
    EXPECT_EQ(Window()->currentFileName(), Path("plan.vrb"));
    EXPECT_FALSE(ModelOf()->IsModified());
}

TEST_F(WindowRecovery, RevertToSavedAsksAndGoesBackToTheFile)
{
    const QString strRevert = QStringLiteral("Revert &to Saved");
    EXPECT_FALSE(MenuAction({"&File", strRevert})->isEnabled());
    Type(QStringLiteral("Saved"));
    SaveAs(QStringLiteral("revert.vrb"));
    const QString strSaved = Text(Root());
    EXPECT_TRUE(MenuAction({"&File", strRevert})->isEnabled());
    Key(Qt::Key_Insert);
    Type(QStringLiteral("Changed"));
    Key(Qt::Key_Escape);
    const QString strChanged = Tree(Root());
    ASSERT_NE(strChanged, strSaved);
    {
        ModalAnswers answers;
        answers.Button(QMessageBox::Cancel);
        Trigger({"&File", strRevert});
        ASSERT_TRUE(answers.Wait());
        EXPECT_EQ(Tree(Root()), strChanged);
    }
    ModalAnswers answers;
    answers.Button(QMessageBox::Discard);
    Trigger({"&File", strRevert});
    ASSERT_TRUE(answers.Wait());
    EXPECT_EQ(Tree(Root()), strSaved);
    EXPECT_FALSE(ModelOf()->IsModified());
}

} // namespace
} // namespace Quenmar::Savric::Support
