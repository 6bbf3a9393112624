/*
 * Fills a two-column list with commands and their keys, one group for each menu and a last one for
 * the map. The constructor has addMenus walk the menu bar, where AddActions descends into submenus
 * and passes names and key lists through Plain and Shortcuts; addMapKeys then adds its fixed
 * table. The actions are read once, while the dialog is built, so shortcuts changed later do not
 * show in an open dialog.
 */
#include "window/ShortcutsDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A menu text as shown: without the mnemonic marks.
QString Plain(QString strText)
{
    // A doubled mark stands for a real ampersand, so it is parked as \x01 while the single ones
    // are removed: "Save && &Close" becomes "Save & Close".
    strText.replace(QLatin1String("&&"), QLatin1String("\x01"));
    strText.remove(QLatin1Char('&'));
    strText.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return strText;
}

// Joins an action's key sequences, as in "Ctrl+Y, Ctrl+Shift+Z". Empty sequences are left out, so
// an empty result means the action has no shortcut, which AddActions relies on.
QString Shortcuts(const QList<QKeySequence>& shortcuts)
{
    QStringList texts;
    for (const QKeySequence& shortcut : shortcuts)
        if (!shortcut.isEmpty())
            texts << shortcut.toString(QKeySequence::NativeText);
    return texts.join(QLatin1String(", "));
}

// The actions of the menu and its submenus that have a shortcut, as rows
// under the group; the submenus' names lead their entries.
void AddActions(QTreeWidgetItem* pGroup, const QMenu* pMenu, const QString& strPrefix,
                const ShortcutsDialog::Names& plainNames)
{
    for (const QAction* pAction : pMenu->actions()) {
        if (pAction->menu()) {
            // The prefix grows with the depth: a command two submenus down is listed as "Outer ▸
            // Inner ▸ Command". The entry that opens a submenu gets no row itself.
            AddActions(pGroup, pAction->menu(), strPrefix + Plain(pAction->text()) + QStringLiteral(" ▸ "), plainNames);
            continue;
        }
        const QString strKeys = Shortcuts(pAction->shortcuts());
        if (!pAction->isSeparator() && !strKeys.isEmpty())
            new QTreeWidgetItem(pGroup, {strPrefix + Plain(plainNames.value(pAction, pAction->text())), strKeys});
    }
}

} // namespace

ShortcutsDialog::ShortcutsDialog(const QMenuBar* pMenuBar, const Names& plainNames, QWidget* pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Keyboard Shortcuts"));
    pList_ = new QTreeWidget(this);
    pList_->setColumnCount(2);
    pList_->setHeaderLabels({tr("Command"), tr("Keys")});
    pList_->setRootIsDecorated(false);
    pList_->setAlternatingRowColors(true);
    addMenus(pMenuBar, plainNames);
    addMapKeys();
    // Comes after both groups of rows are added, as it expands just the items that exist by then;
    // with the root decoration off, the groups have no arrows to open them by.
    pList_->expandAll();
    pList_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pList_);
    pLayout->addWidget(pButtons);
    resize(560, 640);
}

void ShortcutsDialog::addMenus(const QMenuBar* pMenuBar, const Names& plainNames)
{
    for (const QAction* pMenuAction : pMenuBar->actions()) {
        if (!pMenuAction->menu())
            continue;
        auto* pGroup = new QTreeWidgetItem(pList_, {Plain(pMenuAction->text())});
        // Has an effect only on an item that already belongs to a tree, which the constructor
        // above sees to.
        pGroup->setFirstColumnSpanned(true);
        AddActions(pGroup, pMenuAction->menu(), QString(), plainNames);
        // Whether a menu has any shortcut is known only after the walk, so an empty group is taken
        // out again; deleting the item removes it from the list.
        if (pGroup->childCount() == 0)
            delete pGroup;
    }
}

// The keys and gestures the map view answers itself, without a menu command.
void ShortcutsDialog::addMapKeys()
{
    auto* pGroup = new QTreeWidgetItem(pList_, {tr("In the map")});
    pGroup->setFirstColumnSpanned(true);
    // Typed in by hand, not read from the view's key handling: a key changed there has to be
    // changed here too. Single keys with a platform name go through QKeySequence, while ranges and
    // gestures are translated phrases.
    const struct {
        QString strWhat;
        QString strKeys;
    } keys[] = {
        {tr("Edit the selected node's text, or end editing"), QStringLiteral("F2")},
        {tr("End editing; then leave the selection"), QKeySequence(Qt::Key_Escape).toString(QKeySequence::NativeText)},
        {tr("Start editing by typing"), tr("Any character")},
        {tr("Move to a neighbouring node; while editing, move the caret"), tr("Arrow keys")},
        {tr("Move the node past its sibling above or below"), tr("Alt+Up, Alt+Down")},
        {tr("Move the node under its sibling above, or out beside its parent"), tr("Alt+Left, Alt+Right")},
        {tr("Next or previous sibling; while editing, end editing"), tr("Tab, Shift+Tab")},
        {tr("Add a node to the selection or take it out"), tr("Ctrl+Click")},
        {tr("Select the siblings up to the clicked node"), tr("Shift+Click")},
        {tr("Select the nodes in a rectangle"), tr("Drag on empty space")},
        {tr("Extend the selected text while editing"), tr("Shift+Arrow keys, Shift+Home, Shift+End")},
        {tr("The start or end of the row while editing; with Ctrl, of the text"), tr("Home, End, Ctrl+Home, Ctrl+End")},
        {tr("Move the caret by words while editing"), tr("Ctrl+Left, Ctrl+Right")},
        {tr("Delete the word before or after the caret"), tr("Ctrl+Backspace, Ctrl+Delete")},
        {tr("A line break while editing"), QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText)},
        {tr("Edit a node with the caret at the click"), tr("Double-click")},
        {tr("The menu of the selected node"),
         QKeySequence(Qt::Key_Menu).toString(QKeySequence::NativeText) + QLatin1String(", ") +
             QKeySequence(Qt::SHIFT | Qt::Key_F10).toString(QKeySequence::NativeText)},
        {tr("Pan the map"), tr("Wheel, Shift+Wheel, two fingers, middle-button drag")},
        {tr("Zoom about the pointer"), tr("Ctrl+Wheel, pinch")},
    };
    for (const auto& key : keys)
        new QTreeWidgetItem(pGroup, {key.strWhat, key.strKeys});
}
