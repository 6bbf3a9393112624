// Long node texts wrap in the real window, at a width the user can change.
#include "WindowTestSupport.h"
#include "model/GlyphContent.h"

#include <QInputDialog>

namespace Quenmar::Savric::Support {
namespace {

using WindowWrap = WindowTest;

int WidthOf(Node* pNode)
{
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
    return nWidth;
}

int RowsOf(Node* pNode)
{
    // Counts the top-level elements of the node's composition, taken here as one per row.
    return static_cast<int>(pNode->Composition()->Elements().size());
}

TEST_F(WindowWrap, ALongTypedTextWrapsAndTheWidthIsAPreference)
{
    EXPECT_EQ(ModelOf()->WrapWidth(), 400);
    Key(Qt::Key_Insert);
    // 32 characters repeated 4 times make 128, enough to pass the default width.
    const QString qstrLong = QStringLiteral("a long text that goes on and on ").repeated(4);
    Type(qstrLong);
    Key(Qt::Key_Escape);
    Node* pNode = Active();
    EXPECT_GT(RowsOf(pNode), 1);
    // The limit applies to the text, while the bounds include the padding, counted here as equal
    // on both sides.
    EXPECT_LE(WidthOf(pNode), 400 + 2 * pNode->PaddingLeft());

    ModalAnswers answers;
    // Queued before Trigger, which returns only after the dialog closes.
    answers.Then([](QWidget* pWidget) {
        auto* pDialog = qobject_cast<QInputDialog*>(pWidget);
        ASSERT_NE(pDialog, nullptr);
        EXPECT_EQ(pDialog->intValue(), 400);
        // 0 turns wrapping off, so the existing node goes back to a single row.
        pDialog->setIntValue(0);
        pDialog->accept();
    });
    Trigger({"&View", "&Wrap Width..."});
    EXPECT_TRUE(answers.Done());
    EXPECT_EQ(answers.Unexpected(), 0);
    EXPECT_EQ(RowsOf(pNode), 1);
    EXPECT_GT(WidthOf(pNode), 400 + 2 * pNode->PaddingLeft());

    // The choice outlives the window.
    ModelOf()->SetModified(false);
    // Clearing the modified mark lets the window close without a question.
    ASSERT_TRUE(Close());
    Stop();
    Start();
    EXPECT_EQ(ModelOf()->WrapWidth(), 0);
}

} // namespace
} // namespace Quenmar::Savric::Support
