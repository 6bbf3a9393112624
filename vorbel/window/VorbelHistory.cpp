// The Edit menu's undo and redo entries name the step they would take.
#include "base/Assert.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QAction>

void Vorbel::updateUndoTexts()
{
    Model* pModel = model();
    if (!pModel || !SAVRIC_CHECK(actionUndo) || !SAVRIC_CHECK(actionRedo))
        return;
    const QString strUndo = pModel->UndoText();
    const QString strRedo = pModel->RedoText();
    actionUndo->setText(strUndo.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(strUndo));
    actionRedo->setText(strRedo.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(strRedo));
}
