#pragma once

#include <QString>
#include <QStringList>

// Earlier versions of the user's files, kept below the state folder before a
// save replaces them: a folder per file holding its newest few versions, and
// the path of the file they belong to.
class BackupStore {
public:
    // Backups go below strRoot.
    explicit BackupStore(const QString& strRoot);

    // The store below the state folder.
    static BackupStore InStateFolder();

    // Keeps the file as it is on disk before it is replaced, dropping the
    // oldest versions beyond nKeep. True when there was nothing to keep (no
    // file yet, nKeep 0) or the copy is complete; else false with the reason.
    bool Keep(const QString& strFileName, int nKeep, QString* pError) const;
    // The versions kept of the file, newest first.
    QStringList BackupsOf(const QString& strFileName) const;
    // Where the versions of the file are kept (it may not exist yet).
    QString FolderOf(const QString& strFileName) const;
    const QString& Root() const { return strRoot_; }
    // The file a backup was kept of; empty when it is none of ours.
    static QString OriginalOf(const QString& strBackup);

private:
    QString strRoot_;
};
