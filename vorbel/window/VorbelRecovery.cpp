// The main window's protection of unsaved work: recovery copies and their
// offer at start, backups before a save, Revert to Saved and opening a backup.
#include "desktop/FreedMemory.h"
#include "recovery/BackupStore.h"
#include "recovery/RecoveryStore.h"
#include "recovery/RecoveryWriter.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

namespace {

// Guards a map's unsaved and earlier versions. Each change of the model reaches the
// RecoveryWriter, and copies left by an ended program are offered through offerRecovery().
// Restoring a copy and opening a backup both pass through openAs(), which loads one file but names
// the map after another and marks it modified. Reverting instead loads the current file again. The
// constant is how long, in milliseconds, the failure messages of recovery copies and backups stay
// in the status bar.
constexpr int kStatusMs = 10000;

} // namespace

void Vorbel::setupRecovery(QMenu* pFileMenu)
{
    pRecovery_ = std::make_unique<RecoveryWriter>(model(), &RecoveryStore::Instance());
    connect(model(), &Model::mapChanged, pRecovery_.get(), &RecoveryWriter::mapChanged);
    connect(pRecovery_.get(), &RecoveryWriter::failed, this, [this](const QString& strReason) {
        statusBar()->showMessage(tr("No recovery copy could be written: %1").arg(strReason), kStatusMs);
    });

    actionRevert = pFileMenu->addAction(tr("Revert &to Saved"), this, &Vorbel::fileRevert);
    actionRevert->setStatusTip(tr("Go back to the version of the map saved on disk"));
    pFileMenu->addAction(tr("Open &Backup..."), this, &Vorbel::fileOpenBackup)
        ->setStatusTip(tr("Open an earlier version of a map, kept before it was saved over"));
}

// With windowForRestore each restored copy goes into the window that function returns, which must
// not be null. Without it this window takes one copy: after the first success Restore is disabled
// for the remaining ones, while a copy that failed to open leaves it enabled for the next.
void Vorbel::offerRecovery(const std::function<Vorbel*()>& windowForRestore)
{
    RecoveryStore& store = RecoveryStore::Instance();
    bool bRestoredHere = false;
    for (const RecoveryCopy& copy : store.FindLeftBehind()) {
        const QString strName =
            copy.info.strFileName.isEmpty() ? tr("An untitled map") : QDir::toNativeSeparators(copy.info.strFileName);
        QMessageBox box(QMessageBox::Question, tr("vorbel"),
                        tr("%1 has unsaved changes from %2, kept when the program ended without saving them.")
                            .arg(strName, QLocale().toString(copy.info.taken.toLocalTime(), QLocale::ShortFormat)),
                        QMessageBox::Open | QMessageBox::Ignore | QMessageBox::Discard, this);
        box.button(QMessageBox::Open)->setText(tr("&Restore"));
        box.button(QMessageBox::Ignore)->setText(tr("&Keep for Later"));
        box.button(QMessageBox::Discard)->setText(tr("&Discard"));
        // One map per window: without others to put them in, the rest wait
        // for the next start.
        const bool bCanRestore = windowForRestore || !bRestoredHere;
        box.button(QMessageBox::Open)->setEnabled(bCanRestore);
        if (!bCanRestore)
            box.setInformativeText(tr("Another map was restored; this one can be restored at the next start."));
        // The default button must be one that is enabled, so it moves to Keep for Later when
        // Restore is not available.
        box.setDefaultButton(bCanRestore ? QMessageBox::Open : QMessageBox::Ignore);
        switch (box.exec()) {
        case QMessageBox::Open:
            if (windowForRestore)
                windowForRestore()->restoreCopy(copy);
            else
                bRestoredHere = restoreCopy(copy);
            break;
        case QMessageBox::Discard:
            RecoveryStore::Remove(copy);
            break;
        // Keep for Later lands here: the copy is neither opened nor removed.
        default:
            break;
        }
    }
    // Reached only after every copy has been answered, since the loop above still works on the
    // copies found.
    store.ReleaseLeftBehind();
}

// The restored map opens modified and named as it was; its copy becomes this
// window's, so it stays protected until it is saved or discarded.
bool Vorbel::restoreCopy(const RecoveryCopy& copy)
{
    if (!openAs(copy.strMapPath, copy.info.strFileName, tr("restore")))
        return false;
    pRecovery_->adopt(copy);
    return true;
}

// Reads the map from strPath but gives the window strFileName, which is empty for an untitled map.
// strAction is the translated verb passed on to the failure warning. Returns false when there is
// no model or the file does not open.
bool Vorbel::openAs(const QString& strPath, const QString& strFileName, const QString& strAction)
{
    Model* pModel = model();
    if (!pModel)
        return false;
    // A copy that does not open leaves the open map as it was.
    if (!pModel->Open(strPath)) {
        warnFailure(strAction, strPath, pModel->LastError());
        return false;
    }
    pFreedMemory_->request();
    setCurrentFileName(strFileName);
    // The content came from strPath, not from the file the window now names, so the map counts as
    // unsaved from the start.
    pModel->SetModified(true);
    setWindowModified(true);
    widget_->showReadMap();
    return true;
}

// Copies what is on disk now, so it has to run before the save replaces that file. A failure is
// only shown in the status bar; the caller gets no result and the copy beside the file is still
// tried.
void Vorbel::keepBackup(const QString& strFileName)
{
    QString strError;
    if (!BackupStore::InStateFolder().Keep(strFileName, nBackups_, &strError))
        statusBar()->showMessage(
            tr("No backup of %1 could be kept: %2").arg(QDir::toNativeSeparators(strFileName), strError), kStatusMs);
    if (bBackupBeside_ && QFileInfo(strFileName).isFile()) {
        const QString strBeside = strFileName + QLatin1Char('~');
        // QFile::copy() does not overwrite, so the older copy goes first: for "plan.vrb" that is
        // "plan.vrb~".
        QFile::remove(strBeside);
        QFile::copy(strFileName, strBeside);
    }
}

void Vorbel::fileRevert()
{
    // An untitled map, or one whose file is gone, has no saved version to return to.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile())
        return;
    Model* pModel = model();
    if (pModel && pModel->IsModified()) {
        const QMessageBox::StandardButton answer =
            QMessageBox::question(this, tr("vorbel"),
                                  tr("Discard the changes and go back to the version saved in %1?")
                                      .arg(QDir::toNativeSeparators(QFileInfo(fileName).fileName())),
                                  QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer != QMessageBox::Discard)
            return;
    }
    load(fileName);
}

// A backup opens as the file it was kept of, modified: saving it makes it the
// current version again, and keeps the version it replaces.
void Vorbel::fileOpenBackup()
{
    if (!maybeSave())
        return;
    const BackupStore backups = BackupStore::InStateFolder();
    // Starts in the current file's own backup folder if there is one, otherwise in the folder
    // above all backups.
    const QString strFolder = fileName.isEmpty() || !QFileInfo(backups.FolderOf(fileName)).isDir()
                                  ? backups.Root()
                                  : backups.FolderOf(fileName);
    const QString strBackup =
        QFileDialog::getOpenFileName(this, tr("Open Backup"), strFolder, tr("vorbel files (*.vrb);;All Files (*)"));
    if (strBackup.isEmpty())
        return;
    openAs(strBackup, BackupStore::OriginalOf(strBackup), tr("open"));
}
