/*
 * Answers the map view's tooltip events with the first line of the note under the pointer, through
 * an event filter the view owns as its child.
 */
#include "notes/NoteTip.h"

#include "formats/NoteMarkup.h"
#include "model/Node.h"
#include "view/GLWidget.h"

#include <QHelpEvent>
#include <QToolTip>

NoteTip::NoteTip(GLWidget* pView) : QObject(pView), pView_(pView)
{
    pView_->installEventFilter(this);
}

bool NoteTip::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pWatched != pView_ || pEvent->type() != QEvent::ToolTip)
        return QObject::eventFilter(pWatched, pEvent);
    auto* pHelp = static_cast<QHelpEvent*>(pEvent);
    const Quenmar::Savric::Node* pNode = pView_->nodeAt(pHelp->pos());
    const QString qstrLine = pNode && pNode->HasNote()
                                 ? QString::fromStdU16String(Quenmar::Savric::NoteFirstLine(pNode->Note()))
                                 : QString();
    // Over bare map or a node without a note, a tip still showing goes away.
    if (qstrLine.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(pHelp->globalPos(), qstrLine, pView_);
    // The view itself gets no tooltip events.
    return true;
}
