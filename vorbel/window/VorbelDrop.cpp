// Map files dropped onto the main window open as File > Open opens them;
// nodes dragged inside the view are the view's own.
#include "io/IMapFormat.h"
#include "io/MapFormats.h"
#include "window/FileProgress.h"
#include "window/Vorbel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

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
    // Asking to save the open map must wait until the drag has ended.
    QTimer::singleShot(0, this, [this, strFile] {
        if (maybeSave())
            load(strFile);
    });
}
