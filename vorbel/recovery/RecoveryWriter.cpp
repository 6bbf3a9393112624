#include "recovery/RecoveryWriter.h"

#include "files/XmlWriteVisitor.h"
#include "view/Model.h"

#include <QDateTime>
#include <QSaveFile>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Writes the file through a temporary one; empty when it worked. write
// answers whether all it wrote reached the file.
QString WriteWhole(const QString& strPath, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short write (full disk) is found here; commit() would not notice it.
    if (!write(file) || !file.flush()) {
        const QString strError = file.errorString();
        file.cancelWriting();
        return strError;
    }
    return file.commit() ? QString() : file.errorString();
}

} // namespace

RecoveryWriter::RecoveryWriter(Model* pModel, RecoveryStore* pStore) : pModel_(pModel), pStore_(pStore)
{
    disk_.setMaxThreadCount(1);
    for (QTimer* pTimer : {&idle_, &latest_}) {
        pTimer->setSingleShot(true);
        connect(pTimer, &QTimer::timeout, this, &RecoveryWriter::writeCopy);
    }
    idle_.setInterval(IdleDelayMs);
    latest_.setInterval(LatestDelayMs);
}

RecoveryWriter::~RecoveryWriter()
{
    removeCopy();
    disk_.waitForDone();
}

void RecoveryWriter::setFileName(const QString& strFileName)
{
    strFileName_ = strFileName;
}

bool RecoveryWriter::adopt(const RecoveryCopy& copy)
{
    if (!pStore_->IsValid())
        return false;
    disk_.waitForDone();
    if (slot_.strMapPath.isEmpty())
        slot_ = pStore_->NewSlot();
    bHasCopy_ = RecoveryStore::Move(copy, slot_);
    return bHasCopy_;
}

void RecoveryWriter::mapChanged()
{
    if (pModel_->IsModified()) {
        idle_.start();
        if (!latest_.isActive()) {
            latest_.start();
            prepareSnapshot();
        }
        return;
    }
    idle_.stop();
    latest_.stop();
    removeCopy();
}

// The first copy would ask the system for all the snapshot's memory while
// the window waits; the disk thread makes that room while the first delay
// runs, and the snapshot is taken into it.
void RecoveryWriter::prepareSnapshot()
{
    {
        const QMutexLocker lock(&spareMutex_);
        if (pSpare_)
            return;
    }
    const std::size_t nNodes = MapSnapshot::NodesAbout(*pModel_->GetDocument());
    bRoomKept_ = true;
    disk_.start([this, nNodes] {
        auto pRoom = std::make_shared<MapSnapshot>();
        pRoom->MakeRoom(nNodes);
        const QMutexLocker lock(&spareMutex_);
        if (!pSpare_)
            pSpare_ = std::move(pRoom);
    });
}

void RecoveryWriter::writeCopy()
{
    idle_.stop();
    latest_.stop();
    if (!pStore_->IsValid() || !pModel_->IsModified())
        return;
    if (slot_.strMapPath.isEmpty())
        slot_ = pStore_->NewSlot();
    // All the window waits for: the map as it is now, copied out of the
    // document into the room the last copy's snapshot took. The file is made
    // from it on the disk thread.
    std::shared_ptr<MapSnapshot> pSnapshot;
    {
        const QMutexLocker lock(&spareMutex_);
        pSnapshot = std::move(pSpare_);
    }
    if (!pSnapshot)
        pSnapshot = std::make_shared<MapSnapshot>();
    pSnapshot->Retake(*pModel_->GetDocument());
    bRoomKept_ = true;
    const QByteArray info = RecoveryInfoFormat::Write(RecoveryInfo{strFileName_, QDateTime::currentDateTimeUtc()});
    bHasCopy_ = true;
    const RecoveryCopy slot = slot_;
    // The destructor waits for the disk, so the writer outlives the job;
    // a queued call to a writer deleted since is dropped.
    disk_.start([this, slot, pSnapshot = std::move(pSnapshot), info]() mutable {
        pSnapshot->Join();
        // Written to the file as it is made: a large map's copy is never
        // held whole beside the map.
        QString strError = WriteWhole(slot.strMapPath, [&pSnapshot](QIODevice& out) {
            XmlWriteVisitor writer;
            return writer.Write(out, *pSnapshot);
        });
        // Lets go of the pictures shared with the map: one the map no longer
        // shows is freed now, not at the next copy.
        pSnapshot->pictures.clear();
        {
            const QMutexLocker lock(&spareMutex_);
            pSpare_ = std::move(pSnapshot);
        }
        // The description last: a map without one is no copy yet.
        if (strError.isEmpty())
            strError = WriteWhole(slot.strInfoPath, [&info](QIODevice& out) { return out.write(info) == info.size(); });
        if (!strError.isEmpty())
            QMetaObject::invokeMethod(
                this, [this, strError] { emit failed(strError); }, Qt::QueuedConnection);
    });
}

void RecoveryWriter::removeCopy()
{
    // After the jobs queued before, which may still hand a snapshot back.
    if (std::exchange(bRoomKept_, false))
        disk_.start([this] {
            const QMutexLocker lock(&spareMutex_);
            pSpare_.reset();
        });
    if (!bHasCopy_)
        return;
    bHasCopy_ = false;
    const RecoveryCopy slot = slot_;
    disk_.start([slot] { RecoveryStore::Remove(slot); });
}
