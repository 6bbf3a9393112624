#include "recovery/RecoveryStore.h"

#include "recovery/StateFolder.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString kLockName = QStringLiteral("lock");
const QString kMapSuffix = QStringLiteral(".vrb");
const QString kInfoSuffix = QStringLiteral(".json");

} // namespace

// A lock on a folder's lock file that the system holds for the program until
// it is unlocked or the program ends, killed or crashed ones included, and
// that a second lock conflicts with even in the same program. A lock held is
// never taken for stale, however long the program runs.
class FolderLock {
public:
    explicit FolderLock(const QString& strFolder)
        : nFile_(::open(QFile::encodeName(QDir(strFolder).filePath(kLockName)).constData(),
                        O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
    }
    ~FolderLock() { Unlock(); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool TryLock() { return nFile_ >= 0 && ::flock(nFile_, LOCK_EX | LOCK_NB) == 0; }
    void Unlock()
    {
        if (nFile_ >= 0)
            ::close(nFile_);
        nFile_ = -1;
    }

private:
    int nFile_;
};

namespace {

// The complete copies of a folder: a map with a description that reads.
std::vector<RecoveryCopy> CopiesIn(const QString& strFolder)
{
    std::vector<RecoveryCopy> vCopies;
    const QDir folder(strFolder);
    for (const QFileInfo& info : folder.entryInfoList({QLatin1Char('*') + kInfoSuffix}, QDir::Files)) {
        RecoveryCopy copy;
        copy.strInfoPath = info.filePath();
        copy.strMapPath = folder.filePath(info.completeBaseName() + kMapSuffix);
        QFile file(copy.strInfoPath);
        if (!QFileInfo(copy.strMapPath).isFile() || info.size() > RecoveryInfoFormat::MaxBytes ||
            !file.open(QIODevice::ReadOnly) || !RecoveryInfoFormat::Read(file.readAll(), &copy.info, nullptr))
            continue;
        vCopies.push_back(copy);
    }
    return vCopies;
}

} // namespace

RecoveryStore::RecoveryStore(const QString& strRoot) : strRoot_(strRoot)
{
    strFolder_ = QDir(strRoot_).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!QDir().mkpath(strFolder_))
        return;
    pLock_ = std::make_unique<FolderLock>(strFolder_);
    bValid_ = pLock_->TryLock();
}

RecoveryStore::~RecoveryStore()
{
    ReleaseLeftBehind();
    // Removed only when no copy is left in it: a copy is removed by its map's
    // owner, and one left stays for the next start. The lock file goes while
    // it is still locked, so no other program holds a lock on it.
    if (QDir(strFolder_).entryList(QDir::Files) == QStringList{kLockName})
        QFile::remove(QDir(strFolder_).filePath(kLockName));
    if (pLock_)
        pLock_->Unlock();
    QDir().rmdir(strFolder_);
}

RecoveryStore& RecoveryStore::Instance()
{
    static RecoveryStore store(QDir(StateFolder()).filePath(QStringLiteral("recovery")));
    return store;
}

RecoveryCopy RecoveryStore::NewSlot()
{
    const QString strBase = QDir(strFolder_).filePath(QString::number(++nNextSlot_));
    return RecoveryCopy{strBase + kMapSuffix, strBase + kInfoSuffix, RecoveryInfo()};
}

std::vector<RecoveryCopy> RecoveryStore::FindLeftBehind()
{
    std::vector<RecoveryCopy> vCopies;
    const QDir root(strRoot_);
    for (const QString& strName : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString strFolder = root.filePath(strName);
        if (strFolder == strFolder_ || std::any_of(vLeftBehind_.begin(), vLeftBehind_.end(),
                                                   [&](const Locked& locked) { return locked.strFolder == strFolder; }))
            continue;
        auto pLock = std::make_unique<FolderLock>(strFolder);
        // Held by a running program, this one included.
        if (!pLock->TryLock())
            continue;
        const std::vector<RecoveryCopy> vFound = CopiesIn(strFolder);
        vCopies.insert(vCopies.end(), vFound.begin(), vFound.end());
        vLeftBehind_.push_back(Locked{strFolder, std::move(pLock)});
    }
    std::sort(vCopies.begin(), vCopies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.info.taken > b.info.taken; });
    return vCopies;
}

bool RecoveryStore::Move(const RecoveryCopy& from, const RecoveryCopy& to)
{
    Remove(to);
    return QFile::rename(from.strMapPath, to.strMapPath) && QFile::rename(from.strInfoPath, to.strInfoPath);
}

void RecoveryStore::Remove(const RecoveryCopy& copy)
{
    // The description first: a map without one is no copy.
    QFile::remove(copy.strInfoPath);
    QFile::remove(copy.strMapPath);
}

void RecoveryStore::ReleaseLeftBehind()
{
    for (Locked& locked : vLeftBehind_) {
        const QDir folder(locked.strFolder);
        // Broken copies and stray temporary files are of no use to anyone.
        const bool bEmpty = CopiesIn(locked.strFolder).empty();
        if (bEmpty)
            for (const QString& strName : folder.entryList(QDir::Files | QDir::Hidden))
                QFile::remove(folder.filePath(strName));
        locked.pLock->Unlock();
        if (bEmpty)
            QDir().rmdir(locked.strFolder);
    }
    vLeftBehind_.clear();
}
