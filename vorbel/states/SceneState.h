#pragma once

#include <QString>

class Model;
class QKeyEvent;

namespace Quenmar::Savric {
class Node;
}

// Interprets keys, typed text and drawing for the view. Three program-wide
// states exist: navigation, selection and editing.
class SceneState {
public:
    virtual ~SceneState() = default;
    // Prepares the node (the model's active node, may be null) when the state becomes current.
    virtual bool Enter(Quenmar::Savric::Node* pGlyph) = 0;
    virtual void Paint(Model* pModel) = 0;
    virtual bool KeyPress(QKeyEvent* pKeyEvent, Model* pModel) = 0;
    virtual bool InputText(const QString& text, Model* pModel, bool bPreedit) = 0;
    // Whether the state keeps this key from the window's shortcuts: a key the
    // state gives a meaning of its own must not reach a menu action first.
    virtual bool TakesKey(const QKeyEvent* pKeyEvent) const;

protected:
    // Switches the view to another state.
    static void ChangeState(SceneState* pState, Model* pModel);
    // The drawing all three states share.
    static void PaintMap(Model* pModel);
    // Whether the key types something: printable text, no Control or Alt.
    static bool TypesText(const QKeyEvent* pKeyEvent);
};

// Nothing is being worked on.
class NavigationSceneState : public SceneState {
public:
    static NavigationSceneState* Instance();
    bool Enter(Quenmar::Savric::Node* pGlyph) override;
    void Paint(Model* pModel) override;
    bool KeyPress(QKeyEvent* pKeyEvent, Model* pModel) override;
    bool InputText(const QString& text, Model* pModel, bool bPreedit) override;
};

// The active node is selected; keys act on nodes.
class SelectionSceneState : public SceneState {
public:
    static SelectionSceneState* Instance();
    bool Enter(Quenmar::Savric::Node* pGlyph) override;
    void Paint(Model* pModel) override;
    bool KeyPress(QKeyEvent* pKeyEvent, Model* pModel) override;
    bool InputText(const QString& text, Model* pModel, bool bPreedit) override;

private:
    static void ArrowKey(QKeyEvent* pKeyEvent, Model* pModel);
};

// Keys edit the active node's text.
class EditingSceneState : public SceneState {
public:
    static EditingSceneState* Instance();
    bool Enter(Quenmar::Savric::Node* pGlyph) override;
    void Paint(Model* pModel) override;
    bool KeyPress(QKeyEvent* pKeyEvent, Model* pModel) override;
    bool InputText(const QString& text, Model* pModel, bool bPreedit) override;
    // Typed text and the keys that edit it (Shift+Space types a space, it
    // does not fold the node).
    bool TakesKey(const QKeyEvent* pKeyEvent) const override;
};
