/*
 * Wraps Qt's file dialogs so that each one starts in a remembered folder and a successful choice
 * updates that memory under the same key.
 */
#include "desktop/FileDialogs.h"

#include "desktop/Settings.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

QString Key(const QString& strKind)
{
    return QStringLiteral("last-folder/") + strKind;
}

// The folder last used for that kind, while it still exists.
QString LastFolder(const QString& strKind)
{
    const QString strFolder = ProgramSettings().value(Key(strKind)).toString();
    // Nothing stored and a folder since deleted both give an empty string, which leaves the
    // starting folder to Qt.
    return QFileInfo(strFolder).isDir() ? strFolder : QString();
}

QString Remember(const QString& strKind, const QString& strChosen)
{
    // A cancelled dialog keeps the old folder. Choosing "/maps/a.vrb" stores "/maps".
    if (!strChosen.isEmpty())
        ProgramSettings().setValue(Key(strKind), QFileInfo(strChosen).absolutePath());
    return strChosen;
}

} // namespace

QString AskOpenFileName(QWidget* pParent, const QString& strKind, const QString& strTitle, const QString& strFilter)
{
    return Remember(strKind, QFileDialog::getOpenFileName(pParent, strTitle, LastFolder(strKind), strFilter));
}

QString AskSaveFileName(QWidget* pParent, const QString& strKind, const QString& strTitle, const QString& strFilter,
                        const QString& strStart)
{
    const QString strDirectory = strStart.isEmpty() ? LastFolder(strKind) : strStart;
    return Remember(strKind, QFileDialog::getSaveFileName(pParent, strTitle, strDirectory, strFilter));
}
