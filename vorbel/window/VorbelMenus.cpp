// The map's context menus and Help ▸ Keyboard Shortcuts.
#include "model/Node.h"
#include "states/SceneState.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/ShortcutsDialog.h"
#include "window/Vorbel.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

using Quenmar::Savric::Node;

void Vorbel::setupContextMenu()
{
    widget_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget_, &QWidget::customContextMenuRequested, this, &Vorbel::showMapMenu);
    actionEditText_ = new QAction(tr("&Edit Text"), this);
    // Shown in the menu only: the view answers F2 itself (it also ends the
    // editing), and an action in no window's actions never takes the key.
    actionEditText_->setShortcut(Qt::Key_F2);
    actionEditText_->setShortcutContext(Qt::WidgetShortcut);
    connect(actionEditText_, &QAction::triggered, widget_, &GLWidget::editNode);
}

// A node's menu holds what acts on the selected nodes; a node outside the
// selection becomes the selection first. Empty space gets the view's commands.
void Vorbel::showMapMenu(const QPoint& pos)
{
    Model* pModel = model();
    if (!pModel)
        return;
    QMenu menu(this);
    if (Node* pNode = widget_->nodeAt(pos)) {
        const Model::NodeList& selected = pModel->SelectedNodes();
        const bool bEditing = GLWidget::sceneState() == EditingSceneState::Instance() && pNode == pModel->ActiveNode();
        if (!bEditing && std::find(selected.begin(), selected.end(), pNode) == selected.end()) {
            pModel->SetSelectedNodes({pNode});
            GLWidget::setSceneState(SelectionSceneState::Instance(), pModel);
        } else if (!bEditing) {
            GLWidget::setSceneState(SelectionSceneState::Instance(), pModel);
        }
        if (bEditing) {
            menu.addActions({actionCut, actionCopy, actionPaste});
        } else {
            menu.addActions({actionEditText_, actionNewNode, actionBeforeNewNode, actionInsertChildNode});
            menu.addSeparator();
            menu.addActions({actionCut, actionCopy, actionPaste, actionDeleteNode});
            menu.addSeparator();
            menu.addActions({actionTextBold, actionTextItalic, actionTextUnderline, actionTextColor, actionImage});
            menu.addSeparator();
            menu.addActions({actionFolding});
            menu.addSeparator();
            menu.addMenu(pLinkMenu_);
            menu.addMenu(pIconMenu_);
        }
    } else {
        menu.addActions(navigationActions_);
        menu.addSeparator();
        menu.addActions({actionBackgroundColor});
    }
    widget_->update();
    menu.exec(widget_->mapToGlobal(pos));
}

void Vorbel::showShortcuts()
{
    // Undo and Redo name the step they would take.
    ShortcutsDialog dialog(menuBar(), {{actionUndo, tr("&Undo")}, {actionRedo, tr("&Redo")}}, this);
    dialog.exec();
}
