// What the main window builds: menus, tool bars, controls, initial states,
// and the settings it keeps between runs.
#include "WindowTestSupport.h"
#include "model/Document.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>

namespace Quenmar::Savric::Support {
namespace {

using MainWindow = WindowTest;

// The desktop's first binding of the standard key, or the fallback where it has none.
QKeySequence Standard(QKeySequence::StandardKey key, QKeyCombination fallback)
{
    // An empty list has no front(), so the fallback is taken before the list is read.
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
    return bindings.isEmpty() ? QKeySequence(fallback) : bindings.front();
}

// Separators become "-", so comparing two lists checks where the groups break as well as the order
// of the commands. An action that stands for a widget gives its own text, which may be blank.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (const QAction* pAction : actions)
        texts << (pAction->isSeparator() ? QStringLiteral("-") : pAction->text());
    return texts;
}

TEST_F(MainWindow, MenusHoldEveryCommandInOrder)
{
    // The texts keep their ampersands, so moving a mnemonic to another letter fails the comparison
    // just as a renamed or reordered command does.
    const struct {
        const char* pszMenu;
        QStringList entries;
    } menus[] = {
        {"&File",
         {"&New", "&Open...", "Open &Recent", "-", "&Save", "Save &As...", "Revert &to Saved", "Open &Backup...", "-",
          "&Import...", "E&xport...", "-", "&Print...", "Print Pre&view...", "&Export PDF...", "-", "&Close", "&Quit"}},
        {"&Edit", {"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "-", "&Find...", "Find &Next", "Find Pre&vious"}},
        {"&View",
         {"Zoom &In", "Zoom &Out", "Zoom to &Fit", "Zoom to &Selection", "&Actual Size", "&Centre on Node", "-",
          "F&ullscreen", "-", "&Wrap Width...", "-", "&Note Panel"}},
        {"F&ormat", {"&Bold", "&Italic", "&Underline", "-", "&Color...", "-", "I&mage", "-", "Back&ground Color..."}},
        {"&Node",
         {"&Node", "Node &before", "-", "&Child node", "-", "&Delete node", "-", "&Folding", "-", "&Arrow Keys", "-",
          "Edit No&te", "-", "&Link", "&Icons"}},
        {"&Help", {"&Keyboard Shortcuts", "&About"}},
    };
    QStringList menuTitles;
    for (const auto& menu : menus)
        menuTitles << QString::fromLatin1(menu.pszMenu);
    EXPECT_EQ(Texts(Window()->menuBar()->actions()), menuTitles);
    for (const auto& menu : menus) {
        SCOPED_TRACE(menu.pszMenu);
        QAction* pMenu = MenuAction({QString::fromLatin1(menu.pszMenu)});
        // The next check reads through both pointers, so a missing menu has to end the test here.
        // The trace above names the menu concerned.
        ASSERT_TRUE(pMenu && pMenu->menu());
        EXPECT_EQ(Texts(pMenu->menu()->actions()), menu.entries);
    }
    EXPECT_EQ(Texts(MenuAction({"&File", "&Import..."})->menu()->actions()),
              (QStringList{"&FreeMind map", "&Vorbel 0.5 map", "&Markdown", "&OPML outline"}));
    EXPECT_EQ(Texts(MenuAction({"&File", "E&xport..."})->menu()->actions()),
              (QStringList{"&FreeMind map", "&Vorbel 0.5 map", "&Markdown", "&OPML outline", "&HTML page", "&PNG image",
                           "&SVG image", "P&DF document"}));
}

TEST_F(MainWindow, ActionsCarryTheirShortcutsTipsAndChecks)
{
    // Each path is walked by MenuAction from the menu bar down. A bare standard key converts to
    // the platform's primary binding, so those rows follow the desktop, while rows built from
    // explicit keys expect the same combination everywhere.
    const struct {
        QStringList path;
        QKeySequence shortcut;
        const char* pszTip;
        bool bCheckable;
    } actions[] = {
        {{"&File", "&New"}, QKeySequence::New, "Create a new map file", false},
        {{"&File", "&Open..."}, QKeySequence::Open, "Open an existing map file", false},
        {{"&File", "&Save"}, QKeySequence::Save, "Save the map to disk", false},
        // The desktop's standard keys, or the usual ones where it defines none.
        {{"&File", "Save &As..."},
         Standard(QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S),
         "Save the map under a new name",
         false},
        {{"&File", "&Print..."}, QKeySequence::Print, "", false},
        {{"&File", "&Export PDF..."}, QKeySequence(Qt::CTRL | Qt::Key_D), "", false},
        {{"&File", "&Close"}, Standard(QKeySequence::Close, Qt::CTRL | Qt::Key_W), "Close this window", false},
        {{"&File", "&Quit"},
         Standard(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q),
         "Close every window and leave the program",
         false},
        {{"&Edit", "&Undo"}, QKeySequence::Undo, "", false},
        {{"&Edit", "&Paste"}, QKeySequence::Paste, "", false},
        {{"&View", "Zoom &In"}, QKeySequence(Qt::CTRL | Qt::Key_Plus), "", false},
        {{"&View", "Zoom &Out"}, QKeySequence(Qt::CTRL | Qt::Key_Minus), "", false},
        {{"&View", "Zoom to &Fit"}, QKeySequence(Qt::CTRL | Qt::Key_0), "", false},
        {{"&View", "Zoom to &Selection"}, QKeySequence(Qt::CTRL | Qt::Key_9), "", false},
        {{"&View", "&Actual Size"}, QKeySequence(Qt::CTRL | Qt::Key_1), "", false},
        {{"&View", "&Centre on Node"}, QKeySequence(Qt::CTRL | Qt::Key_Period), "", false},
        {{"&View", "F&ullscreen"}, Standard(QKeySequence::FullScreen, Qt::Key_F11), "", true},
        {{"F&ormat", "&Bold"}, QKeySequence(Qt::CTRL | Qt::Key_B), "", true},
        {{"F&ormat", "&Italic"}, QKeySequence(Qt::CTRL | Qt::Key_I), "", true},
        {{"F&ormat", "&Underline"}, QKeySequence(Qt::CTRL | Qt::Key_U), "", true},
        {{"F&ormat", "I&mage"}, QKeySequence(Qt::CTRL | Qt::Key_M), "", false},
        {{"&Node", "&Node"}, QKeySequence(Qt::Key_Return), "", false},
        {{"&Node", "Node &before"}, QKeySequence(Qt::SHIFT | Qt::Key_Return), "", false},
        {{"&Node", "&Child node"}, QKeySequence(Qt::Key_Insert), "", false},
        {{"&Node", "&Delete node"}, QKeySequence(Qt::Key_Delete), "", false},
        {{"&Node", "&Folding"}, QKeySequence(Qt::SHIFT | Qt::Key_Space), "", false},
        {{"&Help", "&About"}, QKeySequence(), "", false},
    };
    for (const auto& expected : actions) {
        SCOPED_TRACE(expected.path.join(QLatin1Char('/')).toStdString());
        QAction* pAction = MenuAction(expected.path);
        // ASSERT leaves the whole test, not just this round, so the rows after a missing action go
        // unchecked until it is found again.
        ASSERT_NE(pAction, nullptr);
        EXPECT_EQ(pAction->shortcut(), expected.shortcut);
        EXPECT_EQ(pAction->statusTip(), QString::fromLatin1(expected.pszTip));
        EXPECT_EQ(pAction->isCheckable(), expected.bCheckable);
    }
    // These two entries show their effect in their own font, which the table has no column for.
    EXPECT_TRUE(MenuAction({"F&ormat", "&Bold"})->font().bold());
    EXPECT_TRUE(MenuAction({"F&ormat", "&Italic"})->font().italic());
}

TEST_F(MainWindow, ToolBarsAndTheirActions)
{
    // The two lists are filled side by side, so contents[i] belongs to the bar titled titles[i].
    // The indexes below rest on the order in which findChildren meets the bars.
    QStringList titles;
    QList<QStringList> contents;
    for (QToolBar* pBar : Window()->findChildren<QToolBar*>()) {
        titles << pBar->windowTitle();
        contents << Texts(pBar->actions());
    }
    // Two bars share the title "Format Actions", so a title alone cannot pick one: index 3 holds
    // the style commands and index 4 the font boxes.
    const QStringList expectedTitles{"File Actions",   "Edit Actions",   "View Actions",
                                     "Format Actions", "Format Actions", "Node Actions"};
    EXPECT_EQ(titles, expectedTitles);
    // Guards the fixed indexes 0 to 5 used below.
    ASSERT_EQ(contents.size(), 6);
    EXPECT_EQ(contents[0], (QStringList{"&New", "&Open...", "&Save", "&Print...", "&Export PDF..."}));
    EXPECT_EQ(contents[1], (QStringList{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste"}));
    EXPECT_EQ(contents[2], (QStringList{"F&ullscreen"}));
    EXPECT_EQ(contents[3],
              (QStringList{"&Bold", "&Italic", "&Underline", "&Color...", "-", "I&mage", "-", "Back&ground Color..."}));
    // The icon button is a widget: an entry without text.
    EXPECT_EQ(contents[5], (QStringList{"&Node", "&Child node", "-", "&Delete node", "-", "", "Remove &Last Icon"}));

    // The same search gives the same order, so these indexes name the same bars as in contents.
    const QList<QToolBar*> bars = Window()->findChildren<QToolBar*>();
    // The bar with the full screen command starts hidden, but it already has its place in the
    // bottom area.
    EXPECT_FALSE(bars[2]->isVisible());
    EXPECT_EQ(Window()->toolBarArea(bars[2]), Qt::BottomToolBarArea);
    // The font boxes and the node bar form a second row at the top.
    EXPECT_TRUE(Window()->toolBarBreak(bars[4]));
    // The bar with the font boxes may be docked at the top or bottom, not at the sides.
    EXPECT_EQ(bars[4]->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // Bar 4 is checked through its widgets, because the comparisons of action texts above leave it
    // out.
    EXPECT_NE(bars[4]->findChild<QFontComboBox*>(), nullptr);
    EXPECT_NE(bars[4]->findChild<QComboBox*>(QStringLiteral("comboSize")), nullptr);
}

TEST_F(MainWindow, FontBoxesAndZoomSlider)
{
    auto* pSize = Window()->findChild<QComboBox*>(QStringLiteral("comboSize"));
    ASSERT_NE(pSize, nullptr);
    EXPECT_TRUE(pSize->isEditable());
    // A size typed by hand is accepted without joining the list, so the count stays that of the
    // standard sizes.
    EXPECT_EQ(pSize->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(pSize->count(), QFontDatabase::standardSizes().size());
    auto* pFont = Window()->findChild<QFontComboBox*>();
    ASSERT_NE(pFont, nullptr);
    EXPECT_FALSE(pFont->isEditable());

    auto* pSlider = Window()->statusBar()->findChild<QSlider*>();
    ASSERT_NE(pSlider, nullptr);
    EXPECT_EQ(pSlider->minimum(), 0);
    EXPECT_EQ(pSlider->maximum(), 99);
    // From the starting value 50, one single step leads to 80 - 20 = 60 less nothing more, and one
    // page step to 80; both stay inside 0 to 99.
    EXPECT_EQ(pSlider->singleStep(), 10);
    EXPECT_EQ(pSlider->pageStep(), 30);
    EXPECT_EQ(pSlider->maximumWidth(), 200);
    // First start: zoom step 50, camera distance 1200.
    EXPECT_EQ(pSlider->value(), 50);
    EXPECT_FLOAT_EQ(View()->eye().z, 1200.0f);
    // windowTitle() returns the raw text. Qt keeps the [*] placeholder in it and draws an asterisk
    // there only while the window is marked as modified.
    EXPECT_EQ(Window()->windowTitle(), QStringLiteral("untitled.vrb[*] - vorbel"));
}

TEST_F(MainWindow, BeforeTheFirstPaintCutAndCopyAreOffAndPasteFollowsTheClipboard)
{
    // Start() has already painted the fixture's window, so it is too late for this check. The
    // windows built below are never shown, which keeps them in the state their constructor leaves.
    Stop();
    for (const QString& strClip : {QString(), QStringLiteral("text")}) {
        // The clipboard is filled before the window is built, so the Paste state tested is the one
        // found at construction: off for the empty text, on for "text".
        QApplication::clipboard()->setText(strClip);
        Vorbel window;
        EXPECT_FALSE(window.findChild<QAction*>() == nullptr);
        QAction* pCut = nullptr;
        QAction* pCopy = nullptr;
        QAction* pPaste = nullptr;
        // MenuAction looks only in the fixture's window, which Stop() has destroyed, so the
        // actions are searched for by text in the local one.
        for (QAction* pAction : window.findChildren<QAction*>()) {
            if (pAction->text() == QLatin1String("Cu&t"))
                pCut = pAction;
            if (pAction->text() == QLatin1String("&Copy"))
                pCopy = pAction;
            if (pAction->text() == QLatin1String("&Paste"))
                pPaste = pAction;
        }
        ASSERT_TRUE(pCut && pCopy && pPaste);
        EXPECT_FALSE(pCut->isEnabled());
        EXPECT_FALSE(pCopy->isEnabled());
        EXPECT_EQ(pPaste->isEnabled(), !strClip.isEmpty());
    }
    Start();
}

TEST_F(MainWindow, FirstStartUsesTheDefaults)
{
    // SetUp removed the file before starting the window, so its absence shows that starting alone
    // stores nothing and that the colour below is a built-in default.
    EXPECT_FALSE(QFile::exists(ProgramSettings().fileName()));
    // Opaque white, with alpha in the highest byte.
    EXPECT_EQ(ModelOf()->GetDocument()->BackgroundColor(), 0xFFFFFFFFu);
}

TEST_F(MainWindow, ClosingKeepsTheSettingsAndTheNextStartRestoresThem)
{
    Window()->resize(900, 700);
    Window()->move(150, 120);
    auto* pSlider = Window()->statusBar()->findChild<QSlider*>();
    // 60 differs from the first-start value 50, so a restored step cannot be mistaken for the
    // default.
    pSlider->setValue(60);
    // Calls the slot by name with a colour, so no colour dialog has to be opened and answered.
    QMetaObject::invokeMethod(Window(), "backgroundColorSelected", Q_ARG(QColor, QColor(10, 20, 30)));
    ASSERT_TRUE(Close());

    ProgramSettings settings;
    // The list is exact: a newly stored setting has to be added here. The wrap width is written
    // too, although this test never changes it.
    EXPECT_EQ(settings.allKeys(), (QStringList{"background-color", "pos", "size", "wrap-width", "zoom"}));
    EXPECT_EQ(settings.value("zoom").toInt(), 60);
    EXPECT_EQ(settings.value("size").toSize(), QSize(900, 700));

    // Only SetUp clears the settings, so this second window in the same test reads what the first
    // one stored on closing.
    Stop();
    Start();
    EXPECT_EQ(Window()->size(), QSize(900, 700));
    EXPECT_EQ(Window()->pos(), QPoint(150, 120));
    EXPECT_EQ(View()->zoomStep(), 60);
    // The comparison is between packed values: QColor(10, 20, 30) gives 0xFF0A141E.
    EXPECT_EQ(ModelOf()->GetDocument()->BackgroundColor(), QColor(10, 20, 30).rgba());
}

// The slider and the view agree on every stored step, 49 included.
TEST_F(MainWindow, AStoredZoomSetsTheSliderAndTheView)
{
    // 0 and 99 are the ends of the slider's range, and 49 lies just beside the default 50.
    for (int nStored : {49, 0, 99}) {
        Stop();
        {
            // The block ends this settings object before Start() builds the window that has to
            // read the value.
            ProgramSettings settings;
            settings.setValue("zoom", nStored);
        }
        Start();
        EXPECT_EQ(Window()->statusBar()->findChild<QSlider*>()->value(), nStored);
        EXPECT_EQ(View()->zoomStep(), nStored);
        EXPECT_FLOAT_EQ(View()->eye().z, GLWidget::zoomDistance(nStored));
    }
}

TEST_F(MainWindow, ACancelledCloseWritesNothing)
{
    // Start() leaves the scene in its editing state, so one key is enough to change the map and
    // make closing ask a question.
    Type(QStringLiteral("x"));
    ModalAnswers answers;
    // The answer must be queued before Close(), which does not return while the question is open;
    // the timer in ModalAnswers clicks the button meanwhile.
    answers.Button(QMessageBox::Cancel);
    EXPECT_FALSE(Close());
    EXPECT_TRUE(answers.Done());
    EXPECT_TRUE(Window()->isVisible());
    EXPECT_FALSE(QFile::exists(ProgramSettings().fileName()));
}

// Every menu entry is reached with Alt and letters: each has a mnemonic of
// its own in its menu (the lists of recent maps and of icons aside).
TEST_F(MainWindow, EveryMenuEntryHasAMnemonicOfItsOwn)
{
    const QList<QAction*> titles = Window()->menuBar()->actions();
    // Mnemonics leaves out entries without a letter, so equal counts mean that each title has one.
    EXPECT_EQ(Mnemonics(titles).size(), titles.size());
    QList<QMenu*> menus;
    for (QAction* pAction : titles)
        menus << pAction->menu();
    // The list grows while it is walked, as submenus are appended below. An index stays valid
    // then, where an iterator might not.
    for (int i = 0; i < menus.size(); ++i) {
        SCOPED_TRACE(menus[i]->title().toStdString());
        QList<QAction*> entries;
        for (QAction* pAction : menus[i]->actions()) {
            // A separator has no letter and would make the counts below differ.
            if (pAction->isSeparator())
                continue;
            entries << pAction;
            // The two excluded submenus are not entered, but their own entries were added above
            // and still need a letter.
            if (pAction->menu() && pAction->text() != QLatin1String("Open &Recent") &&
                pAction->text() != QLatin1String("&Icons"))
                menus << pAction->menu();
        }
        const QList<QChar> letters = Mnemonics(entries);
        EXPECT_EQ(letters.size(), entries.size()) << Texts(entries).join(QLatin1Char('|')).toStdString();
        // The set drops repeats: letters f, n, f would give a set of 2 against a list of 3. Case
        // does not matter, as Mnemonics returns lower case.
        EXPECT_EQ(QSet<QChar>(letters.begin(), letters.end()).size(), letters.size())
            << Texts(entries).join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
} // namespace Quenmar::Savric::Support
