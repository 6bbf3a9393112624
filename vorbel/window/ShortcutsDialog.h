#pragma once

#include <QDialog>

class QMenuBar;
class QTreeWidget;

// Help ▸ Keyboard Shortcuts: every shortcut of the menus' commands, read from
// the actions as the window binds them, and the keys the map itself answers.
class ShortcutsDialog : public QDialog {
    Q_OBJECT

public:
    ShortcutsDialog(const QMenuBar* pMenuBar, QWidget* pParent);
    QTreeWidget* list() const { return pList_; }

private:
    void addMenus(const QMenuBar* pMenuBar);
    void addMapKeys();

    QTreeWidget* pList_ = nullptr;
};
