// The document's command operations: each makes one command and runs it
// through the history.
#include "model/Document.h"

#include "base/Assert.h"
#include "base/Limits.h"
#include "commands/BackgroundColorCommand.h"
#include "commands/ContentCommand.h"
#include "commands/CreateNodeCommand.h"
#include "commands/DeleteNodeCommand.h"
#include "commands/FoldCommand.h"
#include "commands/FontCommand.h"
#include "commands/MacroCommand.h"
#include "commands/MarksCommand.h"
#include "commands/MoveNodeCommand.h"
#include "commands/MultiNodeDeleteCommand.h"
#include "commands/NoteCommand.h"
#include "commands/PasteCommand.h"
#include "commands/RemoveContentCommand.h"
#include "commands/TypingCommand.h"
#include "model/GlyphContent.h"

#include <unordered_set>

namespace Quenmar::Savric {

// A sibling after (or before) the active node; beside the root there is no
// place, so the root gets a last child.
Node* Document::CreateSibling(bool bBefore)
{
    Node* pActive = ActiveNode();
    if (!pActive)
        return nullptr;
    Node* pParent = pActive->Parent();
    // The root has no parent to hold a sibling, so the active node itself is passed as the parent,
    // with no previous node.
    if (!pParent)
        return history_.Execute(
            std::make_unique<CreateNodeCommand>(this, pActive, pActive, nullptr, CreateNodeCommand::Place::Last));
    // Both nodes are already held in locals, so clearing the flag here cannot change which ones
    // the command receives.
    pActive->SetActive(false);
    // Before a first child means first, not last.
    Node* pPrevious = bBefore ? pActive->PreviousSibling() : pActive;
    // With siblings A, B, C and B active, inserting before gives A as the previous node and
    // inserting after gives B, both as AfterPrevious. With A active, inserting before finds no
    // previous sibling and becomes First. Inserting after can never be First, since the previous
    // node is then the active node.
    const auto place = pPrevious ? CreateNodeCommand::Place::AfterPrevious : CreateNodeCommand::Place::First;
    return history_.Execute(std::make_unique<CreateNodeCommand>(this, pActive, pParent, pPrevious, place));
}

Node* Document::CreateNode()
{
    return CreateSibling(false);
}

Node* Document::CreateNodeBefore()
{
    return CreateSibling(true);
}

Node* Document::CreateChildNode()
{
    Node* pActive = ActiveNode();
    // A child lies one level deeper than the active node, so the depth limit is tested here; a
    // sibling stays on the active node's own level. With no active node the test is skipped and
    // the command receives null.
    if (pActive && !CanHaveChild(pActive))
        return nullptr;
    return history_.Execute(
        std::make_unique<CreateNodeCommand>(this, pActive, pActive, nullptr, CreateNodeCommand::Place::Last));
}

// The root may be among the selected nodes (a rectangle over the whole map);
// it stays, the others go. The root alone is refused as any edit a user
// may ask for that cannot be made: no command, no report.
Node* Document::DeleteNode()
{
    // Several selected nodes go into one command, so a single undo step covers them all. One
    // selected node, or none, takes the path through the active node below.
    if (selectedNodes_.size() > 1) {
        NodeList vNodes;
        for (Node* pNode : selectedNodes_)
            if (!IsRoot(pNode))
                vNodes.push_back(pNode);
        // The list is empty only when every selected node is a root, so the command never gets an
        // empty list.
        if (vNodes.empty())
            return nullptr;
        return history_.Execute(std::make_unique<MultiNodeDeleteCommand>(this, vNodes));
    }
    if (ActiveNode() && IsRoot(ActiveNode()))
        return nullptr;
    return history_.Execute(std::make_unique<DeleteNodeCommand>(this, ActiveNode()));
}

Node* Document::MoveNode(Node* pNode, Node* pDestinationParent, Node* pPrevious, BranchSide side)
{
    return history_.Execute(std::make_unique<MoveNodeCommand>(this, pNode, pDestinationParent, pPrevious, side));
}

Node* Document::InsertCharacter(WChar nChar)
{
    Node* pActive = ActiveNode();
    if (!pActive)
        return nullptr;
    // Return types a CR; the program keeps and writes line breaks as LF.
    if (nChar == u'\r')
        nChar = u'\n';
    // The split comes before the new character is made and before the command exists, so the
    // command works with element positions that already count single characters. Splitting later
    // would shift those positions.
    SplitTextRuns(pActive);
    Character* pChar = NewCharacter(pActive, nChar);
    // The active node, not null, is returned when the element could not be made; nothing has
    // entered the history by then, though the split may have been done.
    if (!pChar)
        return pActive;
    // The element is made first and handed over ready for insertion. TypingCommand wraps the edit
    // here and in RemoveContent, while an inserted image goes in as a bare ContentCommand.
    return history_.Execute(
        std::make_unique<TypingCommand>(pActive, std::make_unique<ContentCommand>(this, pActive, pChar)));
}

Node* Document::InsertImage(const WString& strPath, const unsigned char* pImageData, int nBytes, int nWidth,
                            int nHeight)
{
    Node* pActive = ActiveNode();
    if (!pActive)
        return nullptr;
    // A run is one element, so "abc" has positions only before and after it. Once split it has
    // four, and the image can go between two of its letters.
    SplitTextRuns(pActive);
    Image* pImage = NewImage(pActive, strPath, pImageData, nBytes, nWidth, nHeight);
    if (!pImage)
        return pActive;
    return history_.Execute(std::make_unique<ContentCommand>(this, pActive, pImage));
}

Node* Document::RemoveContent(std::uint8_t nDirection)
{
    Node* pActive = ActiveNode();
    // Removal works on whole elements, so without the split one key press could take a complete
    // run such as "abc" instead of one letter.
    if (pActive)
        SplitTextRuns(pActive);
    return history_.Execute(
        std::make_unique<TypingCommand>(pActive, std::make_unique<RemoveContentCommand>(this, pActive, nDirection)));
}

Node* Document::Paste(const WString& strText, bool bAsText)
{
    Node* pActive = ActiveNode();
    // The runs are split only when the text is pasted as text; in the other mode the node's
    // elements are left as they are.
    if (pActive && bAsText)
        SplitTextRuns(pActive);
    return history_.Execute(std::make_unique<PasteCommand>(this, pActive, strText, bAsText));
}

Node* Document::PasteNodes(const std::function<Node*(Node*, NodeList*)>& build)
{
    Node* pActive = ActiveNode();
    // The builder adds its nodes beneath the active node, so there must be room for one more level
    // before the command is made.
    if (!pActive || !CanHaveChild(pActive))
        return nullptr;
    return history_.Execute(std::make_unique<PasteCommand>(this, pActive, build));
}

// With several nodes selected, what differs from the active node's format is
// what the user changed: each node takes that and keeps the rest of its own.
Node* Document::SetFont(const WString& strFamily, Int16 nHeight, Int16 nStyle, Color color, Color backColor)
{
    // A node without text has no font to change: no command, so neither an
    // undo entry that could not be undone nor a lost redo list.
    Node* pActive = ActiveNode();
    // The first character stands for the format of the whole node, both here and for each selected
    // node below.
    Character* pActiveChar = pActive ? pActive->FirstCharacter() : nullptr;
    if (pActive && !pActiveChar)
        return nullptr;
    // After the check above, a missing character can only mean that there is no active node. That
    // case and a single selection pass the requested format on whole, without comparing anything.
    if (selectedNodes_.size() < 2 || !pActiveChar)
        return history_.Execute(
            std::make_unique<FontCommand>(this, pActive, strFamily, nHeight, nStyle, color, backColor));
    // Characters hold their family as an index, so it is turned into a name before it is compared
    // with the requested one.
    WString strActiveFamily;
    FontFamily(pActiveChar->FontFamily(), strActiveFamily);
    const bool bFamily = strFamily != strActiveFamily;
    const bool bHeight = nHeight != pActiveChar->FontHeight();
    // The exclusive or leaves a 1 for each style bit the user switched. If the active node has
    // binary 001 and 011 is requested, the result is 010.
    const Int16 nStyleChanges = static_cast<Int16>(nStyle ^ pActiveChar->Style());
    const bool bColor = color != pActiveChar->GetColor();
    const bool bBackColor = backColor != pActiveChar->BackColor();
    auto pMacro = std::make_unique<MacroCommand>(CommandKind::Format);
    for (Node* pNode : selectedNodes_) {
        Character* pChar = pNode->FirstCharacter();
        // Nodes without text are skipped. The active node is selected and has text, so the macro
        // holds at least one command.
        if (!pChar)
            continue;
        WString strNodeFamily;
        FontFamily(pChar->FontFamily(), strNodeFamily);
        // Switched bits come from the request and the others from the node. With changes 010 and
        // request 011, a node with style 100 becomes 110: it gains the new bit but does not pick
        // up the active node's 001.
        const Int16 nNodeStyle = static_cast<Int16>((pChar->Style() & ~nStyleChanges) | (nStyle & nStyleChanges));
        // A FontCommand takes a complete format, so each property the user left alone is filled in
        // from the node's own first character.
        pMacro->Add(std::make_unique<FontCommand>(
            this, pNode, bFamily ? strFamily : strNodeFamily, bHeight ? nHeight : pChar->FontHeight(), nNodeStyle,
            bColor ? color : pChar->GetColor(), bBackColor ? backColor : pChar->BackColor()));
    }
    return history_.Execute(std::move(pMacro));
}

Node* Document::ChangeBackgroundColor(Color color)
{
    Node* pResult = ActiveNode() ? ActiveNode() : Root();
    return history_.Execute(std::make_unique<BackgroundColorCommand>(this, pResult, color));
}

Node* Document::FoldSelected(bool bFold)
{
    NodeList vNodes;
    // Nodes already in the wanted state are left out, so the command lists only those whose state
    // changes.
    for (Node* pNode : selectedNodes_)
        if (pNode->HasChildren() && pNode->IsFolded() != bFold)
            vNodes.push_back(pNode);
    if (vNodes.empty())
        return nullptr;
    Node* pResult = ActiveNode();
    if (bFold) {
        // Hidden nodes keep stale places: none stays selected, to be hit,
        // shown or moved there.
        const std::unordered_set<const Node*> folding(vNodes.begin(), vNodes.end());
        // The search starts at the parent, so a folding node does not count as hidden by itself.
        // It goes on to the top and keeps the last match: if A holds B, B holds C, and both A and
        // B fold, C yields A. Stopping at B would pick a node that A hides.
        const auto OuterFoldAbove = [&](Node* pNode) {
            Node* pOuter = nullptr;
            for (Node* pAbove = pNode->Parent(); pAbove; pAbove = pAbove->Parent())
                if (folding.count(pAbove) != 0)
                    pOuter = pAbove;
            return pOuter;
        };
        if (Node* pOuter = OuterFoldAbove(pResult))
            pResult = pOuter;
        // If A folds and its selected child C is active, A becomes the result, C is dropped, and
        // the list ends up as A alone.
        NodeList vShown;
        for (Node* pNode : selectedNodes_)
            if (pNode != pResult && !OuterFoldAbove(pNode))
                vShown.push_back(pNode);
        // The result goes last because the last selected node is the active one; the loop skipped
        // it so that it is not listed twice.
        vShown.push_back(pResult);
        // The list only loses nodes, so an equal size with the same active node means that nothing
        // was hidden, and the selection is left untouched.
        if (pResult != ActiveNode() || vShown.size() != selectedNodes_.size()) {
            SetSelectedNodes(vShown);
            pResult->SetActive(true);
        }
    }
    return history_.Execute(std::make_unique<FoldCommand>(vNodes, bFold, pResult));
}

Node* Document::SetLink(const WString& strLink)
{
    Node* pActive = ActiveNode();
    if (!pActive || pActive->Link() == strLink)
        return nullptr;
    // The marks are copied whole and only the link is replaced, so the node's icons and other
    // marks go into the change as they were.
    NodeMarks marks = pActive->Marks();
    marks.strLink = strLink;
    std::vector<MarksCommand::Change> vChanges;
    vChanges.emplace_back(pActive, std::move(marks));
    return history_.Execute(std::make_unique<MarksCommand>(std::move(vChanges), CommandKind::Link, pActive));
}

Node* Document::AddIcon(const WString& strIcon)
{
    Node* pActive = ActiveNode();
    if (!pActive || strIcon.empty())
        return nullptr;
    std::vector<MarksCommand::Change> vChanges;
    // Each selected node gets a change built from its own marks, and all the changes share one
    // command. An icon the node already has is appended again.
    for (Node* pNode : selectedNodes_) {
        NodeMarks marks = pNode->Marks();
        marks.vIcons.push_back(strIcon);
        vChanges.emplace_back(pNode, std::move(marks));
    }
    return history_.Execute(std::make_unique<MarksCommand>(std::move(vChanges), CommandKind::Icons, pActive));
}

Node* Document::RemoveIcons(bool bAll)
{
    Node* pActive = ActiveNode();
    std::vector<MarksCommand::Change> vChanges;
    for (Node* pNode : selectedNodes_) {
        // Besides leaving unchanged nodes out of the command, this guards pop_back below, which
        // must not be called on an empty list.
        if (pNode->Icons().empty())
            continue;
        NodeMarks marks = pNode->Marks();
        if (bAll)
            marks.vIcons.clear();
        else
            marks.vIcons.pop_back();
        vChanges.emplace_back(pNode, std::move(marks));
    }
    if (!pActive || vChanges.empty())
        return nullptr;
    return history_.Execute(std::make_unique<MarksCommand>(std::move(vChanges), CommandKind::Icons, pActive));
}

Node* Document::ChangeNote(Node* pNode, const WString& strNote)
{
    // The node comes from the caller and need not be the active one. An equal note returns before
    // a command is made, so it adds no undo step.
    if (!SAVRIC_CHECK(pNode) || pNode->Note() == strNote)
        return nullptr;
    return history_.Execute(std::make_unique<NoteCommand>(pNode, strNote));
}

} // namespace Quenmar::Savric
