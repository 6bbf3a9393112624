// Files and addresses dropped on the view: onto a node they become its link
// (one undoable step), elsewhere a map file opens.
#include "view/GLWidget.h"

#include "base/Assert.h"
#include "io/IMapFormat.h"
#include "io/MapFormats.h"
#include "model/Node.h"
#include "view/Model.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using Quenmar::Savric::Node;

namespace {

// A local file as its path, any other address as it is written.
QString LinkOf(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

QString MapFileOf(const QUrl& url)
{
    if (!url.isLocalFile() || !MapFormats::Standard().ForFile(url.toLocalFile(), IMapFormat::CanRead))
        return QString();
    return url.toLocalFile();
}

} // namespace

bool GLWidget::takeUrlDrag(QDropEvent* event, bool bDrop)
{
    const QMimeData* pData = event->mimeData();
    if (!pData || !pData->hasUrls() || pData->urls().isEmpty())
        return false;
    const QUrl url = pData->urls().constFirst();
    const QPoint pos = event->position().toPoint();
    Node* pNode = nodeAt(pos);
    const QString qstrMap = MapFileOf(url);
    if (!url.isValid() || (!pNode && qstrMap.isEmpty())) {
        // Left to the window, which refuses it.
        event->ignore();
        return true;
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
    if (!bDrop)
        return true;
    if (pNode) {
        pModel_->SetSelectedNodes({pNode});
        pModel_->SetLink(LinkOf(url));
        update();
    } else {
        emit mapFileDropped(qstrMap);
    }
    return true;
}
