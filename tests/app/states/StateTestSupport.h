#pragma once

#include "ViewProbe.h"
#include "model/Document.h"
#include "model/Node.h"
#include "states/SceneState.h"
#include "style/Preferences.h"
#include "support/AppTestSupport.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/DefaultTemplate.h"

#include <QKeyEvent>
#include <QString>

namespace Quenmar::Savric::Support {

// A real model on a fresh map ("Root Node", active) without a view: the scene
// states switch through the view's static state and act on the model.
class SceneStateTest : public AppTest {
protected:
    void SetUp() override
    {
        model_.NewMap();
        GLWidget::setSceneState(EditingSceneState::Instance(), &model_);
    }

    static SceneState* Current() { return GLWidget::sceneState(); }
    void Enter(SceneState* pState) { GLWidget::setSceneState(pState, &model_); }

    // Hands one key press to the current state, as the view does.
    bool Press(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, nKey, modifiers, text);
        return Current()->KeyPress(&event, &model_);
    }
    // Types printable ASCII: Qt's key code of a letter is its upper-case code.
    void Type(const QString& text)
    {
        for (const QChar c : text)
            Press(c.toUpper().unicode(), Qt::NoModifier, QString(c));
    }

    static QString Text(const Node* pNode) { return NodeText(pNode); }
    Node* Root() { return model_.Root(); }
    Node* Active() { return model_.ActiveNode(); }
    // Builds root -> A, B with the model's commands and selects the root.
    void MakeTwoChildren()
    {
        Enter(SelectionSceneState::Instance());
        for (const char* pszName : {"A", "B"}) {
            model_.SetActiveNode(Root());
            model_.CreateChildNode();
            Enter(EditingSceneState::Instance());
            Type(QString::fromLatin1(pszName));
        }
        model_.SetActiveNode(Root());
        Enter(SelectionSceneState::Instance());
    }

    VorbelPreferences preferences_;
    DefaultTemplate template_{&preferences_};
    Model model_{&preferences_, &template_};
};

} // namespace Quenmar::Savric::Support
