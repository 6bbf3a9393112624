// Links and icons in the window: icons drawn before the text in their
// order, links followed by a click on their marker or Control-click, Back,
// broken and unsafe links refused, and files dropped onto nodes.
#include "WindowTestSupport.h"

#include "model/NodeMarks.h"
#include "states/SceneState.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace Quenmar::Savric::Support {

// Records the addresses the program hands to the desktop, instead of opening them.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls()
    {
        // Qt finds the handler by the slot's name, so "open" must stay the same as the slot below,
        // and the class needs Q_OBJECT for the lookup to work.
        for (const char* pszScheme : {"https", "http", "mailto", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(pszScheme), this, "open");
    }
    ~OpenedUrls() override
    {
        // The handlers are global to the process and point at this object, so they must go before
        // it does. The list has to match the constructor's.
        for (const char* pszScheme : {"https", "http", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(pszScheme));
    }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

namespace {

class Links : public WindowTest {
protected:
    // The view pixel at the point of the node's frame (x from its left edge,
    // y down from its top edge).
    QPoint PixelIn(Node* pNode, int nX, int nY)
    {
        // Map y grows upwards, so the top edge is Y() + Height(). With Y 100, height 30 and nY 10
        // the point is at 120, ten below the top at 130.
        return PixelAt(View(), pNode->X() + nX, pNode->Y() + pNode->Height() - nY);
    }
    QPoint MarkerPixel(Node* pNode)
    {
        int nX = 0, nY = 0, nSize = 0;
        // The box is relative to the node's frame, so half its size is added to reach the middle
        // of the marker. Callers update the layout first when they have just changed the link.
        pNode->LinkMarkBox(nX, nY, nSize);
        return PixelIn(pNode, nX + nSize / 2, nY + nSize / 2);
    }
    QRgb Colour(const QPoint& pixel) { return View()->grabFramebuffer().pixel(pixel); }
    void Click(Node* pNode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(View(), Qt::LeftButton, modifiers, PixelOf(View(), pNode));
    }
    // Idea(One, Two(Deep)), Two folded, One active.
    void BuildLinked(const QString& qstrLink)
    {
        // BuildIdea leaves Two active, so the node inserted next becomes Two's child. Escape ends
        // the typing.
        BuildIdea();
        Key(Qt::Key_Insert);
        Type(QStringLiteral("Deep"));
        Key(Qt::Key_Escape);
        pOne = Root()->Children().at(0);
        pTwo = Root()->Children().at(1);
        pDeep = pTwo->Children().at(0);
        pTwo->SetFolded(true);
        // SetLink takes no node, so One is made both the active and the only selected node before
        // the call. Tests can then call SetLink again to replace One's link.
        ModelOf()->SetActiveNode(pOne);
        ModelOf()->SetSelectedNodes({pOne});
        ASSERT_TRUE(ModelOf()->SetLink(qstrLink));
        GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
        // The fold and the link both change the drawing, so positions are worked out again before
        // a test turns them into pixels.
        ModelOf()->UpdateLayout();
    }

    // Set by BuildLinked and null until then. They belong to the map it built, so don't use them
    // after another map has been loaded.
    Node* pOne = nullptr;
    Node* pTwo = nullptr;
    Node* pDeep = nullptr;
};

// Each colour channel may differ by up to 39; alpha is ignored. The red and blue discs can't be
// confused: their red channels are 211 and 30, a difference of 181.
bool IsNear(QRgb pixel, QRgb expected)
{
    return std::abs(qRed(pixel) - qRed(expected)) < 40 && std::abs(qGreen(pixel) - qGreen(expected)) < 40 &&
           std::abs(qBlue(pixel) - qBlue(expected)) < 40;
}

} // namespace

TEST_F(Links, IconsAreDrawnBeforeTheTextInTheirOrderAndUndoAsOneStepEach)
{
    BuildIdea();
    Node* pTwo = Active();
    Trigger({"&Node", "&Icons", "Priority 1"});
    Trigger({"&Node", "&Icons", "Priority 8"});
    EXPECT_EQ(pTwo->Icons(), (std::vector<WString>{u"priority-1", u"priority-8"}));
    // Seen without the active node's mark over them.
    ModelOf()->SetActiveNode(Root());
    ModelOf()->SetSelectedNodes({Root()});
    ModelOf()->UpdateLayout();
    // Beside the digit, inside each disc: red first, blue second, then the text.
    const int nSize = pTwo->MarkSize();
    // A fifth of the icon's size in from its left edge: for a size of 20, that is 4.
    const QPoint first = PixelIn(pTwo, pTwo->IconX(0) + nSize / 5, pTwo->Height() / 2);
    const QPoint second = PixelIn(pTwo, pTwo->IconX(1) + nSize / 5, pTwo->Height() / 2);
    EXPECT_LT(first.x(), second.x());
    EXPECT_TRUE(IsNear(Colour(first), 0xffd32f2f)) << std::hex << Colour(first);
    EXPECT_TRUE(IsNear(Colour(second), 0xff1e88e5)) << std::hex << Colour(second);
    EXPECT_GE(pTwo->ContentLeft(), pTwo->IconX(1) + nSize);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pTwo->Icons(), std::vector<WString>{u"priority-1"});
    // This is the same pixel as before the undo, so it shows that the drawing follows the undo and
    // not just the icon list.
    EXPECT_FALSE(IsNear(Colour(second), 0xff1e88e5)) << std::hex << Colour(second);
    Trigger({"&Node", "&Icons", "Remove &All Icons"});
    EXPECT_TRUE(pTwo->Icons().empty());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pTwo->Icons(), std::vector<WString>{u"priority-1"});
}

TEST_F(Links, ClickingTheMarkerGoesToTheLinkedNodeAndBackReturns)
{
    // This link is only a placeholder: Deep's id is not known until the nodes exist, so the real
    // link is set afterwards.
    BuildLinked(QStringLiteral("#ID_1"));
    // A link to a node by its id: Deep's, hidden in a folded branch.
    ASSERT_TRUE(ModelOf()->SetLink(QString::fromStdU16String(NodeLink(pDeep->Id()))));
    ModelOf()->UpdateLayout();
    const QPoint marker = MarkerPixel(pOne);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, marker);
    EXPECT_EQ(Active(), pDeep);
    EXPECT_FALSE(pTwo->IsFolded());
    EXPECT_EQ(ModelOf()->SelectedNodes(), Model::NodeList{pDeep});

    Key(Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Active(), pOne);
    // Control-click follows it too.
    Click(pOne, Qt::ControlModifier);
    EXPECT_EQ(Active(), pDeep);
    Trigger({"&Node", "&Link", "&Back"});
    EXPECT_EQ(Active(), pOne);
    // Nothing more to go back to.
    Trigger({"&Node", "&Link", "&Back"});
    // Each follow was matched by one Back, so the history is empty by now and a further Back
    // leaves One active.
    EXPECT_EQ(Active(), pOne);
}

TEST_F(Links, BrokenAndUnsafeLinksAreRefusedAndNothingOpensWithoutAClick)
{
    OpenedUrls opened;
    const struct {
        QString qstrLink;
        const char* pszReason;
    } refused[] = {
        {QStringLiteral("#ID_99999"), "no longer exists"},
        {QStringLiteral("missing-file.txt"), "no longer exists"},
        {QStringLiteral("smb://server/share"), "only web and mail"},
    };
    BuildLinked(QStringLiteral("https://example.org/"));
    for (const auto& r : refused) {
        SCOPED_TRACE(r.qstrLink.toStdString());
        ASSERT_TRUE(ModelOf()->SetLink(r.qstrLink));
        // The answer is set up before the click that brings up the box. A refusal must leave One
        // active, so the next round clicks the same node.
        ModalAnswers answers;
        answers.Button(QMessageBox::Ok);
        Click(pOne, Qt::ControlModifier);
        ASSERT_TRUE(answers.Wait());
        EXPECT_EQ(answers.Titles(), QStringList{"Follow Link"});
        EXPECT_EQ(Active(), pOne);
    }
    EXPECT_TRUE(opened.urls.isEmpty());

    // A program next to the map is not started.
    QFile program(Path("run.sh"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("#!/bin/sh\n");
    program.close();
    // The file exists and is executable, so this refusal differs from the missing file in the
    // table above.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    ASSERT_TRUE(ModelOf()->SetLink(Path("run.sh")));
    {
        ModalAnswers answers;
        answers.Button(QMessageBox::Ok);
        Trigger({"&Node", "&Link", "&Follow Link"});
        ASSERT_TRUE(answers.Wait());
    }
    EXPECT_TRUE(opened.urls.isEmpty());

    // An ordinary web address does reach the recorder, query included, which shows that the empty
    // lists above were not due to a recorder that hears nothing.
    ASSERT_TRUE(ModelOf()->SetLink(QStringLiteral("https://example.org/a?b=1")));
    ModelOf()->UpdateLayout();
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, MarkerPixel(pOne));
    EXPECT_EQ(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a?b=1"))});
}

TEST_F(Links, MapsWithLinksOpenWithoutFollowingThemAndMapLinksOpenInTheEditor)
{
    OpenedUrls opened;
    BuildLinked(QStringLiteral("https://example.org/"));
    // The target map, with a node the link names.
    const QString qstrTarget = Path("target.vrb");
    ASSERT_TRUE(ModelOf()->Save(qstrTarget));
    // Read before the load, while pDeep's map is still open. Both files are saved from this map,
    // so the id names Deep in the target too.
    const int nDeep = pDeep->Id();
    ASSERT_TRUE(ModelOf()->SetLink(QStringLiteral("target.vrb#ID_%1").arg(nDeep)));
    ASSERT_TRUE(ModelOf()->Save(Path("source.vrb")));
    ASSERT_TRUE(Window()->load(Path("source.vrb")));
    EXPECT_TRUE(opened.urls.isEmpty());
    // Fetched afresh from the loaded map, since pOne came from the one before it.
    Node* pLinked = Root()->Children().at(0);
    EXPECT_FALSE(ModelOf()->LinkIsBroken(pLinked));

    Click(pLinked, Qt::ControlModifier);
    EXPECT_EQ(ModelOf()->MapFile(), QFileInfo(qstrTarget).absoluteFilePath());
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->Id(), nDeep);
    EXPECT_EQ(Text(Active()), QStringLiteral("Deep"));
    // The recorder also listens for "file", so an empty list means the target map was not handed
    // to the desktop.
    EXPECT_TRUE(opened.urls.isEmpty());
}

TEST_F(Links, DroppingAFileOrAddressOnANodeSetsItsLink)
{
    BuildIdea();
    // Two is the active node here, so a link on One shows that the drop goes by the pointer's
    // position.
    Node* pOne = Root()->Children().at(0);
    // Sends the view the events of a real drag in their order: enter, move, drop. It returns
    // whether the drop was accepted.
    const auto drop = [&](const QUrl& url) {
        QMimeData data;
        data.setUrls({url});
        const QPoint one = PixelOf(View(), pOne);
        QDragEnterEvent enter(one, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &enter);
        QDragMoveEvent move(one, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &move);
        QDropEvent dropped(QPointF(one), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(View(), &dropped);
        return dropped.isAccepted();
    };
    EXPECT_TRUE(drop(QUrl(QStringLiteral("https://example.org/page"))));
    EXPECT_EQ(pOne->Link(), u"https://example.org/page");
    EXPECT_TRUE(drop(QUrl::fromLocalFile(Path("notes.txt"))));
    // A local file is stored as a plain path, not as a file URL. The test does not create
    // notes.txt first.
    EXPECT_EQ(QString::fromStdU16String(pOne->Link()), Path("notes.txt"));
    // Each drop is its own undo step, so one undo brings back the web address from the first drop.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pOne->Link(), u"https://example.org/page");
}

} // namespace Quenmar::Savric::Support

#include "WindowLinksTest.moc"
