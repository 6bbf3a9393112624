#include "commands/ContentCommand.h"

#include "base/Assert.h"
#include "model/Document.h"

#include <algorithm>

namespace Quenmar::Savric {

ContentCommand::ContentCommand(Document* pDocument, Node* pGlyph, GlyphContent* pContent)
    : pDocument_(pDocument), pGlyph_(pGlyph), pContent_(pContent)
{
}

Node* ContentCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pContent_))
        return nullptr;
    bReplacedSelection_ = pGlyph_->SelectionStart() != pGlyph_->SelectionEnd();
    if (bReplacedSelection_) {
        // One snapshot serves every redo: it is refilled from the node each time.
        if (!pSnapshot_)
            pSnapshot_ = pDocument_->CloneNode(pGlyph_);
        if (!pSnapshot_)
            return nullptr;
        pDocument_->CopyContent(pGlyph_, pSnapshot_);
    }
    if (!pDocument_->AddContent(pGlyph_, pContent_))
        return nullptr;
    return pGlyph_;
}

Node* ContentCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph_) || !SAVRIC_CHECK(pContent_))
        return nullptr;
    if (bReplacedSelection_) {
        if (!SAVRIC_CHECK(pSnapshot_))
            return nullptr;
        pDocument_->CopyContent(pSnapshot_, pGlyph_);
        return pGlyph_;
    }
    const auto& vContents = pGlyph_->Contents();
    auto it = std::find(vContents.rbegin(), vContents.rend(), pContent_);
    if (it == vContents.rend())
        return nullptr;
    // The caret goes back to where the element was typed.
    const auto nIndex = static_cast<std::uint32_t>(vContents.rend() - it - 1);
    if (!pDocument_->RemoveContentFromEnd(pGlyph_, pContent_))
        return nullptr;
    pGlyph_->SetSelection(nIndex, nIndex);
    return pGlyph_;
}

} // namespace Quenmar::Savric
