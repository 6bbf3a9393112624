// The content operations of Node: insertion at the caret, removal, the text
// selection and the text export.
#include "base/Assert.h"
#include "base/Limits.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "model/GlyphVisitor.h"
#include "model/Node.h"
#include "model/TreeWalk.h"

#include <algorithm>

namespace Quenmar::Savric {

// Composes the rows anew from contents_ and resets what was measured. The methods here that change
// contents_ call this once their change is complete, except InsertAtCaret, which leaves it to its
// caller, and ClearContent, which has nothing to compose.
void Node::RebuildRows()
{
    glyphContentsComposition_.Clear();
    ReturnCompositor compositor(this, pDocument_ ? pDocument_->WrapWidth() : 0);
    compositor.Compose(contents_.begin(), contents_.end(), &glyphContentsComposition_);
    nMeasuredEpoch_ = 0;
    SetDirty(true);
    MarkResized();
}

void Node::InsertAtCaret(GlyphContent* pContent)
{
    // The lower position counts, whichever way the selection runs. It is clamped because removals
    // leave both positions as they were: with positions 5 and 2 and one element left, the new one
    // goes in at 1 and the caret ends at 2.
    const std::size_t nIndex = std::min<std::size_t>(std::min(nSelectionStart_, nSelectionEnd_), contents_.size());
    contents_.insert(contents_.begin() + static_cast<std::ptrdiff_t>(nIndex), pContent);
    pContent->SetNode(this);
    nSelectionStart_ = nSelectionEnd_ = static_cast<std::uint32_t>(nIndex + 1);
}

bool Node::AddContent(GlyphContent* pContent)
{
    // Refused before the selection is erased, so a failed call leaves the node as it was.
    if (!SAVRIC_CHECK(pContent))
        return false;
    // Typing replaces the selection.
    std::erase_if(contents_, [](const GlyphContent* pElement) { return pElement->IsSelected(); });
    InsertAtCaret(pContent);
    RebuildRows();
    return true;
}

bool Node::AddContents(const ContentList& vContents)
{
    // The whole list is checked before the first change, so a null in its middle adds nothing and
    // erases nothing.
    for (GlyphContent* pContent : vContents)
        if (!SAVRIC_CHECK(pContent))
            return false;
    std::erase_if(contents_, [](const GlyphContent* pElement) { return pElement->IsSelected(); });
    // Computed after the erase, which may have shortened contents_. Three elements added at 2
    // leave the caret at 5; an empty list still removes the selected elements.
    const std::size_t nIndex = std::min<std::size_t>(std::min(nSelectionStart_, nSelectionEnd_), contents_.size());
    contents_.insert(contents_.begin() + static_cast<std::ptrdiff_t>(nIndex), vContents.begin(), vContents.end());
    for (GlyphContent* pContent : vContents)
        pContent->SetNode(this);
    nSelectionStart_ = nSelectionEnd_ = static_cast<std::uint32_t>(nIndex + vContents.size());
    RebuildRows();
    return true;
}

// An index past the end appends. The selection positions stay, so the caret does not move along
// with elements inserted before it.
bool Node::InsertContent(std::uint32_t nIndex, GlyphContent* pContent)
{
    if (!SAVRIC_CHECK(pContent))
        return false;
    const std::size_t nAt = std::min<std::size_t>(nIndex, contents_.size());
    contents_.insert(contents_.begin() + static_cast<std::ptrdiff_t>(nAt), pContent);
    pContent->SetNode(this);
    RebuildRows();
    return true;
}

bool Node::RemoveContent(GlyphContent* pContent)
{
    if (!SAVRIC_CHECK(pContent))
        return false;
    auto position = std::find(contents_.begin(), contents_.end(), pContent);
    if (position == contents_.end())
        return false;
    // Only the pointer leaves the list; the element is not destroyed here.
    contents_.erase(position);
    RebuildRows();
    return true;
}

bool Node::RemoveContentFromEnd(GlyphContent* pContent)
{
    if (!SAVRIC_CHECK(pContent))
        return false;
    auto position = std::find(contents_.rbegin(), contents_.rend(), pContent);
    if (position == contents_.rend())
        return false;
    // The base of a reverse iterator lies one past its element, hence the step first: a match at
    // index 3 has base 4, and the next iterator has base 3.
    contents_.erase(std::next(position).base());
    RebuildRows();
    return true;
}

void Node::ClearContent()
{
    glyphContentsComposition_.Clear();
    contents_.clear();
    nMeasuredEpoch_ = 0;
    SetDirty(true);
    MarkResized();
}

// Positions count elements, the search adds up text lengths; an element
// without text (an image) still occupies one position.
GlyphContent* Node::ContentAt(bool bBefore) const
{
    const std::uint32_t nEnd = nSelectionEnd_;
    if (bBefore && nEnd == 0)
        return nullptr;
    // With the caret at 2 among three one-character elements, the target is 2 before it (the
    // second element) and 3 after it (the third). The sum is 64 bits wide so that adding 1 to the
    // largest position cannot wrap to 0.
    const std::uint64_t nTarget = bBefore ? nEnd : std::uint64_t{nEnd} + 1;
    std::uint64_t nSum = 0;
    for (GlyphContent* pContent : contents_) {
        nSum += std::max<std::uint32_t>(pContent->Length(), 1);
        if (nSum >= nTarget)
            return pContent;
    }
    return nullptr;
}

Character* Node::FirstCharacter() const
{
    CheckCharacterVisitor visitor;
    for (GlyphContent* pContent : contents_)
        if (pContent->Accept(&visitor) == 1)
            return visitor.Found();
    return nullptr;
}

// Marks the elements between the two positions.
void Node::SetSelection(std::uint32_t nStart, std::uint32_t nEnd)
{
    // Kept in the given order and unclamped: ContentAt reads the end position, while insertions
    // take the lower one.
    nSelectionStart_ = nStart;
    nSelectionEnd_ = nEnd;
    if (nStart == nEnd)
        return;
    const std::size_t nLo = std::min(nStart, nEnd);
    // Positions 5 and 2 in a node of four elements mark 2 and 3. Marks set earlier are not cleared
    // here.
    const std::size_t nHi = std::min<std::size_t>(std::max(nStart, nEnd), contents_.size());
    for (std::size_t i = nLo; i < nHi; ++i)
        contents_[i]->SetSelected(true);
}

void Node::CollectText(WString& strOut, bool bRecursive, int nDepth) const
{
    if (!SAVRIC_CHECK(pDocument_))
        return;
    // A recursive call appends to what strOut already holds.
    if (!bRecursive)
        strOut.clear();
    CollectCharacterVisitor visitor(strOut);
    WalkTree(const_cast<Node*>(this), [&](Node* pNode, int nLevel) {
        if (nLevel > 0) {
            strOut += u'\n';
            // Pasting puts lines deeper than the depth limit at the deepest
            // level; more tabs would only make the text of a deep chain grow
            // with the square of its depth.
            strOut.append(static_cast<std::size_t>(std::clamp(nDepth + nLevel, 0, kMaxNodeDepth)), u'\t');
        }
        for (GlyphContent* pContent : pNode->contents_)
            pContent->Accept(&visitor);
        // Skip keeps the walk at the starting node, so no descendant adds a line.
        return bRecursive ? WalkStep::Descend : WalkStep::Skip;
    });
}

} // namespace Quenmar::Savric
