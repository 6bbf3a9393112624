#include "commands/RemoveContentCommand.h"

#include "base/Assert.h"
#include "model/Document.h"
#include "model/GlyphContent.h"

#include <algorithm>

namespace Quenmar::Savric {

RemoveContentCommand::RemoveContentCommand(Document* pDocument, Node* pGlyph, std::uint8_t nDirection)
    : pDocument_(pDocument), pGlyph_(pGlyph), nDirection_(nDirection)
{
}

// Decides, on the first execute, what the command removes.
bool RemoveContentCommand::CollectRemoved()
{
    const auto& vContents = pGlyph_->Contents();
    std::uint32_t nLastSelected = 0;
    for (std::uint32_t i = 0; i < vContents.size(); ++i) {
        if (vContents[i]->IsSelected()) {
            vRemoved_.push_back(vContents[i]);
            nLastSelected = i;
        }
    }
    if (!vRemoved_.empty()) {
        // Selected text goes the same way for Backspace and Delete: the caret
        // ends where the selection began.
        nDirection_ = 1;
        nPosition_ = nLastSelected + 1;
        return true;
    }
    const std::uint32_t nCount = pGlyph_->ContentCount();
    nPosition_ = std::min(pGlyph_->SelectionEnd(), nCount);
    if (Backwards() && nPosition_ == 0)
        return false;
    if (!Backwards() && nPosition_ == nCount)
        return false;
    // Elements are looked up by index: positions count elements, and an
    // image has no text length.
    vRemoved_.push_back(vContents[Backwards() ? nPosition_ - 1 : nPosition_]);
    return true;
}

RemoveContentCommand::~RemoveContentCommand()
{
    if (bApplied_)
        for (GlyphContent* pContent : vRemoved_)
            pDocument_->DestroyContent(pContent);
}

Node* RemoveContentCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_))
        return nullptr;
    if (vRemoved_.empty() && !CollectRemoved())
        return nullptr;
    for (GlyphContent* pContent : vRemoved_) {
        if (pDocument_->RemoveContent(pGlyph_, pContent) && Backwards() && nPosition_ > 0)
            --nPosition_;
        pDocument_->SelectContent(pGlyph_, nPosition_, nPosition_);
    }
    bApplied_ = true;
    return pGlyph_;
}

Node* RemoveContentCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_))
        return nullptr;
    if (vRemoved_.empty())
        return pGlyph_;
    std::uint32_t nOffset = 0;
    for (GlyphContent* pContent : vRemoved_) {
        if (Backwards()) {
            pGlyph_->InsertContent(nPosition_, pContent);
            ++nPosition_;
        } else {
            // Forwards the caret stays; later elements go after the earlier ones.
            pGlyph_->InsertContent(nPosition_ + nOffset++, pContent);
        }
        pDocument_->SelectContent(pGlyph_, nPosition_, nPosition_);
    }
    bApplied_ = false;
    return pGlyph_;
}

} // namespace Quenmar::Savric
