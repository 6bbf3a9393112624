// Typing into one node is one undo step until something ends it.
#include "commands/Command.h"
#include "engine/model/DocumentTestSupport.h"

namespace Quenmar::Savric {
namespace {

using Support::Selection;
using Support::TextOf;

class TypingStepTest : public Support::DocumentTest {
protected:
    // A fresh child "old", active with its whole text selected, as editing starts.
    Node* EditedNode()
    {
        Node* pNode = Child(pRoot, "old");
        doc.SetActiveNode(pNode);
        doc.History().Clear();
        pNode->SetSelection(0, pNode->ContentCount());
        return pNode;
    }
};

TEST_F(TypingStepTest, TypingAndDeletingInOneNodeUndoAsOneStep)
{
    Node* pNode = EditedNode();
    Type("newx");
    doc.RemoveContent(1);
    Type("t");
    EXPECT_EQ(TextOf(pNode), "newt");
    EXPECT_EQ(doc.History().UndoCount(), 1u);
    EXPECT_EQ(doc.History().NextUndo()->Kind(), CommandKind::Typing);
    // Undo restores the whole text and the selection editing started with.
    EXPECT_EQ(doc.Undo(), pNode);
    EXPECT_EQ(TextOf(pNode), "old");
    EXPECT_EQ(Selection(pNode), std::make_pair(0u, 3u));
    EXPECT_EQ(doc.Redo(), pNode);
    EXPECT_EQ(TextOf(pNode), "newt");
}

// Each of these ends the step: the typing after it is a step of its own.
TEST_F(TypingStepTest, EndOfEditingUndoRedoSaveAndOtherEditsEndTheStep)
{
    const struct {
        const char* pszName;
        void (*pBetween)(Document&);
    } cases[] = {
        {"end of editing", [](Document& d) { d.History().EndStep(); }},
        {"save", [](Document& d) { d.History().MarkSaved(); }},
        {"undo and redo",
         [](Document& d) {
             d.Undo();
             d.Redo();
         }},
        {"another node",
         [](Document& d) {
             Node* pActive = d.ActiveNode();
             d.SetActiveNode(d.Root());
             d.InsertCharacter(u'r');
             d.SetActiveNode(pActive);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        Node* pNode = EditedNode();
        Type("ab");
        c.pBetween(doc);
        Type("cd");
        doc.Undo();
        EXPECT_EQ(TextOf(pNode), "ab");
    }
}

// A step that was saved keeps its contents: the map stays unmodified only
// where it really is as saved.
TEST_F(TypingStepTest, TypingAfterASaveMakesTheMapModified)
{
    EditedNode();
    Type("ab");
    doc.History().MarkSaved();
    Type("c");
    EXPECT_FALSE(doc.History().IsAtSavedPosition());
    doc.Undo();
    EXPECT_TRUE(doc.History().IsAtSavedPosition());
}

TEST_F(TypingStepTest, EveryStepNamesWhatItDoes)
{
    Node* pNode = EditedNode();
    Type("x");
    doc.History().EndStep();
    const struct {
        const char* pszName;
        Node* (*pEdit)(Document&);
        CommandKind kind;
    } cases[] = {
        {"new node", [](Document& d) { return d.CreateChildNode(); }, CommandKind::NewNode},
        {"delete", [](Document& d) { return d.DeleteNode(); }, CommandKind::DeleteNode},
        {"paste", [](Document& d) { return d.Paste(u"p", false); }, CommandKind::Paste},
        {"format", [](Document& d) { return d.SetFont(u"DejaVu Sans", 20, 1, 0xFF000000, 0); }, CommandKind::Format},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        doc.SetActiveNode(pNode);
        ASSERT_NE(c.pEdit(doc), nullptr);
        EXPECT_EQ(doc.History().NextUndo()->Kind(), c.kind);
        doc.Undo();
        EXPECT_EQ(doc.History().NextRedo()->Kind(), c.kind);
    }
}

} // namespace
} // namespace Quenmar::Savric
