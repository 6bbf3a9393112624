/*
 * Handles the view while no node is being worked on, passing drawing to the shared map painting
 * and ignoring typed text.
 */
#include "base/Assert.h"
#include "states/SceneState.h"
#include "view/Model.h"

#include <QKeyEvent>

NavigationSceneState* NavigationSceneState::Instance()
{
    static NavigationSceneState instance;
    return &instance;
}

bool NavigationSceneState::Enter(Quenmar::Savric::Node*)
{
    return true;
}

void NavigationSceneState::Paint(Model* pModel)
{
    PaintMap(pModel);
}

// Only Escape acts: it brings the root back into the selection.
bool NavigationSceneState::KeyPress(QKeyEvent* pKeyEvent, Model* pModel)
{
    if (!SAVRIC_CHECK(pKeyEvent))
        return false;
    if (!SAVRIC_CHECK(pModel))
        return false;
    if (pKeyEvent->key() == Qt::Key_Escape) {
        // The root must become active first, because the state change hands the model's active
        // node to Enter, and the selection state rejects null.
        pModel->SetActiveNode(pModel->Root());
        ChangeState(SelectionSceneState::Instance(), pModel);
    }
    return true;
}

bool NavigationSceneState::InputText(const QString&, Model* pModel, bool)
{
    return SAVRIC_CHECK(pModel);
}
