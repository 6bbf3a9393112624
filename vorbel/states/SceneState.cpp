/*
 * Gives the concrete states their common helpers for switching state, drawing the map and telling
 * typed text from other keys.
 */
#include "states/SceneState.h"

#include "base/Assert.h"
#include "view/GLWidget.h"
#include "view/Model.h"

#include <QKeyEvent>

#include <algorithm>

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

bool SceneState::TakesKey(const QKeyEvent*) const
{
    return false;
}

bool SceneState::TypesText(const QKeyEvent* pKeyEvent)
{
    if (!pKeyEvent || (pKeyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QString text = pKeyEvent->text();
    // One printable unit is enough: "a" (97) passes, while a lone carriage return (13), delete
    // (127) or empty text does not.
    return std::any_of(text.begin(), text.end(),
                       [](QChar unit) { return unit.unicode() > 31 && unit.unicode() != 127; });
}
