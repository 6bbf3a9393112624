/*
 * Builds a path from the environment and creates nothing: callers make the folder, as BackupStore
 * and RecoveryStore do with mkpath().
 */
#include "recovery/StateFolder.h"

#include <QDir>
#include <QStandardPaths>

QString StateFolder()
{
    QString strBase = qEnvironmentVariable("XDG_STATE_HOME");
    // The base directory rules ignore a relative path.
    if (strBase.isEmpty() || QDir::isRelativePath(strBase))
        strBase = QDir(QStandardPaths::writableLocation(QStandardPaths::HomeLocation)).filePath(".local/state");
    return QDir(strBase).filePath(QStringLiteral("vorbel"));
}
