#pragma once

#include <QTextEdit>

// The note's text field. Undo and redo go to the map's history, where each
// note edit is a step; the bold, italic and underline keys format the note,
// not the node; pictures come only from regular files, so a note naming a
// device or a pipe cannot block the program. A link in the note opens only
// on Control+click, through the desktop, and only to a web or mail address
// or a file that exists.
class NoteEditor : public QTextEdit {
    Q_OBJECT

public:
    explicit NoteEditor(QWidget* pParent = nullptr);

    // Turns the style on or off for the selection or at the caret.
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    // Links the selection to the address (the selected text's link: empty
    // takes it away); without a selection, inserts the address linked.
    void setLink(const QString& qstrAddress);
    // The address of the link at the caret or in the selection; empty: none.
    QString currentLink() const;
    // Whether Control+click may open the address.
    static bool MayOpen(const QUrl& url);

protected:
    bool event(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    QVariant loadResource(int nType, const QUrl& name) override;
};
