// Random edit sequences: after every step the tree, the selection and the
// history stay sound, and undoing and redoing everything walks the map back
// and forth between its first and last state.
#include "engine/model/DocumentTestSupport.h"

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
    enum class Edit {
        Create,
        CreateBefore,
        CreateChild,
        Delete,
        MultiDelete,
        Move,
        Type,
        TypeOverAll,
        Remove,
        Caret,
        Font,
        PasteText,
        PasteNodes,
        Undo,
        Redo,
        Count
    };

    explicit RandomEdits() : random(0) {}

    std::vector<Node*> Reachable() const
    {
        std::vector<Node*> vNodes{pRoot};
        for (std::size_t i = 0; i < vNodes.size(); ++i)
            for (Node* pChild : vNodes[i]->Children())
                vNodes.push_back(pChild);
        return vNodes;
    }

    Node* AnyNode()
    {
        const std::vector<Node*> vNodes = Reachable();
        return vNodes[Pick(vNodes.size())];
    }

    std::size_t Pick(std::size_t nCount) { return std::uniform_int_distribution<std::size_t>(0, nCount - 1)(random); }

    std::u16string AnyLines()
    {
        std::u16string strText;
        const std::size_t nLines = 1 + Pick(4);
        for (std::size_t i = 0; i < nLines; ++i) {
            strText.append(i == 0 ? 0 : Pick(3), u'\t');
            strText += static_cast<char16_t>(u'k' + Pick(5));
            strText += Pick(2) ? u"\r\n" : u"\n";
        }
        return strText;
    }

    // Runs one random edit the way the controller does: the result becomes
    // the active node. Checks how the history moved. Each edit is a step of
    // its own, as if editing ended between any two of them.
    void Step(Edit edit)
    {
        doc.History().EndStep();
        const std::size_t nUndo = doc.History().UndoCount();
        const std::size_t nRedo = doc.History().RedoCount();
        Node* pActive = doc.ActiveNode();
        Node* pResult = nullptr;
        bool bCommand = true;
        switch (edit) {
        case Edit::Create:
            pResult = doc.CreateNode();
            break;
        case Edit::CreateBefore:
            pResult = doc.CreateNodeBefore();
            break;
        case Edit::CreateChild:
            pResult = doc.CreateChildNode();
            break;
        case Edit::Delete:
            pResult = doc.DeleteNode();
            EXPECT_EQ(pResult == nullptr, doc.IsRoot(pActive));
            break;
        case Edit::MultiDelete: {
            Document::NodeList vSelection;
            for (std::size_t i = 0, n = 2 + Pick(3); i < n; ++i)
                vSelection.push_back(AnyNode());
            doc.SetSelectedNodes(vSelection);
            pResult = doc.DeleteNode();
            break;
        }
        case Edit::Move: {
            Node* pSource = AnyNode();
            Node* pTarget = AnyNode();
            Node* pPrevious =
                pTarget->HasChildren() && Pick(3) ? pTarget->Children()[Pick(pTarget->Children().size())] : nullptr;
            if (!doc.CanMove(pSource, pTarget, pPrevious))
                return;
            pResult = doc.MoveNode(pSource, pTarget, pPrevious);
            EXPECT_EQ(pResult, pSource);
            break;
        }
        case Edit::Type:
            pResult = doc.InsertCharacter(static_cast<WChar>(u'a' + Pick(26)));
            break;
        case Edit::TypeOverAll:
            pActive->SetSelection(0, pActive->ContentCount());
            pResult = doc.InsertCharacter(u'Z');
            break;
        case Edit::Remove:
            if (Pick(4) == 0)
                pActive->SetSelection(0, pActive->ContentCount());
            pResult = doc.RemoveContent(static_cast<std::uint8_t>(Pick(2)));
            break;
        case Edit::Caret: {
            void (Document::*moves[])(Node*) = {&Document::CaretLeft, &Document::CaretRight, &Document::CaretHome,
                                                &Document::CaretEnd};
            (doc.*moves[Pick(4)])(pActive);
            return;
        }
        case Edit::Font:
            // A node without characters takes a font change that cannot be undone.
            if (!pActive->FirstCharacter())
                return;
            pResult = doc.SetFont(Pick(2) ? u"Courier" : u"Tahoma", static_cast<Int16>(10 + Pick(20)), 0, 0xFF000000,
                                  0xFFFFFFFF);
            break;
        case Edit::PasteText:
            pResult = doc.Paste(Pick(2) ? u"pasted" : u"two\nlines", true);
            break;
        case Edit::PasteNodes:
            pResult = doc.Paste(AnyLines(), false);
            break;
        case Edit::Undo:
            bCommand = false;
            pResult = doc.Undo();
            if (nUndo) {
                EXPECT_NE(pResult, nullptr);
                EXPECT_EQ(doc.History().UndoCount(), nUndo - 1);
                EXPECT_EQ(doc.History().RedoCount(), nRedo + 1);
            }
            break;
        case Edit::Redo:
            bCommand = false;
            pResult = doc.Redo();
            if (nRedo) {
                EXPECT_NE(pResult, nullptr);
                EXPECT_EQ(doc.History().UndoCount(), nUndo + 1);
                EXPECT_EQ(doc.History().RedoCount(), nRedo - 1);
            }
            break;
        case Edit::Count:
            break;
        }
        if (bCommand) {
            EXPECT_EQ(doc.History().UndoCount(), nUndo + (pResult ? 1 : 0));
            EXPECT_EQ(doc.History().RedoCount(), 0u);
        }
        doc.UpdateLayout();
        doc.SetActiveNode(pResult ? pResult : pActive);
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

    std::mt19937 random;
    // How often each edit comes, in the order of Edit: the map grows while
    // every kind of edit keeps happening.
    std::discrete_distribution<int> edits{3, 3, 3, 1, 1, 2, 3, 1, 2, 2, 1, 1, 2, 2, 1};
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
            doc.SetActiveNode(AnyNode());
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
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, RandomEdits, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

} // namespace
} // namespace Quenmar::Savric
