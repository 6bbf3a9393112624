#pragma once

#include <QTextEdit>

// The note's text field. Undo and redo go to the map's history, where each
// note edit is a step; the bold, italic and underline keys format the note,
// not the node; pictures come only from regular files, so a note naming a
// device or a pipe cannot block the program.
class NoteEditor : public QTextEdit {
    Q_OBJECT

public:
    explicit NoteEditor(QWidget* pParent = nullptr);

    // Turns the style on or off for the selection or at the caret.
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    QVariant loadResource(int nType, const QUrl& name) override;
};
