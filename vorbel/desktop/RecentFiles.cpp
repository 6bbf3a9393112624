/*
 * Keeps the recent list and the reopen switch in a QSettings the caller passes in; each change
 * reads the stored list, edits a copy and writes it back.
 */
#include "desktop/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString kKey = QStringLiteral("recent-files");
const QString kReopenKey = QStringLiteral("reopen-last-map");

} // namespace

QStringList RecentFiles(const QSettings& settings)
{
    return settings.value(kKey).toStringList().mid(0, kMaxRecentFiles);
}

void AddRecentFile(QSettings& settings, const QString& strFile)
{
    // Made absolute so that one file reached by different relative paths compares equal below.
    const QString strPath = QFileInfo(strFile).absoluteFilePath();
    QStringList files = RecentFiles(settings);
    files.removeAll(strPath);
    files.prepend(strPath);
    // With ten files stored, a new one makes eleven and the oldest is cut here.
    settings.setValue(kKey, files.mid(0, kMaxRecentFiles));
}

QStringList DropMissingRecentFiles(QSettings& settings)
{
    QStringList kept;
    QStringList missing;
    // A folder of that name counts as missing too.
    for (const QString& strFile : RecentFiles(settings))
        (QFileInfo(strFile).isFile() ? kept : missing) << strFile;
    if (!missing.isEmpty())
        settings.setValue(kKey, kept);
    return missing;
}

void ClearRecentFiles(QSettings& settings)
{
    settings.remove(kKey);
}

bool ReopensLastMap(const QSettings& settings)
{
    return settings.value(kReopenKey, false).toBool();
}

void SetReopensLastMap(QSettings& settings, bool bReopen)
{
    settings.setValue(kReopenKey, bReopen);
}
