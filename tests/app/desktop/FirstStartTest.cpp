// What a new user sees first: a window that fits the screen, a title naming
// the map and its unsaved changes, a font box naming the font drawn.
#include "app/window/WindowTestSupport.h"

#include <QFontComboBox>
#include <QFontDatabase>
#include <QScreen>
#include <QWindow>

namespace Quenmar::Savric::Support {
namespace {

class Title : public WindowTest {
protected:
    // The title the window system shows, with the modified mark resolved.
    QString Shown() { return Window()->windowHandle()->title(); }
    void SaveAs(const QString& strPath)
    {
        ModalAnswers answers;
        answers.File(strPath);
        Trigger({"&File", "Save &As..."});
        ASSERT_TRUE(answers.Done());
    }
};

TEST_F(Title, FollowsTheModifiedStateThroughEditsUndoAndSave)
{
    EXPECT_EQ(Shown(), "untitled.vrb - vorbel");
    Type("Plan");
    EXPECT_EQ(Shown(), "untitled.vrb* - vorbel");
    SaveAs(Path("plan.vrb"));
    EXPECT_EQ(Shown(), "plan.vrb - vorbel");
    Key(Qt::Key_Insert);
    Type("Work");
    Key(Qt::Key_Escape);
    EXPECT_EQ(Shown(), "plan.vrb* - vorbel");
    // Undoing back to what the file holds: unmodified again; redo: modified.
    while (ModelOf()->IsModified() && ModelOf()->CanUndo())
        Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "plan.vrb - vorbel");
    Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Shown(), "plan.vrb* - vorbel");
    ASSERT_TRUE(Window()->load(Path("plan.vrb")));
    EXPECT_EQ(Shown(), "plan.vrb - vorbel");
}

TEST_F(Title, AnImportedMapIsShownModified)
{
    ModalAnswers answers;
    answers.File(QStringLiteral(VORBEL_INTEROP_DIR "/freemind/freemind-1.0.0_testmap_small.mm"));
    Trigger({"&File", "&Import...", "&FreeMind map"});
    ASSERT_TRUE(answers.Done());
    EXPECT_EQ(Shown(), "untitled.vrb* - vorbel");
}

TEST_F(Title, TheFirstWindowTakesMostOfTheScreenCentred)
{
    const QRect screen = Window()->screen()->availableGeometry();
    const QRect frame = Window()->frameGeometry();
    EXPECT_TRUE(screen.contains(frame));
    EXPECT_NEAR(Window()->width(), screen.width() * 0.7, 2);
    EXPECT_NEAR(Window()->height(), screen.height() * 0.7, 2);
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 2);
}

// New maps name Tahoma, which the test machine does not have.
TEST_F(Title, TheFontBoxNamesTheFamilyTheNodeIsDrawnIn)
{
    ASSERT_FALSE(QFontDatabase::families().contains("Tahoma"));
    Type("Big");
    auto* pBox = Window()->findChild<QFontComboBox*>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_FALSE(pBox->currentText().isEmpty());
    EXPECT_EQ(pBox->currentText(), QFontInfo(QFont("Tahoma")).family());
    EXPECT_TRUE(pBox->toolTip().contains("Tahoma"));
    // Another size keeps the family the map names.
    QMetaObject::invokeMethod(Window(), "textSize", Q_ARG(QString, QStringLiteral("36")));
    WString strFamily;
    ModelOf()->GetFontFamily(Root()->FirstCharacter()->FontFamily(), strFamily);
    EXPECT_EQ(strFamily, u"Tahoma");
    EXPECT_EQ(Root()->FirstCharacter()->FontHeight(), 36);
}

} // namespace
} // namespace Quenmar::Savric::Support
