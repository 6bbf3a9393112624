// Building and changing a map with keyboard and mouse in the real window.
#include "WindowTestSupport.h"
#include "base/Limits.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "states/SceneState.h"
#include "support/SettleCamera.h"

#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDockWidget>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QStatusBar>
#include <QToolBar>

namespace Quenmar::Savric::Support {
namespace {

using Editing = WindowTest;

TEST_F(Editing, TypingCreatingAndNavigatingAsAUserDoes)
{
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    Type(QStringLiteral("Idea"));
    EXPECT_EQ(Text(Root()), QStringLiteral("Idea"));

    // Insert while editing: a child, still editing.
    Key(Qt::Key_Insert);
    Type(QStringLiteral("One"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    // Return on a selected node: a sibling after it.
    Key(Qt::Key_Return);
    Type(QStringLiteral("Two"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne\n\tTwo"));

    // Two is drawn left of the root, One right of it: the arrows go the way they point.
    Key(Qt::Key_Right);
    EXPECT_EQ(Active(), Root());
    Key(Qt::Key_Right);
    EXPECT_EQ(Text(Active()), QStringLiteral("One"));

    // F2 edits with the whole text selected; Backspace clears it.
    Key(Qt::Key_F2);
    Key(Qt::Key_Backspace);
    Type(QStringLiteral("First"));
    Key(Qt::Key_Escape);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tFirst\n\tTwo"));
    // Escape in selection gives up the node; Escape again comes back to the root.
    Key(Qt::Key_Escape);
    EXPECT_EQ(GLWidget::sceneState(), NavigationSceneState::Instance());
    Key(Qt::Key_Escape);
    EXPECT_EQ(Active(), Root());
}

TEST_F(Editing, NodeActionsFollowTheSceneState)
{
    QAction* pNewNode = MenuAction({"&Node", "&Node"});
    QAction* pPaste = MenuAction({"&Edit", "&Paste"});
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    EXPECT_FALSE(pNewNode->isEnabled());
    EXPECT_TRUE(pPaste->isEnabled());
    Key(Qt::Key_Escape);
    EXPECT_TRUE(pNewNode->isEnabled());
    EXPECT_TRUE(pPaste->isEnabled());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(pNewNode->isEnabled());
    EXPECT_FALSE(pPaste->isEnabled());
    QApplication::clipboard()->clear();
}

TEST_F(Editing, UndoRedoAndFolding)
{
    BuildIdea();
    QAction* pUndo = MenuAction({"&Edit", "&Undo"});
    QAction* pRedo = MenuAction({"&Edit", "&Redo"});
    EXPECT_TRUE(pUndo->isEnabled());
    EXPECT_FALSE(pRedo->isEnabled());
    Key(Qt::Key_Delete);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne\n\tTwo"));
    EXPECT_TRUE(pRedo->isEnabled());
    pRedo->trigger();
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne"));

    ModelOf()->SetActiveNode(Root());
    Key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(Root()->IsFolded());
    MenuAction({"&Node", "&Folding"})->trigger();
    EXPECT_FALSE(Root()->IsFolded());
}

TEST_F(Editing, ClickingANodeSelectsItAndDroppingOnAnotherMovesIt)
{
    BuildIdea();
    Node* pOne = Root()->Children().at(0);
    Node* pTwo = Root()->Children().at(1);
    const QPoint two = PixelOf(View(), pTwo);
    ASSERT_GE(two.x(), 0);
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, two);
    EXPECT_EQ(Active(), pTwo);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());

    // The drag itself is the platform's; the view sees its enter, move and
    // drop. Dropped on the outer half of One, Two becomes its child.
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pOne->GetBounds(nX, nY, nWidth, nHeight);
    const QPoint one = PixelAt(View(), nX + nWidth * 3 / 4, nY + nHeight / 2);
    QMimeData data;
    data.setText(Text(pTwo));
    QDragEnterEvent enter(one, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &enter);
    QDragMoveEvent move(one, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &move);
    QDropEvent drop(QPointF(one), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View(), &drop);
    EXPECT_EQ(pTwo->Parent(), pOne);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne\n\t\tTwo"));
}

TEST_F(Editing, RubberBandSelectsNodesAndCutRemovesThem)
{
    // Idea -> One -> A, B: A and B stack on the right of One.
    BuildIdea();
    ModelOf()->SetActiveNode(Root()->Children().at(0));
    for (const char* pszName : {"A", "B"}) {
        ModelOf()->SetActiveNode(Root()->Children().at(0));
        GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
        Key(Qt::Key_Insert);
        Type(QString::fromLatin1(pszName));
    }
    Key(Qt::Key_Escape);
    Node* pOne = Root()->Children().at(0);
    ASSERT_EQ(pOne->Children().size(), 2u);
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pOne->Children().at(0)->SubtreeBounds(nX, nY, nWidth, nHeight);
    int nX2 = 0, nY2 = 0, nWidth2 = 0, nHeight2 = 0;
    pOne->Children().at(1)->SubtreeBounds(nX2, nY2, nWidth2, nHeight2);
    const int nLeft = std::min(nX, nX2), nRight = std::max(nX + nWidth, nX2 + nWidth2);
    const int nBottom = std::min(nY, nY2), nTop = std::max(nY + nHeight, nY2 + nHeight2);
    // From empty space right of and above both, to the gap left of and below them.
    const QPoint from = PixelAt(View(), nRight + 30, nTop + 30);
    const QPoint to = PixelAt(View(), nLeft - 10, nBottom - 10);

    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(View(), from + QPoint(-10, 10));
    QTest::mouseMove(View(), to);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, to);
    // The caught nodes are ready for node commands.
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    EXPECT_EQ(ModelOf()->SelectedNodes().size(), 2u);

    MenuAction({"&Edit", "Cu&t"})->trigger();
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne\n\tTwo"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("A\nB"));
}

TEST_F(Editing, CopyAndPasteASubtreeAsIndentedText)
{
    BuildIdea();
    Node* pTwo = Active();
    Key(Qt::Key_Insert);
    Type(QStringLiteral("Deep"));
    Key(Qt::Key_Escape);
    ModelOf()->SetActiveNode(Root());
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Idea\n\tOne\n\tTwo\n\t\tDeep"));

    // Pasted on a selected node, the lines become nodes below it.
    ModelOf()->SetActiveNode(pTwo);
    Key(Qt::Key_Escape);
    Key(Qt::Key_Escape);
    ModelOf()->SetActiveNode(pTwo);
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Tree(pTwo), QStringLiteral("Two\n\tDeep\n\tIdea\n\t\tOne\n\t\tTwo\n\t\t\tDeep"));
}

// Cut, paste somewhere else and undo with the keys: the node comes back
// with its note and format each time; copy pastes a second one.
TEST_F(Editing, CutCopyAndPasteKeepTheNoteAndFormatOfANode)
{
    BuildIdea();
    Node* pTwo = Active();
    Node* pOne = Root()->Children().at(0);
    ASSERT_TRUE(ModelOf()->ChangeNote(pOne, u"<p>note of one</p>"));
    ModelOf()->GetDocument()->ApplyFont(pOne, u"Tahoma", 14, 3, 0xFF0000FF, 0xFFFFFFFF);
    ModelOf()->SetActiveNode(pOne);
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    Key(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tTwo"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("One"));

    ModelOf()->SetActiveNode(pTwo);
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Tree(Root()), QStringLiteral("Idea\n\tTwo\n\t\tOne"));
    Node* pPasted = pTwo->FirstChild();
    EXPECT_EQ(pPasted->Note(), u"<p>note of one</p>");
    ASSERT_NE(pPasted->FirstCharacter(), nullptr);
    EXPECT_EQ(pPasted->FirstCharacter()->Style(), 3);
    EXPECT_EQ(pPasted->FirstCharacter()->GetColor(), 0xFF0000FFu);

    // Copy of the pasted node, pasted on the root: a second one, note and all.
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    Key(Qt::Key_C, Qt::ControlModifier);
    ModelOf()->SetActiveNode(Root());
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Tree(Root()), QStringLiteral("Idea\n\tTwo\n\t\tOne\n\tOne"));
    EXPECT_EQ(Root()->Children().back()->Note(), u"<p>note of one</p>");

    // Undo takes back both pastes, then the cut: the original node is back.
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(Root()->Children().size(), 2u);
    Node* pBack = Root()->Children().at(0);
    EXPECT_EQ(Text(pBack), QStringLiteral("One"));
    EXPECT_EQ(pBack->Note(), u"<p>note of one</p>");
    EXPECT_FALSE(pTwo->HasChildren());
}

// The fragment is what another instance of the program reads: a clipboard
// holding only it (and the text) pastes the same nodes.
TEST_F(Editing, AFragmentFromAnotherInstancePastesTheNodes)
{
    BuildIdea();
    Node* pOne = Root()->Children().at(0);
    ASSERT_TRUE(ModelOf()->ChangeNote(pOne, u"<p>n</p>"));
    ModelOf()->SetActiveNode(pOne);
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    Key(Qt::Key_C, Qt::ControlModifier);
    const QMimeData* pCopied = QApplication::clipboard()->mimeData();
    ASSERT_NE(pCopied, nullptr);
    auto* pElsewhere = new QMimeData;
    pElsewhere->setText(pCopied->text());
    pElsewhere->setData(QLatin1String(Model::FragmentMimeType), pCopied->data(QLatin1String(Model::FragmentMimeType)));
    QApplication::clipboard()->setMimeData(pElsewhere);

    ModelOf()->SetActiveNode(Root()->Children().at(1));
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    Key(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne\n\tTwo\n\t\tOne"));
    EXPECT_EQ(Root()->Children().at(1)->FirstChild()->Note(), u"<p>n</p>");
}

// At the deepest level a map can hold, Insert and pasting nodes are refused
// with a message that says why, and the map stays as it was.
TEST_F(Editing, NothingGoesBelowTheDeepestLevelAndTheStatusBarSaysWhy)
{
    Document* pDocument = ModelOf()->GetDocument();
    Node* pDeepest = Root();
    for (int nLevel = 1; nLevel < kMaxNodeDepth; ++nLevel)
        pDeepest = pDocument->NewNode(pDeepest);
    pDocument->UpdateLayout();
    ModelOf()->SetActiveNode(pDeepest);
    GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    const std::size_t nUndoSteps = pDocument->History().UndoCount();
    QApplication::clipboard()->setText(QStringLiteral("pasted\n\tbelow"));
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Insert, Qt::NoModifier}, std::pair{Qt::Key_V, Qt::ControlModifier}}) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        Window()->statusBar()->clearMessage();
        Key(key, modifiers);
        EXPECT_FALSE(pDeepest->HasChildren());
        EXPECT_EQ(pDocument->History().UndoCount(), nUndoSteps);
        EXPECT_EQ(Window()->statusBar()->currentMessage(),
                  QStringLiteral(
                      "This node is at the deepest level a map can hold (2,000 levels): nothing can go below it."));
    }
    // A sibling stays within the limit.
    Key(Qt::Key_Return);
    EXPECT_EQ(pDeepest->Parent()->Children().size(), 2u);
}

// A child node: plain black text, unlike the bold white root.
TEST_F(Editing, FontSizeStyleAndColourApplyToTheActiveNode)
{
    Key(Qt::Key_Insert);
    Type(QStringLiteral("Styled"));
    Key(Qt::Key_Escape);
    Node* pNode = Active();
    auto* pFont = Window()->findChild<QFontComboBox*>();
    auto* pSize = Window()->findChild<QComboBox*>(QStringLiteral("comboSize"));
    const int nFamily = std::max(0, pFont->findText(QStringLiteral("DejaVu Sans")));
    const QString strFamily = pFont->itemText(nFamily);
    pFont->setCurrentIndex(nFamily);
    emit pFont->textActivated(strFamily);
    ASSERT_NE(pNode->FirstCharacter(), nullptr);
    WString strName;
    ModelOf()->GetFontFamily(pNode->FirstCharacter()->FontFamily(), strName);
    EXPECT_EQ(QString::fromStdU16String(strName), strFamily);
    EXPECT_EQ(QApplication::focusWidget(), View());

    // Return in the size box applies the size; it does not create a node.
    pSize->setFocus();
    pSize->lineEdit()->selectAll();
    QTest::keyClicks(pSize->lineEdit(), QStringLiteral("20"));
    QTest::keyClick(pSize->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(pNode->FirstCharacter()->FontHeight(), 20);
    EXPECT_EQ(Root()->Children().size(), 1u);
    // 0 is no size: nothing changes, and it does not become an item.
    pSize->setFocus();
    pSize->lineEdit()->selectAll();
    QTest::keyClicks(pSize->lineEdit(), QStringLiteral("0"));
    QTest::keyClick(pSize->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(pNode->FirstCharacter()->FontHeight(), 20);
    EXPECT_EQ(pSize->findText(QStringLiteral("0")), -1);
    // Delete in the size box edits the text, not the map.
    QTest::keyClick(pSize->lineEdit(), Qt::Key_Home);
    QTest::keyClick(pSize->lineEdit(), Qt::Key_Delete);
    EXPECT_EQ(Root()->Children().size(), 1u);
    EXPECT_EQ(pSize->currentText(), QString());

    // Styles are applied with the size the box shows.
    pSize->setEditText(QStringLiteral("20"));

    const struct {
        const char* pszAction;
        int nStyle;
    } steps[] = {{"&Bold", 1}, {"&Italic", 3}, {"&Underline", 7}, {"&Bold", 6}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.pszAction);
        MenuAction({"F&ormat", step.pszAction})->trigger();
        EXPECT_EQ(pNode->FirstCharacter()->Style(), step.nStyle);
        EXPECT_EQ(pNode->FirstCharacter()->FontHeight(), 20);
    }
    // The tool bar sets no text background: the text keeps having none.
    EXPECT_EQ(pNode->FirstCharacter()->BackColor(), 0xFFFFFFFFu);
}

TEST_F(Editing, FamilyWithAnInvalidSizeFocusesTheSizeBox)
{
    auto* pFont = Window()->findChild<QFontComboBox*>();
    auto* pSize = Window()->findChild<QComboBox*>(QStringLiteral("comboSize"));
    const Int16 nHeight = Root()->FirstCharacter()->FontHeight();
    pSize->setEditText(QStringLiteral("big"));
    emit pFont->textActivated(pFont->itemText(0));
    EXPECT_EQ(Root()->FirstCharacter()->FontHeight(), nHeight);
    EXPECT_TRUE(pSize->hasFocus() || QApplication::focusWidget() == pSize->lineEdit());
}

// A family the system does not have (the root's) shows no item; styling the
// node keeps its family rather than sending an empty one.
TEST_F(Editing, StylingANodeWhoseFamilyIsNotInstalledKeepsTheFamily)
{
    WString strBefore;
    ModelOf()->GetFontFamily(Root()->FirstCharacter()->FontFamily(), strBefore);
    auto* pFont = Window()->findChild<QFontComboBox*>();
    if (pFont->findText(QString::fromStdU16String(strBefore)) >= 0)
        GTEST_SKIP() << "the root's family is installed here";
    // The box shows the family the text is drawn in; the node keeps its own.
    EXPECT_EQ(pFont->currentText(), QFontInfo(QFont(QString::fromStdU16String(strBefore))).family());
    MenuAction({"F&ormat", "&Italic"})->trigger();
    WString strAfter;
    ModelOf()->GetFontFamily(Root()->FirstCharacter()->FontFamily(), strAfter);
    EXPECT_EQ(strAfter, strBefore);
    EXPECT_EQ(Root()->FirstCharacter()->Style() & 2, 2);
}

TEST_F(Editing, ActiveNodeShowsItsFormatInTheToolBar)
{
    Type(QStringLiteral("Big"));
    Key(Qt::Key_Escape);
    auto* pSize = Window()->findChild<QComboBox*>(QStringLiteral("comboSize"));
    pSize->setEditText(QStringLiteral("36"));
    QMetaObject::invokeMethod(Window(), "textSize", Q_ARG(QString, QStringLiteral("36")));
    MenuAction({"F&ormat", "&Underline"})->trigger();
    Key(Qt::Key_Insert);
    Key(Qt::Key_Escape);
    EXPECT_NE(pSize->currentText(), QStringLiteral("36"));
    ModelOf()->SetActiveNode(Root());
    EXPECT_EQ(pSize->currentText(), QStringLiteral("36"));
    EXPECT_TRUE(MenuAction({"F&ormat", "&Underline"})->isChecked());
    EXPECT_EQ(MenuAction({"F&ormat", "&Bold"})->isChecked(), (Root()->FirstCharacter()->Style() & 1) != 0);
    // No active node: the format controls rest.
    ModelOf()->SetActiveNode(nullptr);
    EXPECT_FALSE(pSize->isEnabled());
    EXPECT_FALSE(MenuAction({"F&ormat", "I&mage"})->isEnabled());
    EXPECT_TRUE(MenuAction({"F&ormat", "Back&ground Color..."})->isEnabled());
}

TEST_F(Editing, ZoomKeysMoveTheCameraAndTheSlider)
{
    auto* pSlider = Window()->statusBar()->findChild<QSlider*>();
    const struct {
        int nKey;
        double fRatio;
    } keys[] = {{Qt::Key_Plus, 0.9}, {Qt::Key_Equal, 0.9}, {Qt::Key_Minus, 1 / 0.9}};
    for (const auto& k : keys) {
        const float fBefore = View()->eye().z;
        Key(k.nKey, Qt::ControlModifier);
        SettleCamera(*View()); // the zoom animates
        EXPECT_NEAR(View()->eye().z, fBefore * k.fRatio, 0.5) << k.nKey;
    }
    EXPECT_EQ(pSlider->value(), View()->zoomStep());
    EXPECT_EQ(View()->zoomStep(), 51);
    // The slider moves the camera to its steps.
    pSlider->setValue(99);
    EXPECT_EQ(View()->eye().z, GLWidget::zoomDistance(99));
    Key(Qt::Key_0, Qt::ControlModifier); // fit the map
    SettleCamera(*View());
    EXPECT_LT(View()->zoomStep(), 99);
    EXPECT_EQ(pSlider->value(), View()->zoomStep());
}

TEST_F(Editing, FullScreenShowsOnlyTheMapAndEscapeLeaves)
{
    QAction* pFull = MenuAction({"&View", "F&ullscreen"});
    pFull->trigger();
    EXPECT_TRUE(Window()->isFullScreen());
    EXPECT_TRUE(pFull->isChecked());
    EXPECT_FALSE(Window()->menuBar()->isVisible());
    EXPECT_FALSE(Window()->statusBar()->isVisible());
    for (QToolBar* pBar : Window()->findChildren<QToolBar*>())
        EXPECT_EQ(pBar->isVisible(), pBar->windowTitle() == QLatin1String("View Actions"));
    auto* pNotes = Window()->findChild<QDockWidget*>(QStringLiteral("notePanel"));
    ASSERT_NE(pNotes, nullptr);
    EXPECT_FALSE(pNotes->isVisible());

    QTest::keyClick(Window(), Qt::Key_Escape);
    EXPECT_FALSE(Window()->isFullScreen());
    EXPECT_FALSE(pFull->isChecked());
    EXPECT_TRUE(Window()->menuBar()->isVisible());
    for (QToolBar* pBar : Window()->findChildren<QToolBar*>())
        EXPECT_EQ(pBar->isVisible(), pBar->windowTitle() != QLatin1String("View Actions"));
    EXPECT_TRUE(pNotes->isVisible());

    pFull->trigger();
    EXPECT_TRUE(Window()->isFullScreen());
    pFull->trigger();
    EXPECT_FALSE(Window()->isFullScreen());
}

TEST_F(Editing, AboutBoxNamesTheVersion)
{
    ModalAnswers answers;
    answers.Button(QMessageBox::Ok);
    Trigger({"&Help", "&About"});
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(answers.Titles().value(0), QStringLiteral("About Vorbel"));
    EXPECT_TRUE(answers.Texts().value(0).contains(QStringLiteral("Vorbel(version 0.7.0) is a mindmapping tool.")));
    EXPECT_TRUE(answers.Texts().value(0).contains(QStringLiteral("wikipedia.org/wiki/Mind_map")));
}

TEST_F(Editing, InsertingAnImage)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(Path("pic.png")));
    ModalAnswers answers;
    answers.File(Path("pic.png"));
    Key(Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(answers.Titles().value(0), QStringLiteral("Open Image"));
    const Image* pImage = nullptr;
    for (GlyphContent* pContent : Root()->Contents())
        if (auto* pCandidate = dynamic_cast<Image*>(pContent))
            pImage = pCandidate;
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->PictureWidth(), 8);
    EXPECT_EQ(pImage->PictureHeight(), 6);
    EXPECT_EQ(pImage->DataSize(), 8 * 6 * 4);
}

} // namespace
} // namespace Quenmar::Savric::Support
