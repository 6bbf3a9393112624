#include "base/Assert.h"
#include "model/Document.h"
#include "model/Node.h"
#include "states/SceneState.h"
#include "view/Model.h"

#include <QKeyEvent>

using Quenmar::Savric::ScreenDirection;

namespace {

ScreenDirection DirectionOf(int nKey)
{
    switch (nKey) {
    case Qt::Key_Left:
        return ScreenDirection::Left;
    case Qt::Key_Right:
        return ScreenDirection::Right;
    case Qt::Key_Up:
        return ScreenDirection::Up;
    default:
        return ScreenDirection::Down;
    }
}

} // namespace

SelectionSceneState* SelectionSceneState::Instance()
{
    static SelectionSceneState instance;
    return &instance;
}

bool SelectionSceneState::Enter(Quenmar::Savric::Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    pGlyph->SetSelected(true);
    // Arranges only what changed, whatever the node's depth.
    if (Quenmar::Savric::Document* pDocument = pGlyph->GetDocument())
        pDocument->UpdateLayout();
    return true;
}

void SelectionSceneState::Paint(Model* pModel)
{
    PaintMap(pModel);
}

// Keys act on nodes; a key that types text starts editing the node, every
// other key (function keys, paging, Alt alone) leaves the node as it is.
bool SelectionSceneState::KeyPress(QKeyEvent* pKeyEvent, Model* pModel)
{
    if (!SAVRIC_CHECK(pKeyEvent))
        return false;
    if (!SAVRIC_CHECK(pModel))
        return false;
    switch (pKeyEvent->key()) {
    case Qt::Key_Escape:
        ChangeState(NavigationSceneState::Instance(), pModel);
        break;
    case Qt::Key_Tab:
        pModel->SelectNextSibling();
        break;
    case Qt::Key_Right:
        ArrowKey(pKeyEvent, pModel);
        break;
    case Qt::Key_Backtab:
        pModel->SelectPreviousSibling();
        break;
    case Qt::Key_F2:
        ChangeState(EditingSceneState::Instance(), pModel);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pModel->CreateNode();
        break;
    case Qt::Key_Insert:
        pModel->CreateChildNode();
        break;
    case Qt::Key_Delete:
        pModel->DeleteNode();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Down:
        ArrowKey(pKeyEvent, pModel);
        break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        break;
    default:
        if (TypesText(pKeyEvent))
            InputText(pKeyEvent->text(), pModel, false);
        break;
    }
    return false;
}

// With Alt the arrow moves the node; alone it selects the node that way on
// screen, or by sibling order when the user prefers the classic keys.
void SelectionSceneState::ArrowKey(QKeyEvent* pKeyEvent, Model* pModel)
{
    const ScreenDirection direction = DirectionOf(pKeyEvent->key());
    if (pKeyEvent->modifiers() & Qt::AltModifier) {
        pModel->MoveOnScreen(direction);
        return;
    }
    if (pModel->ArrowKeysOnScreen()) {
        pModel->SelectOnScreen(direction);
        return;
    }
    switch (direction) {
    case ScreenDirection::Left:
        pModel->SelectPreviousSibling();
        break;
    case ScreenDirection::Right:
        pModel->SelectNextSibling();
        break;
    case ScreenDirection::Up:
        pModel->SelectParent();
        break;
    case ScreenDirection::Down:
        pModel->SelectFirstChild();
        break;
    }
}

// Typing on a selected node edits it; entering the editing state selects the
// whole text, so the first character replaces it.
bool SelectionSceneState::InputText(const QString& text, Model* pModel, bool bPreedit)
{
    if (!SAVRIC_CHECK(pModel))
        return false;
    ChangeState(EditingSceneState::Instance(), pModel);
    return EditingSceneState::Instance()->InputText(text, pModel, bPreedit);
}
