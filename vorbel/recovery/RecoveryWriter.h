#pragma once

#include "recovery/RecoveryStore.h"

#include <QMutex>

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <memory>

class Model;
struct MapSnapshot;

// Keeps a recovery copy of one window's map while it has unsaved changes:
// written a few seconds after the last change, and while changes go on
// without a pause, every few seconds all the same, so a crash or a kill
// costs at most the last few seconds of work. The GUI thread only takes a
// snapshot of the map, which is quick; the file is made from it and written
// on a thread of the writer's own, so neither a large map nor a slow disk
// stalls the window. A map without
// unsaved changes (saved, opened, new, undone back to the saved state) has
// no copy.
class RecoveryWriter : public QObject {
    Q_OBJECT

public:
    static constexpr int IdleDelayMs = 2000;
    static constexpr int LatestDelayMs = 5000;

    RecoveryWriter(Model* pModel, RecoveryStore* pStore);
    // Waits for the disk and removes the copy: the window is closed as the
    // user chose, after saving or discarding.
    ~RecoveryWriter() override;

    // The file the map belongs to, kept in the copy (empty: never saved).
    void setFileName(const QString& strFileName);
    // Takes a copy a previous program left as this map's own, so that the
    // restored map is protected from the first moment.
    bool adopt(const RecoveryCopy& copy);

public slots:
    // Looks at the map after any change of it or of its saved state.
    void mapChanged();

signals:
    // A copy could not be written (the reason in words); the next change tries again.
    void failed(const QString& strReason);

private:
    void prepareSnapshot();
    void writeCopy();
    void removeCopy();

    Model* pModel_;
    RecoveryStore* pStore_;
    RecoveryCopy slot_;
    bool bHasCopy_ = false;
    QString strFileName_;
    QTimer idle_;
    QTimer latest_;
    // The snapshot of the last copy once its file is made, kept for its room
    // while the map has a copy: taking the next one into it spares the GUI
    // thread asking the system for fresh memory.
    QMutex spareMutex_;
    std::shared_ptr<MapSnapshot> pSpare_;
    bool bRoomKept_ = false; // a job was given a snapshot to hand back

    // One thread: copies and removals reach the disk in the order made.
    QThreadPool disk_;
};
