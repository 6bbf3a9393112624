// The map's context menus on a node, on the edited node and on empty space,
// and Help ▸ Keyboard Shortcuts listing the shortcuts as the window binds them.
#include "WindowTestSupport.h"
#include "model/Document.h"

#include <QContextMenuEvent>
#include <QTreeWidget>

#include <cmath>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Opens the map's context menus with synthetic mouse and key events and compares the entries of
// the popup with fixed lists. A timer started beforehand reads the open menu and closes it, so a
// menu that runs its own event loop cannot hold up the test. Each test also checks which node is
// active or whether the scene is selecting or editing. The last test gathers the shortcuts from
// the menu bar's own actions and holds them against the tree in the help dialog, so the expected
// shortcuts need no second list here.
class MenusTest : public WindowTest {
protected:
    // Takes its argument by value because remove() edits the string in place: "&Edit Text" becomes
    // "Edit Text".
    static QString Plain(QString strText) { return strText.remove(QLatin1Char('&')); }
    // The view pixel showing the middle of the node.
    QPoint PixelOf(Node* pNode)
    {
        int x = 0, y = 0, w = 0, h = 0;
        pNode->GetBounds(x, y, w, h);
        const Eye& eye = View()->eye();
        // Map units per view pixel for a camera with a 45 degree vertical field of view: with
        // eye.z 600 and a view 600 pixels high this is about 0.828. A node centre 82.8 units above
        // the eye then lands 100 pixels above the middle, at y 200. Map y grows upwards and pixel
        // y downwards, hence the minus for y below.
        const double fScale = 2.0 * std::tan(22.5 * M_PI / 180.0) * eye.z / View()->height();
        return QPoint(int(View()->width() / 2.0 + (x + w / 2.0 - eye.x) / fScale),
                      int(View()->height() / 2.0 - (y + h / 2.0 - eye.y) / fScale));
    }
    // Opens the map's menu at the pixel as a right-click does and returns
    // its entries ("-" for separators), closing it again.
    QStringList MenuAt(QPoint pos)
    {
        QStringList entries;
        // Started before the event is sent, since sendEvent may not return until the menu closes.
        // Without an active popup menu the list stays empty, which the callers' comparisons
        // report.
        QTimer::singleShot(100, [&entries] {
            if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* pAction : pMenu->actions())
                    entries << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
                pMenu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, View()->mapToGlobal(pos));
        QApplication::sendEvent(View(), &event);
        // Outlasts the 100 ms timer, so that it has fired while entries, which it holds by
        // reference, still exists.
        QTest::qWait(200);
        return entries;
    }
    Node* AddChild(const QString& strText)
    {
        Node* pNode = ModelOf()->GetDocument()->NewNode(Root());
        ModelOf()->GetDocument()->ReplaceText(pNode, strText.toStdU16String());
        // The node is made straight in the document, so its layout is updated and a frame drawn
        // before a test asks for its bounds.
        ModelOf()->UpdateLayout();
        View()->grabFramebuffer();
        return pNode;
    }
};

TEST_F(MenusTest, ANodesMenuSelectsItAndOffersTheNodeCommands)
{
    Node* pChild = AddChild("child");
    // Makes another node active first, so that the child being active afterwards is the menu's
    // doing.
    ModelOf()->SetActiveNode(Root());
    const QStringList entries = MenuAt(PixelOf(pChild));
    EXPECT_EQ(entries, (QStringList{"&Edit Text", "&Node",     "Node &before", "&Child node", "-",        "Cu&t",
                                    "&Copy",      "&Paste",    "&Delete node", "-",           "&Bold",    "&Italic",
                                    "&Underline", "&Color...", "I&mage",       "-",           "&Folding", "-",
                                    "&Link",      "&Icons"}));
    EXPECT_EQ(Active(), pChild);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    EXPECT_TRUE(MenuAction({"&Node", "&Delete node"})->isEnabled());
}

// Every entry that has a key shows it, as the menus of the menu bar do.
TEST_F(MenusTest, ANodesMenuShowsTheKeyOfEachEntry)
{
    Node* pChild = AddChild("child");
    QStringList keys;
    QTimer::singleShot(100, [&keys] {
        if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Entries that open a submenu are skipped, so Link and Icons are missing from the
            // expected list, while Color..., which has no key, stays with nothing after its "=".
            for (QAction* pAction : pMenu->actions())
                if (!pAction->isSeparator() && !pAction->menu())
                    keys << Plain(pAction->text()) + QLatin1Char('=') +
                                pAction->shortcut().toString(QKeySequence::PortableText);
            pMenu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, PixelOf(pChild), View()->mapToGlobal(PixelOf(pChild)));
    QApplication::sendEvent(View(), &event);
    QTest::qWait(200);
    EXPECT_EQ(keys,
              (QStringList{"Edit Text=F2", "Node=Return", "Node before=Shift+Return", "Child node=Ins", "Cut=Ctrl+X",
                           "Copy=Ctrl+C", "Paste=Ctrl+V", "Delete node=Del", "Bold=Ctrl+B", "Italic=Ctrl+I",
                           "Underline=Ctrl+U", "Color...=", "Image=Ctrl+M", "Folding=Shift+Space"}));
    // F2 stays the view's own key: it edits the node and ends the editing.
    ASSERT_EQ(Active(), pChild);
    Key(Qt::Key_F2);
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    Key(Qt::Key_F2);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
}

TEST_F(MenusTest, TheEditedNodesMenuHoldsTheClipboardAndEmptySpaceTheView)
{
    // The fixture's window starts with the root being edited; the short clipboard menu depends on
    // that.
    ASSERT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    EXPECT_EQ(MenuAt(PixelOf(Root())), (QStringList{"Cu&t", "&Copy", "&Paste"}));
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());

    // A pixel close to the view's corner, away from the root in the middle.
    const QStringList entries = MenuAt(QPoint(3, 3));
    EXPECT_EQ(entries, (QStringList{"Zoom &In", "Zoom &Out", "Zoom to &Fit", "Zoom to &Selection", "&Actual Size",
                                    "&Centre on Node", "-", "Back&ground Color..."}));
}

TEST_F(MenusTest, TheMenuKeyOpensTheMenuOfTheSelectedNode)
{
    Node* pChild = AddChild("child");
    ModelOf()->SetSelectedNodes({pChild});
    // Leaves the editing state the window starts in, so the menu keys meet a selected node.
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    for (const auto& key : {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        QStringList entries;
        QTimer::singleShot(100, [&entries] {
            if (auto* pMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* pAction : pMenu->actions())
                    entries << pAction->text();
                pMenu->close();
            }
        });
        Key(key.first, key.second);
        QTest::qWait(200);
        // Must stop the test here, as front() may not be called on an empty list.
        ASSERT_FALSE(entries.isEmpty()) << key.first;
        EXPECT_EQ(entries.front(), "&Edit Text");
        EXPECT_EQ(Active(), pChild); // the root under the view's middle stays unselected
        EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    }

    // While editing, the keyboard's menu and input-method windows open at the caret.
    Key(Qt::Key_F2);
    // Asked through QWidget, where inputMethodQuery is public.
    const QRect caret = static_cast<QWidget*>(View())->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_EQ(View()->nodeAt(caret.center()), pChild);
    // Thin but not flat: a rectangle around the whole node or an empty one would fail.
    EXPECT_LE(caret.width(), 2);
    EXPECT_GT(caret.height(), 3);
}

TEST_F(MenusTest, KeyboardShortcutsListEveryBoundShortcut)
{
    // Undo and Redo name their steps in the menu; the list names the commands.
    ASSERT_TRUE(ModelOf()->CreateChildNode());
    // Two steps and one undo leave one step on each side, so both menu texts carry a step's name.
    ASSERT_TRUE(ModelOf()->CreateChildNode());
    Trigger({"&Edit", "&Undo"});
    ASSERT_EQ(MenuAction({"&Edit", "&Undo"})->text(), QStringLiteral("&Undo New Node"));
    ASSERT_EQ(MenuAction({"&Edit", "&Redo"})->text(), QStringLiteral("&Redo New Node"));
    // Every menu command with a shortcut, as its action holds it.
    QStringList expected;
    // A std::function, because the lambda calls itself for submenus. It walks depth first in menu
    // order, and the dialog must list its shortcuts in that same order. An action with several
    // keys gives one entry, with listToString's "; " turned into ", ".
    std::function<void(QMenu*)> collect = [&](QMenu* pMenu) {
        for (QAction* pAction : pMenu->actions()) {
            if (pAction->menu())
                collect(pAction->menu());
            else if (!pAction->shortcuts().isEmpty())
                expected << QKeySequence::listToString(pAction->shortcuts(), QKeySequence::NativeText)
                                .replace(QLatin1String("; "), QLatin1String(", "));
        }
    };
    for (QAction* pMenu : Window()->menuBar()->actions())
        collect(pMenu->menu());
    // Keeps two empty lists from passing as equal.
    ASSERT_GT(expected.size(), 20);

    QStringList listed;
    QStringList names;
    QString strFit;
    ModalAnswers answers;
    answers.Then([&](QWidget* pDialog) {
        auto* pTree = pDialog->findChild<QTreeWidget*>();
        // If the dialog has no tree, nothing is listed and the comparison with expected fails.
        for (int i = 0; pTree && i < pTree->topLevelItemCount(); ++i)
            for (int j = 0; j < pTree->topLevelItem(i)->childCount(); ++j) {
                const QTreeWidgetItem* pItem = pTree->topLevelItem(i)->child(j);
                // This group is left out because collect gathers only menu bar actions; the search
                // for Zoom to Fit below still covers it.
                if (pTree->topLevelItem(i)->text(0) != QLatin1String("In the map")) {
                    listed << pItem->text(1);
                    names << pItem->text(0);
                }
                if (pItem->text(0) == QLatin1String("Zoom to Fit"))
                    strFit = pItem->text(1);
            }
        static_cast<QDialog*>(pDialog)->reject();
    });
    Trigger({"&Help", "&Keyboard Shortcuts"});
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(answers.Titles(), QStringList{"Keyboard Shortcuts"});
    EXPECT_EQ(listed, expected);
    // A submenu's entries are led by its name, as the menus show them.
    EXPECT_TRUE(names.contains(QStringLiteral("Link ▸ Set Link..."))) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Undo")));
    EXPECT_TRUE(names.contains(QStringLiteral("Redo")));
    EXPECT_FALSE(names.contains(QStringLiteral("Undo New Node")));
    EXPECT_EQ(strFit, QKeySequence(Qt::CTRL | Qt::Key_0).toString(QKeySequence::NativeText));
}

} // namespace
