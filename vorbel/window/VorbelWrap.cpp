// View ▸ Wrap Width: how wide a node's text may grow before it wraps.
#include "window/Vorbel.h"

#include "view/GLWidget.h"
#include "view/Model.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>

// Adds the menu command that asks for the wrap width, hands the answer to the model and repaints
// the map view.
void Vorbel::setupWrapAction(QMenu* pMenu)
{
    pMenu->addSeparator();
    QAction* pAction = pMenu->addAction(tr("&Wrap Width..."));
    pAction->setObjectName(QStringLiteral("wrapWidth"));
    connect(pAction, &QAction::triggered, this, &Vorbel::chooseWrapWidth);
}

void Vorbel::chooseWrapWidth()
{
    Model* pModel = model();
    if (!pModel)
        return;
    bool bOk = false;
    const int nWidth = QInputDialog::getInt(this, tr("Wrap Width"),
                                            tr("Wrap node texts wider than (map units at actual size, 0 for never):"),
                                            pModel->WrapWidth(), 0, 10000, 50, &bOk);
    // After Cancel the returned number is no answer, so bOk decides. An unchanged width also ends
    // here, which spares the model a needless change.
    if (!bOk || nWidth == pModel->WrapWidth())
        return;
    pModel->SetWrapWidth(nWidth);
    if (widget_)
        widget_->update();
}
