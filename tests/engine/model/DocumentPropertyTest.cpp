// Random edit sequences: after every step the tree, the selection and the
// history stay sound, and undoing and redoing everything walks the map back
// and forth between its first and last state.
#include "engine/model/DocumentTestSupport.h"
#include "engine/model/RandomEditor.h"

#include <array>
#include <map>
#include <random>

namespace Quenmar::Savric {
namespace {

using Support::TextOf;

// The map with node identities: "id:text(children)".
std::string Identities(const Node* pNode)
{
    std::string strShape = std::to_string(pNode->Id()) + ':' + TextOf(pNode);
    if (!pNode->HasChildren())
        return strShape;
    strShape += '(';
    for (const Node* pChild : pNode->Children())
        strShape += Identities(pChild) + ',';
    return strShape + ')';
}

class RandomEdits : public Support::DocumentTest, public ::testing::WithParamInterface<std::mt19937::result_type> {
protected:
    using Edit = Support::RandomEditor::Edit;

    std::vector<Node*> Reachable() const { return Support::Reachable(pRoot); }

    // Runs one random edit and checks how the history moved.
    void Step(Edit edit)
    {
        doc.History().EndStep();
        const std::size_t nUndo = doc.History().UndoCount();
        const std::size_t nRedo = doc.History().RedoCount();
        const Support::RandomEditor::Outcome outcome = editor.Run(edit);
        if (!outcome.bEdited)
            return;
        switch (edit) {
        case Edit::Undo:
            if (nUndo) {
                EXPECT_NE(outcome.pResult, nullptr);
                EXPECT_EQ(doc.History().UndoCount(), nUndo - 1);
                EXPECT_EQ(doc.History().RedoCount(), nRedo + 1);
            }
            return;
        case Edit::Redo:
            if (nRedo) {
                EXPECT_NE(outcome.pResult, nullptr);
                EXPECT_EQ(doc.History().UndoCount(), nUndo + 1);
                EXPECT_EQ(doc.History().RedoCount(), nRedo - 1);
            }
            return;
        case Edit::Delete:
            EXPECT_EQ(outcome.pResult == nullptr, doc.IsRoot(outcome.pActive));
            break;
        case Edit::Move:
            EXPECT_EQ(outcome.pResult, outcome.pMoved);
            break;
        default:
            break;
        }
        // A refused edit adds nothing (a failed command drops what was to redo).
        EXPECT_EQ(doc.History().UndoCount(), nUndo + (outcome.pResult ? 1 : 0));
        EXPECT_LE(doc.History().RedoCount(), outcome.pResult ? 0u : nRedo);
    }

    void CheckMap()
    {
        ASSERT_EQ(Support::TreeFaults(pRoot), "");
        Node* pActive = doc.ActiveNode();
        ASSERT_NE(pActive, nullptr);
        EXPECT_EQ(pActive, doc.SelectedNodes().back());
        EXPECT_TRUE(pActive->IsSelected() && pActive->IsActive());
        EXPECT_TRUE(pActive == pRoot || pActive->Parent()) << "the active node is on the map";
        // No stale selection frames: the map marks exactly the selection.
        for (Node* pNode : Reachable()) {
            const auto& vSelected = doc.SelectedNodes();
            EXPECT_EQ(pNode->IsSelected(), std::find(vSelected.begin(), vSelected.end(), pNode) != vSelected.end())
                << "node " << pNode->Id();
            EXPECT_EQ(pNode->IsActive(), pNode == pActive) << "node " << pNode->Id();
        }
        CheckSubtreeBoxes();
    }

    // The kept subtree boxes agree with a walk over each subtree.
    void CheckSubtreeBoxes()
    {
        std::vector<Node*> vNodes = Reachable();
        // Deepest first: each node's walked box from its children's.
        std::map<Node*, std::array<int, 4>> walked;
        for (auto it = vNodes.rbegin(); it != vNodes.rend(); ++it) {
            Node* pNode = *it;
            int x = 0, y = 0, w = 0, h = 0;
            pNode->GetBounds(x, y, w, h);
            std::array<int, 4> box{x, y, x + w, y + h};
            for (Node* pChild : pNode->Children()) {
                const std::array<int, 4>& child = walked.at(pChild);
                box = {std::min(box[0], child[0]), std::min(box[1], child[1]), std::max(box[2], child[2]),
                       std::max(box[3], child[3])};
            }
            walked[pNode] = box;
            pNode->SubtreeBounds(x, y, w, h);
            EXPECT_EQ((std::array<int, 4>{x, y, x + w, y + h}), box) << "subtree box of node " << pNode->Id();
        }
    }

    std::mt19937 random{0};
    Support::RandomEditor editor{doc, random};
    // How often each edit comes, in the order of Edit: the map grows while
    // every kind of edit that keeps the history in step keeps happening.
    std::discrete_distribution<int> edits{3, 3, 3, 1, 1, 2, 1, 3, 1, 2, 2, 1, 1, 2, 2, 1, 0, 0, 0, 0};
};

TEST_P(RandomEdits, KeepTheMapSoundAndUndoRedoWalkItBackAndForth)
{
    random.seed(GetParam());
    Child(Child(pRoot, "first"), "loaded text");
    doc.UpdateLayout();
    const std::string strFirst = Identities(pRoot);

    for (int nStep = 0; nStep < 1500; ++nStep) {
        const auto edit = static_cast<Edit>(edits(random));
        if (edit != Edit::Undo && edit != Edit::Redo && edit != Edit::Caret && edit != Edit::Move &&
            edit != Edit::MultiDelete)
            doc.SetActiveNode(editor.AnyNode());
        Step(edit);
        CheckMap();
        if (HasFailure())
            FAIL() << "after step " << nStep << " (edit " << static_cast<int>(edit) << ")";
    }

    const std::string strLast = Identities(pRoot);
    const std::size_t nDone = doc.History().UndoCount();
    while (doc.CanUndo())
        ASSERT_NE(doc.Undo(), nullptr);
    EXPECT_EQ(Identities(pRoot), strFirst);
    EXPECT_EQ(Support::TreeFaults(pRoot), "");
    // Redoing what was done (the redo list may hold more) gives the last map again.
    for (std::size_t i = 0; i < nDone; ++i)
        ASSERT_NE(doc.Redo(), nullptr);
    EXPECT_EQ(Identities(pRoot), strLast);
    EXPECT_EQ(Support::TreeFaults(pRoot), "");
    // Every edit was one a user may ask for: none is a programmer's error.
    EXPECT_TRUE(asserts.Empty());
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

} // namespace
} // namespace Quenmar::Savric
