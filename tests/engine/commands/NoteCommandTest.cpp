// Changing notes through the document: one undo step per edit.
#include "engine/model/DocumentTestSupport.h"

namespace Quenmar::Savric {
namespace {

class NoteCommandTest : public Support::DocumentTest {};

TEST_F(NoteCommandTest, ANoteChangeUndoesAndRedoes)
{
    Node* pChild = Child(pRoot, "a");
    // ChangeNote returns the node it changed, and Undo and Redo return that same node, which tells
    // the caller where the edit took place.
    ASSERT_EQ(doc.ChangeNote(pChild, u"<p>first</p>"), pChild);
    EXPECT_EQ(pChild->Note(), u"<p>first</p>");
    EXPECT_EQ(doc.History().Undo(), pChild);
    EXPECT_FALSE(pChild->HasNote());
    EXPECT_EQ(doc.History().Redo(), pChild);
    EXPECT_EQ(pChild->Note(), u"<p>first</p>");
    // An empty note removes it, and undo brings it back.
    doc.History().EndStep();
    doc.ChangeNote(pChild, u"");
    EXPECT_FALSE(pChild->HasNote());
    doc.History().Undo();
    EXPECT_EQ(pChild->Note(), u"<p>first</p>");
}

TEST_F(NoteCommandTest, ChangesOfOneNoteJoinUntilTheStepEnds)
{
    Node* pA = Child(pRoot, "a");
    Node* pB = Child(pRoot, "b");
    doc.ChangeNote(pA, u"<p>o</p>");
    doc.ChangeNote(pA, u"<p>on</p>");
    doc.ChangeNote(pA, u"<p>one</p>");
    // Three changes of one note with no EndStep between them make one step, so the last Undo below
    // goes from "one" straight to no note.
    EXPECT_EQ(doc.History().UndoCount(), 1u);
    // Another node's note is an edit of its own.
    doc.ChangeNote(pB, u"<p>b</p>");
    EXPECT_EQ(doc.History().UndoCount(), 2u);
    doc.History().EndStep();
    // The step was ended just before, so this adds a third one; otherwise it would join pB's first
    // change and the count would stay 2.
    doc.ChangeNote(pB, u"<p>bb</p>");
    EXPECT_EQ(doc.History().UndoCount(), 3u);

    doc.History().Undo();
    EXPECT_EQ(pB->Note(), u"<p>b</p>");
    doc.History().Undo();
    EXPECT_FALSE(pB->HasNote());
    EXPECT_EQ(pA->Note(), u"<p>one</p>");
    doc.History().Undo();
    EXPECT_FALSE(pA->HasNote());
}

TEST_F(NoteCommandTest, TheSameNoteAgainIsNoEdit)
{
    Node* pChild = Child(pRoot, "a");
    doc.ChangeNote(pChild, u"<p>x</p>");
    doc.History().EndStep();
    // nullptr means nothing changed. With the step already ended, the count of 1 cannot come from
    // joining the earlier edit.
    EXPECT_EQ(doc.ChangeNote(pChild, u"<p>x</p>"), nullptr);
    EXPECT_EQ(doc.ChangeNote(pRoot, u""), nullptr);
    EXPECT_EQ(doc.History().UndoCount(), 1u);
}

TEST_F(NoteCommandTest, ANoteTypedAfterASaveStartsANewStep)
{
    Node* pChild = Child(pRoot, "a");
    doc.ChangeNote(pChild, u"<p>a</p>");
    doc.History().MarkSaved();
    // Joining this to the saved step would leave no undo position that matches the saved text "a".
    doc.ChangeNote(pChild, u"<p>ab</p>");
    EXPECT_EQ(doc.History().UndoCount(), 2u);
    doc.History().Undo();
    EXPECT_TRUE(doc.History().IsAtSavedPosition());
    EXPECT_EQ(pChild->Note(), u"<p>a</p>");
}

TEST_F(NoteCommandTest, ACopiedNodeCarriesTheNote)
{
    Node* pChild = Child(pRoot, "a");
    pChild->SetNote(u"<p>kept</p>");
    Node* pClone = doc.CloneNode(pChild);
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pClone->Note(), u"<p>kept</p>");
    // The clone has a note of its own, so changing it leaves the original's alone.
    pClone->SetNote(u"<p>changed</p>");
    EXPECT_EQ(pChild->Note(), u"<p>kept</p>");
}

} // namespace
} // namespace Quenmar::Savric
