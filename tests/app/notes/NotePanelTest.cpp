// The note panel in the real window: it follows the active node, typing
// stores the note as one undo step, its keys format the note, the node shows
// a mark and a tooltip, and a note's pictures cannot block the program.
#include "notes/NotePanel.h"
#include "app/window/WindowTestSupport.h"
#include "model/Document.h"
#include "notes/NoteEditor.h"

#include <QDesktopServices>
#include <QDockWidget>
#include <QHelpEvent>
#include <QInputDialog>
#include <QToolButton>
#include <QToolTip>

#include <sys/stat.h>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

// Takes the addresses the desktop would open.
class OpenedUrls : public QObject {
    Q_OBJECT

public:
    // QDesktopServices calls the slot by its name, so open must stay a slot with that spelling and
    // a QUrl parameter.
    OpenedUrls()
    {
        for (const char* pszScheme : kSchemes)
            QDesktopServices::setUrlHandler(QString::fromLatin1(pszScheme), this, "open");
    }
    // URL handlers are process-wide; left in place they would affect whatever test runs next.
    ~OpenedUrls() override
    {
        for (const char* pszScheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(pszScheme));
    }

    // Addresses in the order they were opened, kept until a test clears them.
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    // Schemes that must not be opened are listed too: an attempt then shows up in urls instead of
    // reaching the desktop.
    static constexpr const char* kSchemes[] = {"https", "file", "javascript", "data"};
};

namespace {

// Gives each test a window whose map has two nodes without notes under the root, the first of them
// active.
class NotePanelTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        pFirst_ = Add(Root(), "First");
        pSecond_ = Add(Root(), "Second");
        ModelOf()->UpdateLayout();
        Select(pFirst_);
    }
    Node* Add(Node* pParent, const QString& strText)
    {
        // Works on the document directly, not through the model's undoable changes, so the nodes
        // made in SetUp leave the map unmodified. Tests that expect IsModified() to be false rely
        // on this.
        Node* pNode = ModelOf()->GetDocument()->NewNode(pParent);
        ModelOf()->GetDocument()->ReplaceText(pNode, strText.toStdU16String());
        return pNode;
    }
    // Besides the active node, this puts the view into the selection state, so a test goes on from
    // the same state whatever it did before.
    void Select(Node* pNode)
    {
        ModelOf()->SetActiveNode(pNode);
        GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    }
    // Looked up anew on each call and null if the window has no panel. Editor() and Shown()
    // dereference the result without a check.
    NotePanel* Panel() { return Window()->findChild<NotePanel*>(); }
    NoteEditor* Editor() { return Panel()->editor(); }
    QString Shown() { return Editor()->toPlainText(); }
    // Into the note field, with the focus there as a click gives it.
    void TypeNote(const QString& strText)
    {
        // keyClicks would reach the field without focus, but tests also send keys to
        // QApplication::focusWidget(), which has to be the field by then.
        Editor()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(Editor(), strText);
    }
    // The stored markup of a node, as opposed to Shown(), which is the plain text in the field.
    // Comparing both shows whether field and node agree.
    static QString Note(const Node* pNode) { return QString::fromStdU16String(pNode->Note()); }
    // Pixels of the note mark's colour in the view.
    int MarkPixels()
    {
        const QImage frame = View()->grabFramebuffer();
        int nCount = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                // Each channel may be off by up to 11, which lets blended or slightly shifted
                // pixels count. Red 0xF5 is 245, so 234 to 255 pass; green 0xC8 is 200, so 189 to
                // 211 pass.
                const QColor c = frame.pixelColor(x, y);
                nCount +=
                    std::abs(c.red() - 0xF5) < 12 && std::abs(c.green() - 0xC8) < 12 && std::abs(c.blue() - 0x42) < 12
                        ? 1
                        : 0;
            }
        return nCount;
    }

    Node* pFirst_ = nullptr;
    Node* pSecond_ = nullptr;
};

TEST_F(NotePanelTest, ThePanelFollowsTheActiveNode)
{
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->isVisible());
    // SetNote changes the node without the model, so the map stays unmodified and the field shows
    // the text only once the node is selected.
    pFirst_->SetNote(u"<p>about <b>first</b></p>");
    pSecond_->SetNote(u"<ul><li>second</li></ul>");
    Select(pSecond_);
    EXPECT_EQ(Shown(), QStringLiteral("second"));
    Select(pFirst_);
    EXPECT_EQ(Shown(), QStringLiteral("about first"));
    Select(Root());
    // The root has no note, so the text of the node shown before must be cleared, not left
    // standing.
    EXPECT_EQ(Shown(), QString());
    EXPECT_FALSE(Root()->HasNote()); // showing changes nothing
    EXPECT_FALSE(ModelOf()->IsModified());
    // View > Note Panel hides it and brings it back.
    QAction* pToggle = Window()->findChild<QAction*>(QStringLiteral("notePanelToggle"));
    ASSERT_NE(pToggle, nullptr);
    pToggle->trigger();
    EXPECT_FALSE(Panel()->isVisible());
    pToggle->trigger();
    EXPECT_TRUE(Panel()->isVisible());
}

TEST_F(NotePanelTest, TypingAFullNoteIsOneUndoStep)
{
    // Eight key presses change the note eight times, yet they have to merge into a single step for
    // the one undo below to remove them all.
    TypeNote(QStringLiteral("Call Ann"));
    EXPECT_EQ(Note(pFirst_), QStringLiteral("<p>Call Ann</p>"));
    EXPECT_TRUE(ModelOf()->IsModified());
    EXPECT_EQ(ModelOf()->UndoText(), QStringLiteral("Note"));
    // The window's Undo, pressed in the note field, takes the whole note back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(pFirst_->HasNote());
    EXPECT_EQ(Shown(), QString());
    // Undo and redo refresh the field but leave the node active, so the second shortcut still acts
    // on the same note.
    EXPECT_EQ(Active(), pFirst_);
    EXPECT_FALSE(ModelOf()->IsModified());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Note(pFirst_), QStringLiteral("<p>Call Ann</p>"));
    EXPECT_EQ(Shown(), QStringLiteral("Call Ann"));
}

TEST_F(NotePanelTest, EachNodesNoteIsAStepOfItsOwn)
{
    TypeNote(QStringLiteral("one"));
    Select(pSecond_);
    TypeNote(QStringLiteral("two"));
    EXPECT_EQ(Note(pFirst_), QStringLiteral("<p>one</p>"));
    EXPECT_EQ(Note(pSecond_), QStringLiteral("<p>two</p>"));
    // Choosing another node ended the first step. Were the typing merged across nodes, this undo
    // would take "one" away together with "two".
    ASSERT_TRUE(ModelOf()->Undo());
    EXPECT_FALSE(pSecond_->HasNote());
    EXPECT_EQ(Note(pFirst_), QStringLiteral("<p>one</p>"));
    // Undo brings back the node whose note it changed.
    Select(pSecond_);
    ASSERT_TRUE(ModelOf()->Undo());
    EXPECT_EQ(Active(), pFirst_);
    EXPECT_FALSE(pFirst_->HasNote());
    EXPECT_EQ(Shown(), QString());
}

TEST_F(NotePanelTest, StyleKeysInTheFieldFormatTheNoteNotTheNode)
{
    // Taken before any key is pressed, since Ctrl+B could just as well reach the node, and the
    // comparison below would then differ.
    const std::uint32_t nNodeStyle = pFirst_->FirstCharacter()->Style();
    TypeNote(QStringLiteral("plain "));
    // Nothing is selected, so the key sets the format for what is typed next, and "plain " before
    // it stays as it was.
    QTest::keyClick(Editor(), Qt::Key_B, Qt::ControlModifier);
    QTest::keyClicks(Editor(), QStringLiteral("bold"));
    EXPECT_EQ(Note(pFirst_), QStringLiteral("<p>plain <b>bold</b></p>"));
    EXPECT_EQ(pFirst_->FirstCharacter()->Style(), nNodeStyle);
    // Emptied, the node has no note any more.
    Editor()->selectAll();
    QTest::keyClick(Editor(), Qt::Key_Delete);
    EXPECT_FALSE(pFirst_->HasNote());
}

TEST_F(NotePanelTest, ANodeWithANoteShowsAMarkAndItsFirstLineAsTooltip)
{
    // The baseline has to be 0: if anything else in the view had this colour, the count after
    // adding a note would prove nothing.
    EXPECT_EQ(MarkPixels(), 0);
    // Goes through the model, unlike SetNote, so there is a step for the undo and redo below.
    ModelOf()->ChangeNote(pSecond_, u"<p>Summary line</p><p>more</p>");
    EXPECT_GT(MarkPixels(), 4);
    // The mark goes with the note.
    ASSERT_TRUE(ModelOf()->Undo());
    EXPECT_EQ(MarkPixels(), 0);
    ASSERT_TRUE(ModelOf()->Redo());

    const QPoint pos = PixelOf(View(), pSecond_);
    // The event is sent by hand, so the test does not depend on a real pointer resting over the
    // node. It carries the position both in the view and on the screen.
    QHelpEvent help(QEvent::ToolTip, pos, View()->mapToGlobal(pos));
    QApplication::sendEvent(View(), &help);
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    // Only the first paragraph appears, as plain text without its tags.
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Summary line"));
    // Over a node without a note there is none.
    const QPoint first = PixelOf(View(), pFirst_);
    QHelpEvent none(QEvent::ToolTip, first, View()->mapToGlobal(first));
    QApplication::sendEvent(View(), &none);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
}

TEST_F(NotePanelTest, PicturesOfANoteAreReadOnlyFromRegularFiles)
{
    const QString qstrPipe = Path(QStringLiteral("pipe"));
    // Opening a FIFO for reading normally blocks until some process opens it for writing. None
    // does here, so loading the picture that way would hang the test.
    ASSERT_EQ(mkfifo(qstrPipe.toLocal8Bit().constData(), 0600), 0);
    // Both %1 marks are replaced by the one arg() call, so the pipe is named once as a plain path
    // and once as a file address.
    const QString qstrNote = QStringLiteral("<p>see <img src=\"%1\"/> and <img src=\"file://%1\"/></p>").arg(qstrPipe);
    pSecond_->SetNote(qstrNote.toStdU16String());
    // Shown without waiting for a writer that never comes.
    Select(pSecond_);
    EXPECT_TRUE(Shown().startsWith(QStringLiteral("see ")));
    // Showing a note must not write it back, even when its pictures cannot be loaded.
    EXPECT_EQ(Note(pSecond_), qstrNote);
}

TEST_F(NotePanelTest, EditNoteGoesToTheField)
{
    QAction* pEdit = Window()->findChild<QAction*>(QStringLiteral("editNote"));
    ASSERT_NE(pEdit, nullptr);
    // Hidden first, so the action has to show the panel as well as move the focus.
    Panel()->hide();
    pEdit->trigger();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == Editor(); }, 2000));
    // Sent to whichever widget has the focus, not to Editor() directly, so the text arrives in the
    // note only if the focus really moved.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
    EXPECT_EQ(Note(pFirst_), QStringLiteral("<p>x</p>"));
}

// The point in the field over the character at the position.
QPoint PointAt(QTextEdit* pEditor, int nPosition)
{
    QTextCursor cursor(pEditor->document());
    cursor.setPosition(nPosition);
    // The cursor rectangle is a thin bar in front of the character; three pixels to the right
    // lands on the character itself.
    return pEditor->cursorRect(cursor).center() + QPoint(3, 0);
}

TEST_F(NotePanelTest, LinksAreMadeInTheFieldAndOpenOnlyOnControlClick)
{
    TypeNote(QStringLiteral("see site"));
    QTextCursor cursor = Editor()->textCursor();
    // In "see site" the word "site" covers positions 4 to 8; KeepAnchor extends the selection from
    // the first to the second.
    cursor.setPosition(4);
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(cursor);
    // Prepared before the click, so the answer is ready when the dialog appears.
    ModalAnswers answers;
    answers.Then(
        [](QWidget* pWidget) {
            auto* pDialog = qobject_cast<QInputDialog*>(pWidget);
            // A failed ASSERT leaves only this lambda, not the test around it.
            ASSERT_NE(pDialog, nullptr);
            pDialog->setTextValue(QStringLiteral("https://example.org/a?b=1&c=2"));
            pDialog->accept();
        },
        QStringLiteral("the link's dialog"));
    QToolButton* pLinkButton = nullptr;
    for (QToolButton* pButton : Panel()->findChildren<QToolButton*>())
        if (pButton->defaultAction() && pButton->defaultAction()->text() == QStringLiteral("Link..."))
            pLinkButton = pButton;
    ASSERT_NE(pLinkButton, nullptr);
    pLinkButton->click();
    ASSERT_TRUE(answers.Wait());
    // The address was entered with a bare ampersand; in the stored attribute it has to be escaped
    // as &amp;.
    EXPECT_EQ(Note(pFirst_), QStringLiteral("<p>see <a href=\"https://example.org/a?b=1&amp;c=2\">site</a></p>"));

    OpenedUrls opened;
    // Position 5 is the "i" of "site", well inside the link.
    const QPoint onLink = PointAt(Editor(), 5);
    // Mouse events of a text edit arrive at its viewport, so the click goes there, in the viewport
    // coordinates cursorRect gives.
    QTest::mouseClick(Editor()->viewport(), Qt::LeftButton, Qt::NoModifier, onLink);
    EXPECT_TRUE(opened.urls.isEmpty());
    QTest::mouseClick(Editor()->viewport(), Qt::LeftButton, Qt::ControlModifier, onLink);
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a?b=1&c=2"))});

    // Script addresses and files that are not there are never opened.
    for (const char* pszHref : {"javascript:alert(1)", "data:text/html,x", "file:///no/such/file.txt"}) {
        SCOPED_TRACE(pszHref);
        ModelOf()->ChangeNote(
            pSecond_,
            QStringLiteral("<p><a href=\"%1\">bad link</a></p>").arg(QString::fromLatin1(pszHref)).toStdU16String());
        Select(pSecond_);
        opened.urls.clear();
        QTest::mouseClick(Editor()->viewport(), Qt::LeftButton, Qt::ControlModifier, PointAt(Editor(), 2));
        // OpenedUrls handles all three of these schemes, so an empty list means that no opening
        // was even tried.
        EXPECT_TRUE(opened.urls.isEmpty());
    }
}

TEST_F(NotePanelTest, NotesTypedInThePanelAreSavedAndShownWhenTheMapOpensAgain)
{
    TypeNote(QStringLiteral("Bring boots"));
    View()->setFocus();
    ModalAnswers answers;
    answers.File(Path(QStringLiteral("notes.vrb")));
    Trigger({QStringLiteral("&File"), QStringLiteral("Save &As...")});
    ASSERT_TRUE(answers.Wait());
    EXPECT_FALSE(ModelOf()->IsModified());
    Trigger({QStringLiteral("&File"), QStringLiteral("&New")});
    EXPECT_EQ(Shown(), QString());
    ASSERT_TRUE(Window()->load(Path(QStringLiteral("notes.vrb"))));
    ASSERT_EQ(Root()->Children().size(), 2u);
    // The opened map has nodes of its own, so the node is fetched from the root; pFirst_ belonged
    // to the map that File > New replaced.
    Node* pLoaded = Root()->Children()[0];
    EXPECT_EQ(Note(pLoaded), QStringLiteral("<p>Bring boots</p>"));
    Select(pLoaded);
    EXPECT_EQ(Shown(), QStringLiteral("Bring boots"));
    // Typing goes to the node of the opened map.
    TypeNote(QStringLiteral("!"));
    // The "!" lands behind the old text, so showing a note must leave the cursor at its end.
    EXPECT_EQ(Note(pLoaded), QStringLiteral("<p>Bring boots!</p>"));
}

} // namespace

#include "NotePanelTest.moc"
