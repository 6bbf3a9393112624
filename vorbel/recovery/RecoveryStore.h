#pragma once

#include "files/RecoveryInfo.h"

#include <QString>
#include <memory>
#include <vector>

class FolderLock;

// A recovery copy on disk: the map as a .vrb file and its description.
struct RecoveryCopy {
    QString strMapPath;
    QString strInfoPath;
    RecoveryInfo info;
};

// The recovery copies of one running program, in a folder of its own under
// the recovery folder. The folder is locked while the program runs, so no
// other instance takes its copies; the system drops the lock when the
// program ends in any way, so a folder nobody holds belonged to a program
// that ended without removing its copies, and those are offered.
class RecoveryStore {
public:
    // Copies go to a new folder below strRoot.
    explicit RecoveryStore(const QString& strRoot);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    // The store of this program, below the state folder.
    static RecoveryStore& Instance();

    // False when the folder could not be made or locked; then no copies are kept.
    bool IsValid() const { return bValid_; }
    const QString& Folder() const { return strFolder_; }
    // The paths of a new place for one map's copy, unique in this program.
    RecoveryCopy NewSlot();

    // The copies that programs no longer running left behind, newest first.
    // Their folders stay locked by this store, so no other instance offers
    // them at the same time, until ReleaseLeftBehind().
    std::vector<RecoveryCopy> FindLeftBehind();
    // Moves a left-behind copy to the slot; true when it is there.
    static bool Move(const RecoveryCopy& from, const RecoveryCopy& to);
    static void Remove(const RecoveryCopy& copy);
    // Unlocks the folders FindLeftBehind() locked; empty ones are removed.
    void ReleaseLeftBehind();

private:
    QString strRoot_;
    QString strFolder_;
    std::unique_ptr<FolderLock> pLock_;
    bool bValid_ = false;
    int nNextSlot_ = 0;
    struct Locked {
        QString strFolder;
        std::unique_ptr<FolderLock> pLock;
    };
    std::vector<Locked> vLeftBehind_;
};
