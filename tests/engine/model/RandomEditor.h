#pragma once

// Random edits on a document, made the way the controller makes them: the
// driver of the property tests over edit sequences.

#include "model/Document.h"
#include "model/Node.h"
#include "style/Theme.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Quenmar::Savric::Support {

// Every node of the tree below and including pRoot, parents before children.
inline std::vector<Node*> Reachable(Node* pRoot)
{
    std::vector<Node*> vNodes{pRoot};
    for (std::size_t i = 0; i < vNodes.size(); ++i)
        for (Node* pChild : vNodes[i]->Children())
            vNodes.push_back(pChild);
    return vNodes;
}

class RandomEditor {
public:
    enum class Edit {
        Create,
        CreateBefore,
        CreateChild,
        Delete,
        MultiDelete, // of two to four nodes anywhere
        Move,
        MoveToSide, // a root branch to either side
        Type,
        TypeOverAll, // over the whole text
        Remove,
        Caret,
        Font,
        PasteText,
        PasteNodes,
        Undo,
        Redo,
        Fold,
        WrapWidth,
        Flow,
        TranslateMap,
        Count
    };

    // What one edit did.
    struct Outcome {
        // False: the edit did not apply (a move that cannot be made, a font
        // on a node without characters, caret moves) and changed no history.
        bool bEdited = false;
        Node* pActive = nullptr; // before the edit
        Node* pResult = nullptr; // what the edit answered, the new active node
        Node* pMoved = nullptr;  // the node a move took
    };

    RandomEditor(Document& document, std::mt19937& random) : document_(document), random_(random) {}

    std::size_t Pick(std::size_t nCount) { return std::uniform_int_distribution<std::size_t>(0, nCount - 1)(random_); }
    Node* AnyNode()
    {
        const std::vector<Node*> vNodes = Reachable(document_.Root());
        return vNodes[Pick(vNodes.size())];
    }

    // One edit on the active node, as a step of its own (as if editing ended
    // between any two), followed by the layout; what it answers becomes the
    // active node.
    Outcome Run(Edit edit)
    {
        document_.History().EndStep();
        Outcome outcome{true, document_.ActiveNode(), nullptr, nullptr};
        outcome.pResult = Apply(edit, outcome);
        if (!outcome.bEdited)
            return outcome;
        document_.UpdateLayout();
        document_.SetActiveNode(outcome.pResult ? outcome.pResult : outcome.pActive);
        return outcome;
    }

private:
    // Pasted lines, some of them indented below the one before.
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

    Node* Move(Edit edit, Outcome& outcome)
    {
        Node* pSource = AnyNode();
        Node* pTarget = edit == Edit::MoveToSide ? document_.Root() : AnyNode();
        Node* pPrevious =
            pTarget->HasChildren() && Pick(3) ? pTarget->Children()[Pick(pTarget->Children().size())] : nullptr;
        if (!document_.CanMove(pSource, pTarget, pPrevious)) {
            outcome.bEdited = false;
            return nullptr;
        }
        outcome.pMoved = pSource;
        const BranchSide side = Pick(2) ? BranchSide::Left : BranchSide::Right;
        return document_.MoveNode(pSource, pTarget, pPrevious, edit == Edit::MoveToSide ? side : BranchSide::Unset);
    }

    Node* Apply(Edit edit, Outcome& outcome)
    {
        Node* pActive = outcome.pActive;
        switch (edit) {
        case Edit::Create:
            return document_.CreateNode();
        case Edit::CreateBefore:
            return document_.CreateNodeBefore();
        case Edit::CreateChild:
            return document_.CreateChildNode();
        case Edit::Delete:
            return document_.DeleteNode();
        case Edit::MultiDelete: {
            Document::NodeList vSelection;
            for (std::size_t i = 0, n = 2 + Pick(3); i < n; ++i)
                vSelection.push_back(AnyNode());
            document_.SetSelectedNodes(vSelection);
            return document_.DeleteNode();
        }
        case Edit::Move:
        case Edit::MoveToSide:
            return Move(edit, outcome);
        case Edit::Type:
            return document_.InsertCharacter(static_cast<WChar>(Pick(6) == 0 ? u'\n' : u'a' + Pick(26)));
        case Edit::TypeOverAll:
            pActive->SetSelection(0, pActive->ContentCount());
            return document_.InsertCharacter(u'Z');
        case Edit::Remove:
            if (Pick(4) == 0)
                pActive->SetSelection(0, pActive->ContentCount());
            return document_.RemoveContent(static_cast<std::uint8_t>(Pick(2)));
        case Edit::Caret: {
            void (Document::*moves[])(Node*) = {&Document::CaretLeft, &Document::CaretRight, &Document::CaretHome,
                                                &Document::CaretEnd};
            (document_.*moves[Pick(4)])(pActive);
            outcome.bEdited = false;
            return nullptr;
        }
        case Edit::Font:
            // A node without characters takes a font change that cannot be undone.
            if (!pActive->FirstCharacter()) {
                outcome.bEdited = false;
                return nullptr;
            }
            return document_.SetFont(Pick(2) ? u"Courier" : u"Tahoma", static_cast<Int16>(8 + Pick(30)), 0, 0xFF000000,
                                     0xFFFFFFFF);
        case Edit::PasteText:
            return document_.Paste(Pick(2) ? u"pasted" : u"two\nlines", true);
        case Edit::PasteNodes:
            return document_.Paste(AnyLines(), false);
        case Edit::Undo:
            return document_.Undo();
        case Edit::Redo:
            return document_.Redo();
        case Edit::Fold:
            return document_.FoldSelected(!pActive->IsFolded());
        case Edit::WrapWidth:
            document_.SetWrapWidth(Pick(2) ? 0 : static_cast<int>(20 + Pick(80)));
            return nullptr;
        case Edit::Flow:
            document_.Theme()->ToggleFlowDirection();
            return nullptr;
        case Edit::TranslateMap:
            document_.Translate(static_cast<int>(Pick(200)) - 100, static_cast<int>(Pick(200)) - 100);
            return nullptr;
        case Edit::Count:
            break;
        }
        return nullptr;
    }

    Document& document_;
    std::mt19937& random_;
};

} // namespace Quenmar::Savric::Support
