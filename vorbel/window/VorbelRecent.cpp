// File ▸ Open Recent: the maps opened or saved last, the same in every window
// and after the next start.
#include "desktop/RecentFiles.h"
#include "desktop/Settings.h"
#include "window/Vorbel.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStatusBar>

// Keeps a submenu in step with the list of recent maps in the program settings. The menu holds no
// list of its own: fillRecentMenu() drops missing files, reads the rest and rebuilds the entries,
// at setup, before the menu shows and after a change made here. An entry leads to openRecent(),
// while rememberRecent() puts a file into the list.
void Vorbel::setupRecentMenu(QMenu* pFileMenu)
{
    pRecentMenu_ = pFileMenu->addMenu(tr("Open &Recent"));
    // Another window may have opened or saved a map since.
    connect(pRecentMenu_, &QMenu::aboutToShow, this, &Vorbel::fillRecentMenu);
    fillRecentMenu();
}

void Vorbel::fillRecentMenu()
{
    ProgramSettings settings;
    noteMissingMaps(DropMissingRecentFiles(settings));
    pRecentMenu_->clear();
    const QStringList files = RecentFiles(settings);
    for (int i = 0; i < files.size(); ++i) {
        // Qt takes a single & in a menu text as a mnemonic, so "a&b.vrb" becomes "a&&b.vrb" and
        // shows as it is named.
        const QString strName = QFileInfo(files[i]).fileName().replace(QLatin1Char('&'), QLatin1String("&&"));
        // Mnemonics 1 to 9, then 0.
        const QString strNumber = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        // Both arguments go in with one arg() call, so a "%1" within a file name stays as it is.
        QAction* pAction = pRecentMenu_->addAction(tr("%1 %2").arg(strNumber, strName));
        pAction->setStatusTip(QDir::toNativeSeparators(files[i]));
        const QString strFile = files[i];
        connect(pAction, &QAction::triggered, this, [this, strFile] { openRecent(strFile); });
    }
    if (files.isEmpty())
        pRecentMenu_->addAction(tr("No Recent Maps"))->setEnabled(false);
    pRecentMenu_->addSeparator();
    QAction* pReopen = pRecentMenu_->addAction(tr("Reopen the Last Map at &Start"));
    pReopen->setCheckable(true);
    pReopen->setChecked(ReopensLastMap(settings));
    // Connected after setChecked(), so filling the menu does not write the setting back.
    connect(pReopen, &QAction::toggled, this, [](bool bOn) {
        ProgramSettings settings;
        SetReopensLastMap(settings, bOn);
    });
    QAction* pClear = pRecentMenu_->addAction(tr("&Clear List"));
    pClear->setEnabled(!files.isEmpty());
    connect(pClear, &QAction::triggered, this, [this] {
        ProgramSettings settings;
        ClearRecentFiles(settings);
        fillRecentMenu();
    });
}

void Vorbel::openRecent(const QString& strFile)
{
    if (!maybeSave())
        return;
    // The file may have gone since the menu was filled; filling it again takes the entry off.
    if (!QFileInfo(strFile).isFile()) {
        fillRecentMenu();
        return;
    }
    load(strFile);
}

void Vorbel::rememberRecent(const QString& strFile)
{
    ProgramSettings settings;
    AddRecentFile(settings, strFile);
    fillRecentMenu();
}

void Vorbel::noteMissingMaps(const QStringList& missing)
{
    if (missing.isEmpty())
        return;
    QStringList names;
    for (const QString& strFile : missing)
        names << QDir::toNativeSeparators(strFile);
    statusBar()->showMessage(tr("No longer found, taken off the recent maps: %1").arg(names.join(QLatin1String(", "))));
}
