// The text selection of the node being edited, as the mouse and Shift with
// the caret keys set it.
#include "view/Model.h"

#include "base/Assert.h"
#include "model/Document.h"

#include <algorithm>

using namespace Quenmar::Savric;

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
    const std::int64_t nCaret =
        std::clamp<std::int64_t>(std::int64_t(pActive->SelectionEnd()) + nDelta, 0, pActive->ContentCount());
    return SelectText(pActive->SelectionStart(), std::uint32_t(nCaret));
}
