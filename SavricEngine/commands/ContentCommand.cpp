/*
 * Puts one content element into a node and takes it out again on undo. An edit that replaced a
 * selection is undone by copying the whole snapshot back, a plain insertion by removing just the
 * element. bApplied_ follows the element in and out of the node and so decides whether the
 * destructor destroys it.
 */
#include "commands/ContentCommand.h"

#include "base/Assert.h"
#include "model/Document.h"
#include "model/GlyphVisitor.h"

#include <algorithm>

namespace Quenmar::Savric {

ContentCommand::ContentCommand(Document* pDocument, Node* pGlyph, GlyphContent* pContent)
    : pDocument_(pDocument), pGlyph_(pGlyph), pContent_(pContent)
{
}

ContentCommand::~ContentCommand()
{
    if (!pDocument_)
        return;
    if (pContent_ && !bApplied_)
        pDocument_->DestroyContent(pContent_);
    if (pSnapshot_)
        pDocument_->DestroyCopy(pSnapshot_);
}

Node* ContentCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pContent_))
        return nullptr;
    // A redo types where the first execute typed, wherever the caret went since.
    if (bExecuted_)
        pDocument_->SelectContent(pGlyph_, nStart_, nEnd_);
    // Read on every run; on a redo this is the range just selected again above.
    nStart_ = pGlyph_->SelectionStart();
    nEnd_ = pGlyph_->SelectionEnd();
    bExecuted_ = true;
    bReplacedSelection_ = nStart_ != nEnd_;
    if (bReplacedSelection_) {
        // One snapshot serves every redo: it is refilled from the node each time.
        if (!pSnapshot_)
            pSnapshot_ = pDocument_->CloneNode(pGlyph_);
        if (!pSnapshot_)
            return nullptr;
        // Has to happen before AddContent, while the node still holds the selected elements.
        pDocument_->CopyContent(pGlyph_, pSnapshot_);
    }
    if (!pDocument_->AddContent(pGlyph_, pContent_))
        return nullptr;
    bApplied_ = true;
    return pGlyph_;
}

CommandKind ContentCommand::Kind() const
{
    if (!pContent_)
        return CommandKind::Typing;
    CheckCharacterVisitor visitor;
    // The visitor tells a character from other content, so the kind follows from the element
    // itself.
    pContent_->Accept(&visitor);
    return visitor.Found() ? CommandKind::Typing : CommandKind::InsertImage;
}

Node* ContentCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pContent_))
        return nullptr;
    if (bReplacedSelection_) {
        if (!SAVRIC_CHECK(pSnapshot_))
            return nullptr;
        pDocument_->CopyContent(pSnapshot_, pGlyph_);
        bApplied_ = false;
        return pGlyph_;
    }
    const auto& vContents = pGlyph_->Contents();
    // The index is worked out before the removal, while the iterator is still valid. With five
    // elements and a match at index 3, rend() - it is 4, and less 1 gives 3.
    auto it = std::find(vContents.rbegin(), vContents.rend(), pContent_);
    if (it == vContents.rend())
        return nullptr;
    // The caret goes back to where the element was typed.
    const auto nIndex = static_cast<std::uint32_t>(vContents.rend() - it - 1);
    if (!pDocument_->RemoveContentFromEnd(pGlyph_, pContent_))
        return nullptr;
    pDocument_->SelectContent(pGlyph_, nIndex, nIndex);
    bApplied_ = false;
    return pGlyph_;
}

} // namespace Quenmar::Savric
