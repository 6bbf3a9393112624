/*
 * Opens the settings and, if their file does not exist yet, fills them from an old one in the
 * working folder.
 */
#include "desktop/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

void CarryOver(const QString& strOldPath, QSettings& target)
{
    const QSettings old(strOldPath, QSettings::IniFormat);
    for (const QString& strKey : old.allKeys())
        target.setValue(strKey, old.value(strKey));
    // Writes the file now, so the next construction finds it and skips the copying.
    target.sync();
}

} // namespace

ProgramSettings::ProgramSettings() : QSettings(QStringLiteral("vorbel"), QStringLiteral("vorbel"))
{
    if (QFileInfo::exists(fileName()))
        return;
    const QString strOldPath = QDir::current().filePath(QStringLiteral("vorbel.ini"));
    if (QFileInfo(strOldPath).isFile())
        CarryOver(strOldPath, *this);
}
