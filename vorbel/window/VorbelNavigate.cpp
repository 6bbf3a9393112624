// The View menu's ways around the map: zoom steps, fitting the map or the
// selection, the actual size and centring on the active node.
#include "view/GLWidget.h"
#include "window/Vorbel.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

namespace {

QAction* AddViewAction(QMenu* pMenu, const QString& strIcon, const QString& strText,
                       const QList<QKeySequence>& shortcuts)
{
    QAction* pAction = pMenu->addAction(strText);
    if (!strIcon.isEmpty())
        pAction->setIcon(QIcon(QStringLiteral(":/images/win/") + strIcon));
    pAction->setShortcuts(shortcuts);
    return pAction;
}

} // namespace

void Vorbel::setupNavigationActions(QMenu* pMenu)
{
    const struct {
        const char* pszIcon;
        QString strText;
        QList<QKeySequence> shortcuts;
        void (GLWidget::*pSlot)();
    } actions[] = {
        // Control with = zooms in on keyboards where + needs Shift.
        {"zoomin.png",
         tr("Zoom &In"),
         {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
         &GLWidget::zoomIn},
        {"zoomout.png", tr("Zoom &Out"), {QKeySequence::ZoomOut}, &GLWidget::zoomOut},
        {nullptr, tr("Zoom to &Fit"), {QKeySequence(Qt::CTRL | Qt::Key_0)}, &GLWidget::fitMap},
        {nullptr, tr("Zoom to &Selection"), {QKeySequence(Qt::CTRL | Qt::Key_9)}, &GLWidget::fitSelection},
        {nullptr, tr("&Actual Size"), {QKeySequence(Qt::CTRL | Qt::Key_1)}, &GLWidget::actualSize},
        {nullptr, tr("&Centre on Node"), {QKeySequence(Qt::CTRL | Qt::Key_Period)}, &GLWidget::centreOnActive},
    };
    for (const auto& a : actions) {
        QAction* pAction =
            AddViewAction(pMenu, a.pszIcon ? QLatin1String(a.pszIcon) : QString(), a.strText, a.shortcuts);
        connect(pAction, &QAction::triggered, widget_, a.pSlot);
        navigationActions_ << pAction;
    }
}
