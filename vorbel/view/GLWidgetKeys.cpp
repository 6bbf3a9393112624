// Which keys the view keeps for itself (the scene state's keys before the
// window's shortcuts, and Tab for the map rather than for moving the focus),
// and the clicks that add to the selection or follow links.
#include "view/GLWidget.h"

#include "base/Assert.h"
#include "drivers/OpenGLPainter.h"
#include "states/SceneState.h"
#include "view/Model.h"

#include <QKeyEvent>

using Quenmar::Savric::Node;

bool GLWidget::takeKeyEvent(QEvent* event)
{
    if (!event)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        if (pSceneState_ && pSceneState_->TakesKey(static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        // Tab reaches the state and stops here: passed on, the window would
        // move the focus into the tool bars.
        auto* pKeyEvent = static_cast<QKeyEvent*>(event);
        if (pKeyEvent->key() == Qt::Key_Tab || pKeyEvent->key() == Qt::Key_Backtab) {
            if (SAVRIC_CHECK(pSceneState_) && SAVRIC_CHECK(pModel_))
                pSceneState_->KeyPress(pKeyEvent, pModel_.get());
            update();
            event->accept();
            return true;
        }
    }
    return false;
}

void GLWidget::selectWithModifiers(const QPoint& pos, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) || !pModel_ || !pOpenGLPainter_)
        return;
    Quenmar::Savric::ISelectable* pHit = pModel_->GlyphAt(pos.x(), pos.y(), pOpenGLPainter_.get());
    if (!pHit)
        return;
    // Selecting the hit names its node, but replaces the selection: put it back.
    const Model::NodeList vBefore = pModel_->SelectedNodes();
    pHit->Select();
    Node* pNode = pModel_->ActiveNode();
    pModel_->SetSelectedNodes(vBefore);
    if (!pNode)
        return;
    // Control-click follows a link; on a node without one it picks nodes.
    if (modifiers == Qt::ControlModifier && !pNode->Link().empty()) {
        bMousePressed_ = false;
        emit linkClicked(pNode);
        return;
    }
    if (modifiers & Qt::ControlModifier)
        pModel_->ToggleSelected(pNode);
    else
        pModel_->ExtendSelection(pNode);
    update();
}
