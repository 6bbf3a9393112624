// The document's command operations: each makes one command and runs it
// through the history.
#include "model/Document.h"

#include "base/Assert.h"
#include "base/Limits.h"
#include "commands/ContentCommand.h"
#include "commands/CreateNodeCommand.h"
#include "commands/DeleteNodeCommand.h"
#include "commands/FontCommand.h"
#include "commands/MoveNodeCommand.h"
#include "commands/MultiNodeDeleteCommand.h"
#include "commands/PasteCommand.h"
#include "commands/RemoveContentCommand.h"
#include "model/GlyphContent.h"

namespace Quenmar::Savric {

// A sibling after (or before) the active node; beside the root there is no
// place, so the root gets a last child.
Node* Document::CreateSibling(bool bBefore)
{
    Node* pActive = ActiveNode();
    if (!pActive)
        return nullptr;
    Node* pParent = pActive->Parent();
    if (!pParent)
        return history_.Execute(
            std::make_unique<CreateNodeCommand>(this, pActive, pActive, nullptr, CreateNodeCommand::Place::Last));
    pActive->SetActive(false);
    // Before a first child means first, not last.
    Node* pPrevious = bBefore ? pActive->PreviousSibling() : pActive;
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
    if (pActive && !CanHaveChild(pActive))
        return nullptr;
    return history_.Execute(
        std::make_unique<CreateNodeCommand>(this, pActive, pActive, nullptr, CreateNodeCommand::Place::Last));
}

Node* Document::DeleteNode()
{
    if (selectedNodes_.size() > 1)
        return history_.Execute(std::make_unique<MultiNodeDeleteCommand>(this, selectedNodes_));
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
    SplitTextRuns(pActive);
    Character* pChar = NewCharacter(pActive, nChar);
    if (!pChar)
        return pActive;
    return history_.Execute(std::make_unique<ContentCommand>(this, pActive, pChar));
}

Node* Document::InsertImage(const WString& strPath, const unsigned char* pImageData, int nBytes, int nWidth,
                            int nHeight)
{
    Node* pActive = ActiveNode();
    if (!pActive)
        return nullptr;
    SplitTextRuns(pActive);
    Image* pImage = NewImage(pActive, strPath, pImageData, nBytes, nWidth, nHeight);
    if (!pImage)
        return pActive;
    return history_.Execute(std::make_unique<ContentCommand>(this, pActive, pImage));
}

Node* Document::RemoveContent(std::uint8_t nDirection)
{
    Node* pActive = ActiveNode();
    if (pActive)
        SplitTextRuns(pActive);
    return history_.Execute(std::make_unique<RemoveContentCommand>(this, pActive, nDirection));
}

Node* Document::Paste(const WString& strText, bool bAsText)
{
    Node* pActive = ActiveNode();
    if (pActive && bAsText)
        SplitTextRuns(pActive);
    return history_.Execute(std::make_unique<PasteCommand>(this, pActive, strText, bAsText));
}

Node* Document::SetFont(const WString& strFamily, Int16 nHeight, Int16 nStyle, Color color, Color backColor)
{
    // A node without text has no font to change: no command, so neither an
    // undo entry that could not be undone nor a lost redo list.
    Node* pActive = ActiveNode();
    if (pActive && !pActive->FirstCharacter())
        return nullptr;
    return history_.Execute(
        std::make_unique<FontCommand>(this, ActiveNode(), strFamily, nHeight, nStyle, color, backColor));
}

} // namespace Quenmar::Savric
