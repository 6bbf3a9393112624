#include "recovery/BackupStore.h"

#include "recovery/StateFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The file in each folder naming the file its backups belong to.
const QString kOriginName = QStringLiteral("original");

QString AbsoluteName(const QString& strFileName)
{
    return QFileInfo(strFileName).absoluteFilePath();
}

} // namespace

BackupStore::BackupStore(const QString& strRoot) : strRoot_(strRoot) {}

BackupStore BackupStore::InStateFolder()
{
    return BackupStore(QDir(StateFolder()).filePath(QStringLiteral("backups")));
}

// The file's name for people browsing the folder, and a hash of its whole
// path so two files of one name keep their versions apart.
QString BackupStore::FolderOf(const QString& strFileName) const
{
    const QString strPath = AbsoluteName(strFileName);
    const QByteArray hash = QCryptographicHash::hash(strPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QDir(strRoot_).filePath(QFileInfo(strPath).fileName() + QLatin1Char('-') + QString::fromLatin1(hash));
}

bool BackupStore::Keep(const QString& strFileName, int nKeep, QString* pError) const
{
    if (nKeep <= 0 || !QFileInfo(strFileName).isFile())
        return true;
    const QString strFolder = FolderOf(strFileName);
    QString strError;
    if (!QDir().mkpath(strFolder)) {
        strError = QCoreApplication::translate("BackupStore", "cannot make the folder %1").arg(strFolder);
    } else {
        QSaveFile origin(QDir(strFolder).filePath(kOriginName));
        const QByteArray name = AbsoluteName(strFileName).toUtf8();
        if (!origin.open(QIODevice::WriteOnly) || origin.write(name) != name.size() || !origin.commit())
            strError = origin.errorString();
    }
    // Named by the time, so the names sort as the versions were made.
    const QString strBase =
        QDir(strFolder).filePath(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
    const QString strSuffix = QLatin1Char('.') + QFileInfo(strFileName).suffix();
    QString strBackup = strBase + strSuffix;
    for (int n = 2; QFileInfo::exists(strBackup); ++n)
        strBackup = strBase + QLatin1Char('_') + QString::number(n) + strSuffix;
    // QFile::copy writes a temporary file and renames it when complete.
    QFile source(strFileName);
    if (strError.isEmpty() && !source.copy(strBackup))
        strError = source.errorString();
    if (!strError.isEmpty()) {
        if (pError)
            *pError = strError;
        return false;
    }
    const QStringList vBackups = BackupsOf(strFileName);
    for (qsizetype n = nKeep; n < vBackups.size(); ++n)
        QFile::remove(vBackups[n]);
    return true;
}

QStringList BackupStore::BackupsOf(const QString& strFileName) const
{
    const QDir folder(FolderOf(strFileName));
    QStringList vBackups;
    for (const QString& strName : folder.entryList(QDir::Files, QDir::Name | QDir::Reversed))
        if (strName != kOriginName)
            vBackups.push_back(folder.filePath(strName));
    return vBackups;
}

QString BackupStore::OriginalOf(const QString& strBackup)
{
    QFile origin(QFileInfo(strBackup).dir().filePath(kOriginName));
    if (origin.size() > 64 * 1024 || !origin.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(origin.readAll());
}
