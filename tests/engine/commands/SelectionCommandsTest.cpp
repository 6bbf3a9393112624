// Commands on several selected nodes: one step for all of them.
#include "commands/Command.h"
#include "engine/model/DocumentTestSupport.h"

namespace Quenmar::Savric {
namespace {

// The bold bit of a character's style.
constexpr Int16 kBold = 1;

class SelectionCommandsTest : public Support::DocumentTest {
protected:
    Character* First(Node* pNode) { return pNode->FirstCharacter(); }
};

// Bold on two nodes of different sizes: both turn bold, each keeps its size
// and colour; one undo takes both back.
TEST_F(SelectionCommandsTest, FormatChangesWhatDiffersFromTheActiveNodeOnEverySelectedNode)
{
    Node* pA = Child(pRoot, "a");
    Node* pB = Child(pRoot, "b");
    doc.SetActiveNode(pA);
    ASSERT_NE(doc.SetFont(u"Courier", 30, 0, 0xFF112233, 0), nullptr);
    doc.SetActiveNode(pB);
    ASSERT_NE(doc.SetFont(u"Courier", 12, 0, 0xFF000000, 0), nullptr);
    const std::size_t nSteps = doc.History().UndoCount();
    doc.SetSelectedNodes({pA, pB});

    ASSERT_EQ(doc.SetFont(u"Courier", 12, kBold, 0xFF000000, 0), pB);
    EXPECT_EQ(doc.History().UndoCount(), nSteps + 1);
    EXPECT_EQ(doc.History().NextUndo()->Kind(), CommandKind::Format);
    EXPECT_EQ(First(pA)->Style(), kBold);
    EXPECT_EQ(First(pB)->Style(), kBold);
    EXPECT_EQ(First(pA)->FontHeight(), 30);
    EXPECT_EQ(First(pA)->GetColor(), 0xFF112233u);

    // A new size reaches both; the style bits each has stay.
    ASSERT_NE(doc.SetFont(u"Courier", 20, kBold, 0xFF000000, 0), nullptr);
    EXPECT_EQ(First(pA)->FontHeight(), 20);
    EXPECT_EQ(First(pB)->FontHeight(), 20);
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(First(pA)->Style(), 0);
    EXPECT_EQ(First(pB)->Style(), 0);
    EXPECT_EQ(First(pA)->FontHeight(), 30);
    EXPECT_TRUE(asserts.Expressions().empty());
}

} // namespace
} // namespace Quenmar::Savric
