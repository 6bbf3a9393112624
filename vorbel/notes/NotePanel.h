#pragma once

#include <QDockWidget>
#include <QString>

class Model;
class NoteEditor;

namespace Quenmar::Savric {
class Node;
}

// The dock beside the map that shows and edits the active node's note as
// rich text. It follows the active node; every change goes to the map at
// once, and the changes made while the field keeps the focus on one node
// undo as one step.
class NotePanel : public QDockWidget {
    Q_OBJECT

public:
    NotePanel(Model* pModel, QWidget* pParent);

    NoteEditor* editor() const { return pEditor_; }

private:
    QWidget* makeFormatBar();
    // Shows the node's note unless it is what the field shows already.
    void follow(const Quenmar::Savric::Node* pNode);
    void noteEdited();
    void endStep();
    void toggleList(bool bOrdered);
    // Asks for the address of the link for the selection.
    void editLink();

    Model* pModel_;
    NoteEditor* pEditor_ = nullptr;
    // The node whose note the field shows (compared, never followed: the map
    // may have been replaced) and the markup it was shown or last stored with.
    const Quenmar::Savric::Node* pShown_ = nullptr;
    QString qstrShown_;
    bool bLoading_ = false;
};
