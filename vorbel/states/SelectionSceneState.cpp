#include "base/Assert.h"
#include "model/Node.h"
#include "states/SceneState.h"
#include "view/Model.h"

#include <QKeyEvent>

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
    pGlyph->Arrange(nullptr, true, true);
    return true;
}

void SelectionSceneState::Paint(Model* pModel)
{
    PaintMap(pModel);
}

// Keys act on nodes; keys without a node meaning start editing the node.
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
    case Qt::Key_Right:
        pModel->SelectNextSibling();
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
        pModel->SelectPreviousSibling();
        break;
    case Qt::Key_Up:
        pModel->SelectParent();
        break;
    case Qt::Key_Down:
        pModel->SelectFirstChild();
        break;
    case Qt::Key_Shift:
    case Qt::Key_Control:
        break;
    default:
        InputText(pKeyEvent->text(), pModel, false);
        break;
    }
    return false;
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
