// Editing you can see: the edited node's own look, the caret at the text
// position, double-click and clicks that place the caret, and Shift with the
// caret keys extending the selected text. Colours are read back from the
// real framebuffer.
#include "GLWidgetTestSupport.h"
#include "drivers/CaretGeometry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class EditingLookTest : public ViewTest {
protected:
    // A child "xxxx" (no ascenders: the upper part of its line is free of
    // ink), selected, close up.
    void SetUp() override
    {
        ViewTest::SetUp();
        // The caret shows where keys go.
        View().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&View()));
        View().setFocus();
        pNode_ = AddChild(Root(), "xxxx");
        Map().SplitActiveText(); // one element a character, as typed text is
        GLWidget::setSceneState(SelectionSceneState::Instance(), &Map());
        View().zoom(75);
        const Box box = BoundsOf(pNode_);
        PanTo(box.x + box.w / 2.0, box.y + box.h / 2.0);
        Frame(); // places the characters
    }
    void Key(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&View(), static_cast<Qt::Key>(nKey), modifiers);
    }
    // The view pixel of the map point a fraction up the caret line.
    QPoint OnCaretLine(std::uint32_t nIndex, double fUp)
    {
        const CaretGeometry::Line line = CaretGeometry::CaretLine(pNode_, nIndex);
        return ToView(line.x, line.nBottom + (line.nTop - line.nBottom) * fUp);
    }
    // Whether some pixel within a pixel of pos is dark, as the caret is.
    static bool DarkNear(const QImage& image, QPoint pos)
    {
        for (int dx = -1; dx <= 1; ++dx)
            if (qGray(image.pixel(pos + QPoint(dx, 0))) < 90)
                return true;
        return false;
    }
    // The view pixel between character nIndex - 1 and nIndex, halfway up.
    QPoint Between(std::uint32_t nIndex) { return OnCaretLine(nIndex, 0.5); }
    QPoint Slightly(QPoint pos, int dx) { return pos + QPoint(dx, 0); }

    struct Step {
        int nKey;
        Qt::KeyboardModifiers modifiers;
        std::uint32_t nStart; // the selected text after the key
        std::uint32_t nEnd;
    };
    void Press(std::initializer_list<Step> steps)
    {
        for (const Step& step : steps) {
            Key(step.nKey, step.modifiers);
            EXPECT_EQ(pNode_->SelectionStart(), step.nStart) << step.nKey;
            EXPECT_EQ(pNode_->SelectionEnd(), step.nEnd) << step.nKey;
        }
    }

    Node* pNode_ = nullptr;
};

TEST_F(EditingLookTest, TheEditedNodeIsOutlinedAndSelectedOnesTinted)
{
    const Box box = BoundsOf(pNode_);
    // Low on the left edge, clear of the connector that meets its middle.
    const double fLow = box.y + box.h * 0.2;
    const QPoint margin = ToView(box.x - 1, fLow);
    const QColor selected = Frame().pixelColor(margin);
    EXPECT_LT(selected.red(), 230) << "a selected node's margin is tinted blue";
    EXPECT_GT(selected.blue(), 240);

    Key(Qt::Key_F2);
    ASSERT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    const QImage image = Frame();
    const QColor edited = image.pixelColor(margin);
    EXPECT_GT(edited.red(), 245) << "an edited node's margin stays clear";
    EXPECT_GT(edited.green(), 245);
    // Its outline is orange, left of the margin.
    bool bOrange = false;
    for (int dx = -6; dx <= 0; ++dx) {
        const QColor c = image.pixelColor(ToView(box.x - 3, fLow) + QPoint(dx, 0));
        bOrange = bOrange || (c.red() > 180 && c.green() > 70 && c.green() < 170 && c.blue() < 80);
    }
    EXPECT_TRUE(bOrange);
}

TEST_F(EditingLookTest, TheCaretStandsAtTheTextPositionAndFollowsTheKeys)
{
    Key(Qt::Key_F2); // the whole text selected, caret at its end
    Key(Qt::Key_End);
    QImage image = Frame();
    EXPECT_TRUE(DarkNear(image, OnCaretLine(4, 0.85)));
    EXPECT_FALSE(DarkNear(image, OnCaretLine(2, 0.85)));
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    ASSERT_EQ(pNode_->SelectionEnd(), 2u);
    image = Frame();
    EXPECT_TRUE(DarkNear(image, OnCaretLine(2, 0.85)));
    EXPECT_FALSE(DarkNear(image, OnCaretLine(4, 0.85)));
    // Leaving the editing leaves no caret.
    Key(Qt::Key_Escape);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    EXPECT_FALSE(DarkNear(Frame(), OnCaretLine(2, 0.85)));
}

// The caret blinks fast here; the frames swapped while nothing else happens
// are the blinks'.
class CaretBlinkTest : public EditingLookTest {
protected:
    void SetUp() override
    {
        nFlashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(100);
        EditingLookTest::SetUp();
        QObject::connect(&View(), &GLWidget::frameShown, [this] { ++nFrames_; });
    }
    void TearDown() override
    {
        EditingLookTest::TearDown();
        QApplication::setCursorFlashTime(nFlashTime_);
    }
    int FramesOver(int nMs)
    {
        // What a key or zoom asked for is drawn first; while the caret
        // blinks, frames keep coming.
        QElapsedTimer settling;
        settling.start();
        for (int nLast = -1; nLast != nFrames_ && settling.elapsed() < 1000;) {
            nLast = nFrames_;
            QTest::qWait(250);
        }
        const int nBefore = nFrames_;
        QTest::qWait(nMs);
        return nFrames_ - nBefore;
    }

    int nFlashTime_ = 0;
    int nFrames_ = 0;
};

TEST_F(CaretBlinkTest, TheCaretBlinksOnlyWhereItCanBeSeen)
{
    Key(Qt::Key_F2);
    EXPECT_GE(FramesOver(600), 3) << "close up, each blink is drawn";
    // Far out the text is a plain box, with no caret to blink.
    View().zoom(0);
    Frame();
    EXPECT_EQ(FramesOver(600), 0);
    View().zoom(75);
    EXPECT_GE(FramesOver(600), 3);
}

TEST_F(CaretBlinkTest, TheCaretFollowsTheFocus)
{
    Key(Qt::Key_F2);
    Key(Qt::Key_End);
    const QPoint caret = OnCaretLine(4, 0.85);
    EXPECT_TRUE(DarkNear(Frame(), caret));
    // A button on the view takes the keys: the edited node keeps its
    // outline, the caret goes and blinks no more.
    QPushButton button(&View());
    button.setGeometry(0, 0, 40, 20);
    button.show();
    button.setFocus();
    ASSERT_TRUE(button.hasFocus());
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    EXPECT_FALSE(DarkNear(Frame(), caret));
    EXPECT_EQ(FramesOver(600), 0);
    View().setFocus();
    EXPECT_TRUE(DarkNear(Frame(), caret));
    EXPECT_GE(FramesOver(600), 3);
}

TEST_F(EditingLookTest, ShiftWithTheCaretKeysExtendsTheSelectedText)
{
    Key(Qt::Key_F2);
    Key(Qt::Key_End);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(pNode_->SelectionStart(), 4u);
    EXPECT_EQ(pNode_->SelectionEnd(), 2u);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(pNode_->SelectionEnd(), 3u);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(pNode_->SelectionEnd(), 0u);
    Key(Qt::Key_End, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(pNode_->SelectionEnd(), 3u);
    // The selected text shows: its characters are tinted.
    const QColor tinted = Frame().pixelColor(OnCaretLine(3, 0.9) + QPoint(3, 0));
    EXPECT_LT(tinted.red(), 220);
    QTest::keyClicks(&View(), "Z");
    EXPECT_EQ(Text(pNode_), "xxxZ");
    Key(Qt::Key_Escape); // still leaves the editing
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
}

TEST_F(EditingLookTest, UpAndDownMoveTheCaretBetweenRows)
{
    // Loaded, so the first key splits the text into characters.
    Map().GetDocument()->ReplaceText(pNode_, u"xxxx\nxxxx");
    Map().UpdateLayout();
    Frame();
    Key(Qt::Key_F2);
    Key(Qt::Key_End);
    Press({
        {Qt::Key_Up, Qt::NoModifier, 4, 4}, // the end of the first row, below the caret
        {Qt::Key_Up, Qt::NoModifier, 0, 0}, // from the first row, the start
        {Qt::Key_Right, Qt::NoModifier, 1, 1},
        {Qt::Key_Down, Qt::NoModifier, 6, 6},  // the second row, under the caret
        {Qt::Key_Down, Qt::NoModifier, 9, 9},  // from the last row, the end
        {Qt::Key_Up, Qt::ShiftModifier, 9, 1}, // back up to the column it came down in
    });
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    QTest::keyClicks(&View(), "Z");
    EXPECT_EQ(Text(pNode_), "xZ");
}

// Rows are told apart by where they stand, not by how tall their elements
// are: a picture taller than its row's text and an empty row between two
// line breaks are rows like the others.
TEST_F(EditingLookTest, UpAndDownPassRowsWithPicturesAndEmptyRows)
{
    const struct {
        const char16_t* pszText;
        std::uint32_t nPicture; // where a picture 60 units high goes, or past the end for none
        std::uint32_t nCaret;
        std::vector<std::pair<int, std::uint32_t>> steps; // key, caret after it
    } cases[] = {
        // "xxxx", "xx[picture]xx", "xxxx"
        {u"xxxx\nxxxx\nxxxx",
         7,
         1,
         {{Qt::Key_Down, 6}, {Qt::Key_Down, 12}, {Qt::Key_Up, 6}, {Qt::Key_Up, 1}, {Qt::Key_Up, 0}}},
        // The picture leads its row; its caret line is the picture's height.
        {u"xxxx\nxxxx\nxxxx",
         5,
         5,
         {{Qt::Key_Down, 11},
          {Qt::Key_Up, 5},
          {Qt::Key_Up, 0},
          {Qt::Key_Down, 5},
          {Qt::Key_Down, 11},
          {Qt::Key_Down, 15}}},
        // "xxxx", "", "xxxx"
        // Through an empty row the caret keeps its column.
        {u"xxxx\n\nxxxx", 99, 2, {{Qt::Key_Down, 5}, {Qt::Key_Down, 8}, {Qt::Key_Up, 5}, {Qt::Key_Up, 2}}},
    };
    static const unsigned char kPixels[20 * 60 * 4] = {};
    for (const auto& c : cases) {
        Map().GetDocument()->ReplaceText(pNode_, c.pszText);
        Map().SplitActiveText();
        if (c.nPicture <= pNode_->ContentCount())
            pNode_->InsertContent(c.nPicture,
                                  Map().GetDocument()->NewImage(pNode_, u"tall.png", kPixels, sizeof(kPixels), 20, 60));
        Map().UpdateLayout();
        Frame();
        Key(Qt::Key_F2);
        ASSERT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
        ASSERT_TRUE(Map().SelectText(c.nCaret, c.nCaret));
        for (const auto& [nKey, nCaret] : c.steps) {
            Key(nKey);
            EXPECT_EQ(pNode_->SelectionEnd(), nCaret)
                << QString::fromStdU16String(c.pszText).toStdString() << " " << (nKey == Qt::Key_Up ? "up" : "down");
        }
        Key(Qt::Key_Escape);
    }
}

// Home and End keep to the caret's row, as in any text field; with
// Control they go to the start and the end of the text.
TEST_F(EditingLookTest, HomeAndEndGoToTheEdgesOfTheRow)
{
    // Loaded, so the first key splits the text into characters.
    Map().GetDocument()->ReplaceText(pNode_, u"xxxx\nxxxx\n");
    Map().UpdateLayout();
    Frame();
    Key(Qt::Key_F2);
    ASSERT_TRUE(Map().SelectText(7, 7));
    Press({
        {Qt::Key_Home, Qt::NoModifier, 5, 5},
        {Qt::Key_End, Qt::NoModifier, 9, 9}, // before the break that ends the row
        {Qt::Key_Home, Qt::ShiftModifier, 9, 5},
        {Qt::Key_Up, Qt::NoModifier, 0, 0},
        {Qt::Key_End, Qt::ShiftModifier, 0, 4},
        {Qt::Key_End, Qt::ControlModifier, 10, 10}, // the empty last row
        {Qt::Key_Home, Qt::NoModifier, 10, 10},
        {Qt::Key_Home, Qt::ControlModifier, 0, 0},
    });
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
}

// A picture in the selected text is tinted like the characters around it.
TEST_F(EditingLookTest, ASelectedPictureIsTinted)
{
    static const unsigned char kClear[20 * 30 * 4] = {}; // fully transparent
    Map().SplitActiveText();
    pNode_->InsertContent(2, Map().GetDocument()->NewImage(pNode_, u"clear.png", kClear, sizeof(kClear), 20, 30));
    Map().UpdateLayout();
    Frame();
    Key(Qt::Key_F2);
    const CaretGeometry::Line picture = CaretGeometry::CaretLine(pNode_, 2);
    ASSERT_EQ(picture.nTop - picture.nBottom, 30);
    const QPoint middle = ToView(picture.x + 10, picture.nBottom + 15);
    ASSERT_TRUE(Map().SelectText(2, 2));
    const QColor plain = Frame().pixelColor(middle);
    ASSERT_TRUE(Map().SelectText(1, 4));
    const QColor tinted = Frame().pixelColor(middle);
    EXPECT_LT(tinted.red(), plain.red() - 30);
    EXPECT_GT(tinted.blue(), tinted.red());
}

// A line break at the end of the text gives an empty last line, and a node
// without text has room for one: the caret shows there, a line high.
TEST_F(EditingLookTest, TheCaretShowsOnAnEmptyLastLineAndInAnEmptyNode)
{
    Key(Qt::Key_F2);
    Key(Qt::Key_End);
    const Box before = BoundsOf(pNode_);
    const CaretGeometry::Line first = CaretGeometry::CaretLine(pNode_, 4);
    Key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(pNode_->ContentCount(), 5u);
    Frame();
    EXPECT_GE(BoundsOf(pNode_).h, before.h + (first.nTop - first.nBottom)) << "the node holds the new line";
    const CaretGeometry::Line empty = CaretGeometry::CaretLine(pNode_, 5);
    EXPECT_EQ(empty.nTop - empty.nBottom, first.nTop - first.nBottom);
    EXPECT_LE(empty.nTop, CaretGeometry::CaretLine(pNode_, 4).nBottom) << "below the first line";
    EXPECT_TRUE(DarkNear(Frame(), OnCaretLine(5, 0.5)));
    Key(Qt::Key_Up);
    EXPECT_EQ(pNode_->SelectionEnd(), 0u);
    Key(Qt::Key_Down);
    EXPECT_EQ(pNode_->SelectionEnd(), 5u);
    // A click on the empty line puts the caret there.
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, Slightly(OnCaretLine(5, 0.5), 20));
    EXPECT_EQ(pNode_->SelectionEnd(), 5u);
    QTest::keyClicks(&View(), "y");
    EXPECT_EQ(Text(pNode_), "xxxx\ny");
    Key(Qt::Key_Escape);

    Map().GetDocument()->ReplaceText(pNode_, u"");
    Map().UpdateLayout();
    Frame();
    Key(Qt::Key_F2);
    ASSERT_EQ(pNode_->ContentCount(), 0u);
    const CaretGeometry::Line line = CaretGeometry::CaretLine(pNode_, 0);
    EXPECT_GE(line.nTop - line.nBottom, 10);
    EXPECT_TRUE(DarkNear(Frame(), OnCaretLine(0, 0.5)));
}

TEST_F(EditingLookTest, DoubleClickEditsWithTheCaretAtTheClick)
{
    QTest::mouseDClick(&View(), Qt::LeftButton, Qt::NoModifier, Slightly(Between(2), 2));
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    EXPECT_EQ(Map().ActiveNode(), pNode_);
    EXPECT_EQ(pNode_->SelectionStart(), 2u);
    EXPECT_EQ(pNode_->SelectionEnd(), 2u);
    QTest::keyClicks(&View(), "Z");
    EXPECT_EQ(Text(pNode_), "xxZxx");

    // A click inside the edited node moves the caret; Shift with a click extends.
    Frame();
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::NoModifier, Slightly(Between(1), -2));
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    EXPECT_EQ(pNode_->SelectionEnd(), 1u);
    QTest::mouseClick(&View(), Qt::LeftButton, Qt::ShiftModifier, Slightly(Between(4), 1));
    EXPECT_EQ(pNode_->SelectionStart(), 1u);
    EXPECT_EQ(pNode_->SelectionEnd(), 4u);
    QTest::keyClicks(&View(), "Q");
    EXPECT_EQ(Text(pNode_), "xQx");
}

TEST_F(EditingLookTest, DoubleClickOnALoadedRunSplitsIt)
{
    // A loaded text is one run until editing splits it.
    Map().GetDocument()->ReplaceText(pNode_, u"xxxx");
    Map().UpdateLayout();
    Frame();
    ASSERT_EQ(pNode_->ContentCount(), 1u);
    const GlyphContent* pRun = pNode_->Contents().front();
    const Box box = BoundsOf(pNode_);
    // Just right of the middle of the run: between its second and third x.
    const double fX = box.x + pRun->X() + pRun->Width() * 0.5 + 0.6;
    QTest::mouseDClick(&View(), Qt::LeftButton, Qt::NoModifier, ToView(fX, box.y + box.h / 2.0));
    EXPECT_EQ(GLWidget::sceneState(), EditingSceneState::Instance());
    EXPECT_EQ(pNode_->ContentCount(), 4u);
    EXPECT_EQ(pNode_->SelectionEnd(), 2u);
}

} // namespace
