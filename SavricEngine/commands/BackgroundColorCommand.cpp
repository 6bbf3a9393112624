/*
 * Sets the document's background colour and remembers the one it replaces, leaving the nodes
 * alone.
 */
#include "commands/BackgroundColorCommand.h"

#include "base/Assert.h"
#include "model/Document.h"

namespace Quenmar::Savric {

BackgroundColorCommand::BackgroundColorCommand(Document* pDocument, Node* pResult, Color color)
    : pDocument_(pDocument), pResult_(pResult), color_(color)
{
}

Node* BackgroundColorCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pResult_))
        return nullptr;
    // Must be read before the new colour is set, or undo would restore the new one. A redo reads
    // it afresh.
    before_ = pDocument_->BackgroundColor();
    pDocument_->SetBackgroundColor(color_);
    return pResult_;
}

Node* BackgroundColorCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pResult_))
        return nullptr;
    pDocument_->SetBackgroundColor(before_);
    return pResult_;
}

} // namespace Quenmar::Savric
