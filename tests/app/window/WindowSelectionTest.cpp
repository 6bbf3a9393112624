// Acting on several selected nodes at once, colours chosen in a dialog, and
// undo in the steps the user made, in the real window.
#include "WindowTestSupport.h"
#include "model/Document.h"
#include "model/GlyphContent.h"

#include <QClipboard>
#include <QColorDialog>

namespace Quenmar::Savric::Support {
namespace {

class WindowSelection : public WindowTest {
protected:
    // Idea -> One, Two, Three; the active node selected.
    void BuildThree()
    {
        BuildIdea();
        Key(Qt::Key_Return);
        Type(QStringLiteral("Three"));
        Key(Qt::Key_Escape);
    }
    Node* Top(int nIndex) { return Root()->Children().at(static_cast<std::size_t>(nIndex)); }
    void Click(Node* pNode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(View(), Qt::LeftButton, modifiers, PixelOf(View(), pNode));
    }
    std::size_t Steps() { return ModelOf()->GetDocument()->History().UndoCount(); }
    QColorDialog* VisibleColorDialog()
    {
        for (QColorDialog* pDialog : Window()->findChildren<QColorDialog*>())
            if (pDialog->isVisible())
                return pDialog;
        return nullptr;
    }
};

TEST_F(WindowSelection, ControlAndShiftClicksBuildTheSelectionAndDeleteTakesItAsOneStep)
{
    BuildThree();
    Click(Top(0));
    Click(Top(1), Qt::ControlModifier);
    Click(Top(2), Qt::ControlModifier);
    EXPECT_EQ(ModelOf()->SelectedNodes().size(), 3u);
    // Control-click again takes a node out; the last one added is active.
    Click(Top(1), Qt::ControlModifier);
    EXPECT_EQ(ModelOf()->SelectedNodes(), (Model::NodeList{Top(0), Top(2)}));
    EXPECT_EQ(Active(), Top(2));
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());

    const std::size_t nSteps = Steps();
    Key(Qt::Key_Delete);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tTwo"));
    EXPECT_EQ(Steps(), nSteps + 1);
    EXPECT_EQ(MenuAction({"&Edit", "&Undo"})->text(), QStringLiteral("&Undo Delete Node"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne\n\tTwo\n\tThree"));

    // Shift-click takes in the siblings between the active node and the click.
    Click(Top(0));
    Click(Top(2), Qt::ShiftModifier);
    EXPECT_EQ(ModelOf()->SelectedNodes(), (Model::NodeList{Top(0), Top(1), Top(2)}));
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("One\nTwo\nThree"));
}

// Each selected node takes the change the user made and keeps the rest of its
// format; the whole change is one undo step.
TEST_F(WindowSelection, StylingASelectionIsOneStepAndKeepsEachNodesOtherFormat)
{
    BuildThree();
    Click(Top(0));
    QMetaObject::invokeMethod(Window(), "textSize", Q_ARG(QString, QStringLiteral("30")));
    ASSERT_EQ(Top(0)->FirstCharacter()->FontHeight(), 30);
    const Int16 nThreeHeight = Top(2)->FirstCharacter()->FontHeight();
    Click(Top(2), Qt::ControlModifier);

    const std::size_t nSteps = Steps();
    MenuAction({"F&ormat", "&Bold"})->trigger();
    for (Node* pNode : {Top(0), Top(2)})
        EXPECT_EQ(pNode->FirstCharacter()->Style() & StyleBold, StyleBold) << Text(pNode).toStdString();
    EXPECT_EQ(Top(1)->FirstCharacter()->Style() & StyleBold, 0);
    EXPECT_EQ(Top(0)->FirstCharacter()->FontHeight(), 30);
    EXPECT_EQ(Top(2)->FirstCharacter()->FontHeight(), nThreeHeight);
    EXPECT_EQ(Steps(), nSteps + 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    for (Node* pNode : {Top(0), Top(2)})
        EXPECT_EQ(pNode->FirstCharacter()->Style() & StyleBold, 0) << Text(pNode).toStdString();
}

// Nothing happens while the user tries colours; OK applies the colour as
// one step, Cancel leaves no step at all.
TEST_F(WindowSelection, ColourDialogAppliesOnOkOnly)
{
    Key(Qt::Key_Insert);
    Type(QStringLiteral("Ink"));
    Key(Qt::Key_Escape);
    Node* pNode = Active();
    const Color before = pNode->FirstCharacter()->GetColor();
    const std::size_t nSteps = Steps();
    MenuAction({"F&ormat", "&Color..."})->trigger();
    QColorDialog* pDialog = VisibleColorDialog();
    ASSERT_NE(pDialog, nullptr);
    pDialog->setCurrentColor(QColor(200, 0, 0));
    EXPECT_EQ(pNode->FirstCharacter()->GetColor(), before);
    pDialog->reject();
    EXPECT_EQ(pNode->FirstCharacter()->GetColor(), before);
    EXPECT_EQ(Steps(), nSteps);

    MenuAction({"F&ormat", "&Color..."})->trigger();
    pDialog->setCurrentColor(QColor(0, 0, 200));
    pDialog->setCurrentColor(QColor(0, 200, 0));
    pDialog->accept();
    EXPECT_EQ(pNode->FirstCharacter()->GetColor(), QColor(0, 200, 0).rgba());
    EXPECT_EQ(Steps(), nSteps + 1);
    EXPECT_EQ(MenuAction({"&Edit", "&Undo"})->text(), QStringLiteral("&Undo Format"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pNode->FirstCharacter()->GetColor(), before);
}

TEST_F(WindowSelection, BackgroundColourIsOneStepOnOk)
{
    Document* pDocument = ModelOf()->GetDocument();
    const Color before = pDocument->BackgroundColor();
    const std::size_t nSteps = Steps();
    MenuAction({"F&ormat", "Back&ground Color..."})->trigger();
    QColorDialog* pDialog = VisibleColorDialog();
    ASSERT_NE(pDialog, nullptr);
    pDialog->setCurrentColor(QColor(0, 90, 0));
    EXPECT_EQ(pDocument->BackgroundColor(), before);
    pDialog->reject();
    EXPECT_EQ(Steps(), nSteps);

    MenuAction({"F&ormat", "Back&ground Color..."})->trigger();
    pDialog->setCurrentColor(QColor(0, 90, 0));
    pDialog->accept();
    EXPECT_EQ(pDocument->BackgroundColor(), QColor(0, 90, 0).rgba());
    EXPECT_EQ(View()->grabFramebuffer().pixelColor(2, 2), QColor(0, 90, 0));
    EXPECT_EQ(Steps(), nSteps + 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pDocument->BackgroundColor(), before);
}

// Typing until the edit ends is one step: one undo gives back the whole text.
TEST_F(WindowSelection, TypingIsOneUndoStepNamedInTheEditMenu)
{
    Key(Qt::Key_Insert);
    Key(Qt::Key_Escape);
    Node* pNode = Active();
    const QString strBefore = Text(pNode);
    Key(Qt::Key_F2);
    Type(QStringLiteral("Hello"));
    Key(Qt::Key_Backspace);
    Type(QStringLiteral("o!"));
    Key(Qt::Key_Return);
    EXPECT_EQ(Text(pNode), QStringLiteral("Hello!"));
    QAction* pUndo = MenuAction({"&Edit", "&Undo"});
    EXPECT_EQ(pUndo->text(), QStringLiteral("&Undo Typing"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(pNode), strBefore);
    EXPECT_EQ(MenuAction({"&Edit", "&Redo"})->text(), QStringLiteral("&Redo Typing"));
    EXPECT_EQ(pUndo->text(), QStringLiteral("&Undo New Node"));
}

} // namespace
} // namespace Quenmar::Savric::Support
