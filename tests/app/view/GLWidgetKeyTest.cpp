// Keys and input-method text reach the current scene state.
#include "GLWidgetTestSupport.h"

#include <QInputMethodEvent>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

using KeyTest = ViewTest;

TEST_F(KeyTest, TypingReplacesTheFreshRootText)
{
    QTest::keyClicks(&View(), "Hub");
    EXPECT_EQ(Text(Root()), "Hub");
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
}

TEST_F(KeyTest, EscapeLeavesEditingThenSelection)
{
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    QTest::keyClick(&View(), Qt::Key_Insert); // a child of the root, in the selection state
    EXPECT_EQ(Root()->Children().size(), 1u);
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_EQ(GLWidget::sceneState(), NavigationSceneState::Instance());
}

TEST_F(KeyTest, InputMethodPassesPreeditBeforeCommit)
{
    // Composition first: provisional text over the selected text.
    QInputMethodEvent preedit("k", {});
    preedit.setCommitString("ignored"); // with both set only the pre-edit text counts
    QApplication::sendEvent(&View(), &preedit);
    EXPECT_EQ(Text(Root()), "k");

    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\xC3\xBC")); // u with diaeresis
    QApplication::sendEvent(&View(), &commit);
    EXPECT_EQ(Text(Root()), QString::fromUtf8("\xC3\xBC")); // the commit replaced the composition
}

} // namespace
