#include "commands/MoveNodeCommand.h"

#include "base/Assert.h"
#include "model/Document.h"

namespace Quenmar::Savric {

MoveNodeCommand::MoveNodeCommand(Document* pDocument, Node* pGlyph, Node* pTargetParent, Node* pTargetPrevious)
    : pDocument_(pDocument), pGlyph_(pGlyph), pTargetParent_(pTargetParent), pTargetPrevious_(pTargetPrevious)
{
}

Node* MoveNodeCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pTargetParent_))
        return nullptr;
    pSourceParent_ = pGlyph_->Parent();
    pSourcePrevious_ = pGlyph_->PreviousSibling();
    if (!pDocument_->AttachNode(pGlyph_, pTargetParent_, pTargetPrevious_))
        return nullptr;
    pGlyph_->RaiseStyleChanges();
    pGlyph_->Arrange(nullptr, false, false);
    pGlyph_->SetSelected(true);
    return pGlyph_;
}

Node* MoveNodeCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pSourceParent_))
        return nullptr;
    if (!pDocument_->AttachNode(pGlyph_, pSourceParent_, pSourcePrevious_))
        return nullptr;
    pGlyph_->LowerStyleChanges();
    pGlyph_->Arrange(nullptr, false, false);
    pGlyph_->SetSelected(true);
    return pGlyph_;
}

} // namespace Quenmar::Savric
