// What dropped edits hold goes back to the factory: an undone edit that a new
// edit drops from the redo list, and a done edit that takes something off the
// map when the history is cleared. Repeating an edit and its undo keeps the
// factory's figures flat.
#include "engine/model/DocumentTestSupport.h"

#include <array>
#include <functional>

namespace Quenmar::Savric {
namespace {

using Counts = std::array<std::size_t, 3>;

class DroppedCommandsTest : public Support::DocumentTest {
protected:
    DroppedCommandsTest()
    {
        pA = Child(pRoot, "a");
        pB = Child(pRoot, "b");
        Child(pB, "b1");
        doc.SetActiveNode(pA);
    }

    Counts FactoryCounts() const
    {
        const GlyphFactory* pFactory = doc.Factory();
        return {pFactory->GlyphCount(), pFactory->ContentCount(), pFactory->DecoratorCount()};
    }

    std::string Map() const { return Support::Shape(pRoot); }

    Node* pA = nullptr;
    Node* pB = nullptr;
};

TEST_F(DroppedCommandsTest, RepeatedEditAndUndoKeepsTheFactoryFlat)
{
    struct Case {
        const char* pszName;
        std::function<void()> edit;
    };
    const Case cases[] = {
        {"new child", [&] { doc.CreateChildNode(); }},
        {"new sibling with text",
         [&] {
             doc.SetActiveNode(doc.CreateNode());
             Type("new");
         }},
        {"typing", [&] { Type("typed"); }},
        {"typing over a selection",
         [&] {
             doc.SelectContent(pA, 0, 1);
             Type("x");
         }},
        {"backspace", [&] { doc.RemoveContent(1); }},
        {"paste as nodes", [&] { doc.Paste(u"x\n\ty\n\tz\nw", false); }},
        {"paste as text", [&] { doc.Paste(u"pasted", true); }},
        {"delete a branch",
         [&] {
             doc.SetActiveNode(pB);
             doc.DeleteNode();
         }},
    };
    const std::string strMap = Map();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        Counts first{};
        for (int nCycle = 0; nCycle < 4; ++nCycle) {
            doc.SetActiveNode(pA);
            doc.SelectContent(pA, 1, 1);
            c.edit();
            ASSERT_TRUE(doc.CanUndo());
            while (doc.CanUndo())
                ASSERT_NE(nullptr, doc.Undo());
            ASSERT_EQ(strMap, Map());
            // The next cycle's edit drops these undone ones.
            if (nCycle == 0)
                first = FactoryCounts();
            else
                EXPECT_EQ(first, FactoryCounts()) << "cycle " << nCycle;
        }
        doc.History().Clear();
        EXPECT_EQ("", Support::TreeFaults(pRoot));
    }
    EXPECT_TRUE(asserts.Empty());
}

TEST_F(DroppedCommandsTest, ClearedHistoryGivesBackWhatDoneEditsTookOffTheMap)
{
    const Counts before = FactoryCounts();
    doc.SetActiveNode(pB);
    doc.CreateChildNode();
    doc.SetActiveNode(pA);
    Type("xy");
    ASSERT_NE(before, FactoryCounts());

    // Everything made above is taken off again by done edits.
    doc.RemoveContent(1);
    doc.RemoveContent(1);
    doc.SetActiveNode(pB);
    ASSERT_NE(nullptr, doc.DeleteNode());
    const std::string strMap = Map();
    doc.History().Clear();

    EXPECT_EQ(strMap, Map());
    const Counts after = FactoryCounts();
    // Node b went with its child b1, their connectors, b's folder and both texts.
    EXPECT_EQ(before[0] - 2 * 2, after[0]);
    EXPECT_EQ(before[1] - 2, after[1]);
    EXPECT_EQ(before[2] - 1, after[2]);
    EXPECT_EQ("", Support::TreeFaults(pRoot));
    EXPECT_TRUE(asserts.Empty());
}

} // namespace
} // namespace Quenmar::Savric
