// The text selection of the node being edited, as the mouse and Shift with
// the caret keys set it.
#include "view/Model.h"

#include "base/Assert.h"
#include "model/Document.h"
#include "model/GlyphContent.h"

#include <QChar>

#include <algorithm>

using namespace Quenmar::Savric;

// Turns caret and selection requests into SelectContent calls on the active node, with positions
// counted in content items. ExtendTextSelection and CaretByWord work out a new end and hand it to
// SelectText, which limits both ends to the content count. Text runs are split before positions
// are read, because the counts and the word scan deal with single characters. Without a document
// or an active node, each request returns false and changes nothing.
bool Model::SplitActiveText()
{
    if (!SAVRIC_CHECK(pDocument_) || !ActiveNode())
        return false;
    return pDocument_->SplitTextRuns(ActiveNode());
}

bool Model::SelectText(std::uint32_t nAnchor, std::uint32_t nCaret)
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pActive))
        return false;
    pDocument_->SplitTextRuns(pActive);
    const std::uint32_t nCount = pActive->ContentCount();
    pDocument_->SelectContent(pActive, std::min(nAnchor, nCount), std::min(nCaret, nCount));
    return true;
}

bool Model::ExtendTextSelection(std::int64_t nDelta)
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pActive))
        return false;
    pDocument_->SplitTextRuns(pActive);
    // The sum is signed and 64 bits wide, so a step past the start stays negative until the clamp:
    // end 2 with delta -5 gives 0 instead of wrapping to a huge position.
    const std::int64_t nCaret =
        std::clamp<std::int64_t>(std::int64_t(pActive->SelectionEnd()) + nDelta, 0, pActive->ContentCount());
    return SelectText(pActive->SelectionStart(), std::uint32_t(nCaret));
}

namespace {

// A character of a word: a letter, a digit or a joining mark.
bool InWord(const GlyphContent* pContent)
{
    // Anything that is not a Character casts to null and is neither word nor space, so CaretByWord
    // steps over it as a mark.
    const auto* pChar = dynamic_cast<const Character*>(pContent);
    if (!pChar || pChar->Text().size() != 1)
        return false;
    const QChar c(pChar->Text()[0]);
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

bool IsSpace(const GlyphContent* pContent)
{
    const auto* pChar = dynamic_cast<const Character*>(pContent);
    return pChar && pChar->Text().size() == 1 && QChar(pChar->Text()[0]).isSpace();
}

} // namespace

bool Model::CaretByWord(bool bForward, bool bExtend)
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pActive))
        return false;
    pDocument_->SplitTextRuns(pActive);
    const Node::ContentList& contents = pActive->Contents();
    const std::uint32_t nCaret = std::min<std::uint32_t>(pActive->SelectionEnd(), contents.size());
    // Punctuation and pictures between words are passed one at a time.
    const auto IsMark = [&](std::uint32_t k) { return !InWord(contents[k]) && !IsSpace(contents[k]); };
    // In "ab, cd" the caret goes forward from 0 to 2, then over the comma and space to 4, then to
    // 6. Backward from 6 it stops at 4, 2 and 0.
    std::uint32_t i = nCaret;
    if (bForward) {
        if (i < contents.size() && IsMark(i))
            ++i;
        else
            while (i < contents.size() && InWord(contents[i]))
                ++i;
        while (i < contents.size() && IsSpace(contents[i]))
            ++i;
    } else {
        while (i > 0 && IsSpace(contents[i - 1]))
            --i;
        if (i > 0 && IsMark(i - 1))
            --i;
        else
            while (i > 0 && InWord(contents[i - 1]))
                --i;
    }
    return SelectText(bExtend ? pActive->SelectionStart() : i, i);
}
