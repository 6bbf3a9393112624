// Map files dropped onto the main window open as File > Open opens them;
// nodes dragged inside the view are the view's own.
#include "io/IMapFormat.h"
#include "io/MapFormats.h"
#include "window/FileProgress.h"
#include "window/Vorbel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

namespace {

// How long the status bar says why a dropped map did not open.
constexpr int kDropRefusalMs = 8000;

// The first dropped local file some format reads; empty when there is none.
QString DroppedMapFile(const QMimeData* pData)
{
    if (!pData || !pData->hasUrls())
        return QString();
    for (const QUrl& url : pData->urls())
        if (url.isLocalFile() && MapFormats::Standard().ForFile(url.toLocalFile(), IMapFormat::CanRead))
            return url.toLocalFile();
    return QString();
}

} // namespace

void Vorbel::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedMapFile(event->mimeData()).isEmpty())
        return event->ignore();
    event->acceptProposedAction();
}

void Vorbel::dropEvent(QDropEvent* event)
{
    const QString strFile = DroppedMapFile(event->mimeData());
    // A map being read or written is on the stack below this event.
    if (strFile.isEmpty() || pFileProgress_->IsBusy())
        return event->ignore();
    event->acceptProposedAction();
    openDroppedMap(strFile);
}

void Vorbel::openDroppedMap(const QString& strFile)
{
    // Asking to save the open map must wait until the drag has ended. The
    // wait may end while a map is read or written (its progress lets events
    // run), and that work is on the stack below.
    QTimer::singleShot(0, this, [this, strFile] {
        if (pFileProgress_->IsBusy()) {
            statusBar()->showMessage(tr("Wait until the map has been read or written, then drop the file again."),
                                     kDropRefusalMs);
            return;
        }
        if (maybeSave())
            load(strFile);
    });
}
