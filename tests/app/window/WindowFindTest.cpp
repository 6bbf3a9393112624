// The find bar: incremental search as the user types into the focused field,
// across folded branches, ignoring case and accents unless asked, with a hit
// counter, next and previous, and Escape leaving the hit selected.
#include "WindowTestSupport.h"
#include "model/Document.h"
#include "window/FindBar.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class FindTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        pPlans_ = Add(Root(), "Plans");
        pCafe_ = Add(pPlans_, QStringLiteral("Café crème"));
        pList_ = Add(Root(), "CAFE list");
        Add(pList_, "other");
        pPlans_->SetFolded(true);
        ModelOf()->UpdateLayout();
        ModelOf()->SetActiveNode(Root());
        GLWidget::setSceneState(SelectionSceneState::Instance(), ModelOf());
    }
    Node* Add(Node* pParent, const QString& strText)
    {
        Node* pNode = ModelOf()->GetDocument()->NewNode(pParent);
        ModelOf()->GetDocument()->ReplaceText(pNode, strText.toStdU16String());
        return pNode;
    }
    FindBar* Bar() { return Window()->findChild<FindBar*>(); }
    QLineEdit* Field() { return Window()->findChild<QLineEdit*>(QStringLiteral("findField")); }
    QString Counter() { return Window()->findChild<QLabel*>(QStringLiteral("findCounter"))->text(); }
    // Keys go where the focus is, as the user's do.
    void Press(int nKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(nKey), modifiers);
    }
    // Each character as a key with its text, accented ones included.
    void TypeHere(const QString& strText)
    {
        for (const QChar c : strText) {
            QWidget* pFocus = QApplication::focusWidget();
            const int nKey = c.toUpper().unicode();
            QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pFocus, &press);
            QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pFocus, &release);
        }
    }
    int Count(Node* pNode)
    {
        int n = 1;
        for (Node* pChild : pNode->Children())
            n += Count(pChild);
        return n;
    }

    Node* pPlans_ = nullptr;
    Node* pCafe_ = nullptr;
    Node* pList_ = nullptr;
};

TEST_F(FindTest, FindsAcrossFoldedBranchesAsYouType)
{
    Key(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(Bar()->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), Field());
    TypeHere("l");
    EXPECT_EQ(Counter(), "1 of 2"); // "Plans" and "CAFE list"
    EXPECT_EQ(Active(), pPlans_);
    Field()->clear();
    TypeHere("cafe");
    EXPECT_EQ(Counter(), "1 of 2");
    // The first hit in map order lies in the folded branch: it is opened.
    EXPECT_EQ(Active(), pCafe_);
    EXPECT_FALSE(pPlans_->IsFolded());
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    // It was hidden before it was ever arranged: now it stands beside Plans.
    int nPx = 0, nPy = 0, nPw = 0, nPh = 0, nCx = 0, nCy = 0, nCw = 0, nCh = 0;
    pPlans_->GetBounds(nPx, nPy, nPw, nPh);
    pCafe_->GetBounds(nCx, nCy, nCw, nCh);
    EXPECT_GT(nCx, nPx + nPw);

    Press(Qt::Key_F3);
    EXPECT_EQ(Counter(), "2 of 2");
    EXPECT_EQ(Active(), pList_);
    Press(Qt::Key_F3); // round to the first
    EXPECT_EQ(Active(), pCafe_);
    Press(Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(Active(), pList_);
    // Return and Shift+Return step too, and make no node.
    const int nNodes = Count(Root());
    Press(Qt::Key_Return);
    EXPECT_EQ(Active(), pCafe_);
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Active(), pList_);
    EXPECT_EQ(Count(Root()), nNodes);
    EXPECT_EQ(Field()->text(), "cafe");

    Press(Qt::Key_Escape);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), View());
    EXPECT_EQ(Active(), pList_);
    EXPECT_EQ(GLWidget::sceneState(), SelectionSceneState::Instance());
    // The hit is a selected node: Delete now deletes it, as on any selected node.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Count(Root()), nNodes - 2);
}

TEST_F(FindTest, CaseAndAccentsCountOnlyWhenAsked)
{
    Key(Qt::Key_F, Qt::ControlModifier);
    const QList<QCheckBox*> boxes = Bar()->findChildren<QCheckBox*>();
    ASSERT_EQ(boxes.size(), 3); // case, accents, notes
    const struct {
        const char* pszText;
        bool bCase, bAccents;
        const char* pszCounter;
    } cases[] = {
        {"CRÈME", false, false, "1 of 1"},    {"creme", false, false, "1 of 1"},
        {"creme", false, true, "No matches"}, {"crème", false, true, "1 of 1"},
        {"Crème", true, true, "No matches"},  {"CAFE", true, false, "1 of 1"},
        {"cafe", true, false, "No matches"},  {"", false, false, ""},
    };
    for (const auto& c : cases) {
        boxes[0]->setChecked(c.bCase);
        boxes[1]->setChecked(c.bAccents);
        Field()->selectAll();
        if (QString::fromUtf8(c.pszText).isEmpty())
            Press(Qt::Key_Backspace);
        else
            TypeHere(QString::fromUtf8(c.pszText));
        EXPECT_EQ(Counter(), QString::fromUtf8(c.pszCounter)) << c.pszText << c.bCase << c.bAccents;
    }
    // No hit leaves the selection where it was.
    ModelOf()->SetActiveNode(pPlans_);
    TypeHere("zzz");
    EXPECT_EQ(Counter(), "No matches");
    EXPECT_EQ(Active(), pPlans_);
}

TEST_F(FindTest, FindingAgainAfterTheMapChangedGoesOn)
{
    Key(Qt::Key_F, Qt::ControlModifier);
    TypeHere("cafe");
    ASSERT_EQ(Active(), pCafe_);
    // The user deletes the other hit through the map, then finds again.
    ModelOf()->SetActiveNode(pList_);
    ASSERT_TRUE(ModelOf()->DeleteNode());
    ModelOf()->SetActiveNode(pCafe_);
    Key(Qt::Key_F3);
    EXPECT_EQ(Counter(), "1 of 1");
    EXPECT_EQ(Active(), pCafe_);
    // Undone, the node is found again.
    ASSERT_TRUE(ModelOf()->Undo());
    Key(Qt::Key_F3);
    EXPECT_EQ(Counter(), "2 of 2");
}

// The bar keeps its index while the map stays as it was; whatever the user
// does to the map meanwhile is found when the bar opens again.
TEST_F(FindTest, ReopeningFindsWhatChangedWhileClosed)
{
    Key(Qt::Key_F, Qt::ControlModifier);
    TypeHere("cafe");
    ASSERT_EQ(Counter(), "1 of 2");
    Press(Qt::Key_Escape);
    ASSERT_FALSE(Bar()->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), View());
    Key(Qt::Key_Insert);
    Type("Cafeteria");
    Key(Qt::Key_Escape);
    // Counted from the node active now, the new one.
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Counter(), "2 of 3");
    Press(Qt::Key_Escape);
    ASSERT_TRUE(ModelOf()->Undo());
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(Counter().endsWith(" of 2")) << Counter().toStdString();
}

TEST_F(FindTest, NotesAreSearchedWhenAsked)
{
    pList_->SetNote(u"<p>Bring the <b>blue</b> thermos</p>");
    pCafe_->SetNote(u"<p>list of beans</p>");
    Key(Qt::Key_F, Qt::ControlModifier);
    auto* pInNotes = Bar()->findChild<QCheckBox*>(QStringLiteral("findInNotes"));
    ASSERT_NE(pInNotes, nullptr);
    TypeHere("blue");
    EXPECT_EQ(Counter(), "No matches");
    pInNotes->setChecked(true);
    EXPECT_EQ(Counter(), "1 of 1");
    EXPECT_EQ(Active(), pList_);
    // The markup is not searched, only the note's text.
    Field()->selectAll();
    TypeHere("<b>");
    EXPECT_EQ(Counter(), "No matches");
    // A node whose text and note both hold the text is one hit.
    Field()->selectAll();
    TypeHere("list");
    EXPECT_EQ(Counter(), "1 of 2");
    // A note written after the search began is found when searching again.
    ModelOf()->ChangeNote(pPlans_, u"<p>thermos flask</p>");
    Field()->selectAll();
    TypeHere("thermos");
    EXPECT_EQ(Counter(), "1 of 2");
}

} // namespace
