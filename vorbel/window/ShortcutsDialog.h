#pragma once

#include <QDialog>
#include <QHash>

class QAction;
class QMenuBar;
class QTreeWidget;

// Help ▸ Keyboard Shortcuts: every shortcut of the menus' commands, read from
// the actions as the window binds them, and the keys the map itself answers.
// A command whose menu text names what it would do now ("Undo New Node") is
// listed by the plain name given for it.
class ShortcutsDialog : public QDialog {
    Q_OBJECT

public:
    using Names = QHash<const QAction*, QString>;

    ShortcutsDialog(const QMenuBar* pMenuBar, const Names& plainNames, QWidget* pParent);
    QTreeWidget* list() const { return pList_; }

private:
    void addMenus(const QMenuBar* pMenuBar, const Names& plainNames);
    void addMapKeys();

    QTreeWidget* pList_ = nullptr;
};
