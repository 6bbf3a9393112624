#include "states/SceneState.h"

#include "base/Assert.h"
#include "view/GLWidget.h"
#include "view/Model.h"

void SceneState::ChangeState(SceneState* pState, Model* pModel)
{
    if (!SAVRIC_CHECK(pModel))
        return;
    if (!SAVRIC_CHECK(pState))
        return;
    GLWidget::setSceneState(pState, pModel);
}

void SceneState::PaintMap(Model* pModel)
{
    if (!SAVRIC_CHECK(pModel))
        return;
    pModel->Paint();
}
