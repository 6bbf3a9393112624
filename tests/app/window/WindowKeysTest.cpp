// Keys in the real window: what reaches the map, what reaches a focused
// tool-bar field, and Tab.
#include "WindowTestSupport.h"

#include <QComboBox>
#include <QLineEdit>

namespace Quenmar::Savric::Support {
namespace {

class WindowKeys : public WindowTest {
protected:
    QComboBox* SizeBox() { return Window()->findChild<QComboBox*>(QStringLiteral("comboSize")); }
};

// A key that types nothing leaves the selected node selected, so the Delete
// after it deletes the node rather than erasing its text.
TEST_F(WindowKeys, KeysThatTypeNothingThenDeleteStillDeletesTheNode)
{
    for (int nKey : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End, Qt::Key_F5, Qt::Key_Alt}) {
        SCOPED_TRACE(nKey);
        BuildIdea();
        Key(nKey);
        EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
        Key(Qt::Key_Delete);
        EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne"));
        View()->newMap();
    }
}

TEST_F(WindowKeys, ShiftSpaceWhileEditingTypesASpaceAndDoesNotFold)
{
    BuildIdea();
    ModelOf()->SetActiveNode(Root());
    GLWidget::setSceneState(EditingSceneState::Instance(), ModelOf());
    Type(QStringLiteral("Big"));
    Key(Qt::Key_Space, Qt::ShiftModifier);
    Type(QStringLiteral("x"));
    EXPECT_EQ(Text(Root()), QStringLiteral("Big x"));
    EXPECT_FALSE(Root()->IsFolded());
    // Selected, the same key folds.
    Key(Qt::Key_Escape);
    Key(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(Root()->IsFolded());
}

// Tab never leaves the map: selecting it goes to the next sibling (Shift+Tab
// back), editing it ends the edit; the focus stays in the view throughout.
TEST_F(WindowKeys, TabStaysInTheMapInEveryState)
{
    BuildIdea();
    Node* pOne = Root()->Children().at(0);
    Node* pTwo = Root()->Children().at(1);
    ASSERT_EQ(QApplication::focusWidget(), View());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Active(), pOne);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Active(), pTwo);
    EXPECT_EQ(QApplication::focusWidget(), View());

    Key(Qt::Key_F2);
    Key(Qt::Key_Tab);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    EXPECT_EQ(Active(), pTwo);
    EXPECT_EQ(Text(pTwo), QStringLiteral("Two"));
    EXPECT_EQ(QApplication::focusWidget(), View());

    Key(Qt::Key_Escape);
    Key(Qt::Key_Tab);
    EXPECT_EQ(GLWidget::sceneState(), NavigationSceneState::Instance());
    EXPECT_EQ(QApplication::focusWidget(), View());
    // The next arrow key still reaches the map, not a font box.
    Key(Qt::Key_Escape);
    Key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), View());
}

// While the size box has the focus its keys are its own: none of the map's
// shortcuts fires, and Return applies the typed size.
TEST_F(WindowKeys, AFocusedSizeBoxKeepsItsKeys)
{
    BuildIdea();
    Node* pTwo = Active();
    SizeBox()->setFocus();
    // Keys go where the focus really is.
    QWidget* pField = QApplication::focusWidget();
    ASSERT_TRUE(pField == SizeBox() || pField == SizeBox()->lineEdit());
    SizeBox()->lineEdit()->selectAll();
    for (int nKey : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Backspace})
        QTest::keyClick(pField, static_cast<Qt::Key>(nKey));
    QTest::keyClick(pField, Qt::Key_Space, Qt::ShiftModifier);
    QTest::keyClick(pField, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne\n\tTwo"));
    EXPECT_FALSE(pTwo->IsFolded());
    SizeBox()->lineEdit()->selectAll();
    QTest::keyClicks(pField, QStringLiteral("22"));
    QTest::keyClick(pField, Qt::Key_Return);
    EXPECT_EQ(pTwo->FirstCharacter()->FontHeight(), 22);
    EXPECT_EQ(Tree(Root()), QStringLiteral("Idea\n\tOne\n\tTwo"));
}

// One is drawn right of the root, Two left of it: the arrows go the way they
// point on both sides, Alt+Up/Down reorder, and the classic keys are a
// stored choice of the Node menu.
TEST_F(WindowKeys, ArrowKeysOnBothSidesAndTheClassicChoice)
{
    BuildIdea();
    Node* pOne = Root()->Children().at(0);
    Node* pTwo = Root()->Children().at(1);
    const struct {
        int nKey;
        Node* pExpected;
    } steps[] = {{Qt::Key_Right, Root()}, {Qt::Key_Right, pOne}, {Qt::Key_Right, pOne},
                 {Qt::Key_Left, Root()},  {Qt::Key_Left, pTwo},  {Qt::Key_Left, pTwo}};
    for (const auto& step : steps) {
        Key(step.nKey);
        EXPECT_EQ(Active(), step.pExpected) << Text(Active()).toStdString();
    }
    // Alt+Left on the left side goes outwards: Two cannot, it has no sibling above on its side.
    Key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(pTwo->Parent(), Root());

    QAction* pClassic = MenuAction({"&Node", "&Arrow Keys", "By Sibling &Order"});
    ASSERT_NE(pClassic, nullptr);
    pClassic->trigger();
    ModelOf()->SetActiveNode(pOne);
    Key(Qt::Key_Right);
    EXPECT_EQ(Active(), pTwo);
    Key(Qt::Key_Up);
    EXPECT_EQ(Active(), Root());
    // The next window starts with the choice.
    Stop();
    Start();
    EXPECT_TRUE(MenuAction({"&Node", "&Arrow Keys", "By Sibling &Order"})->isChecked());
    EXPECT_FALSE(ModelOf()->ArrowKeysOnScreen());
    MenuAction({"&Node", "&Arrow Keys", "On &Screen"})->trigger();
    EXPECT_TRUE(ModelOf()->ArrowKeysOnScreen());
}

} // namespace
} // namespace Quenmar::Savric::Support
