/*
 * Sets one fold state on a list of nodes and keeps their earlier states, index for index, so that
 * undo can restore mixed states.
 */
#include "commands/FoldCommand.h"

#include "base/Assert.h"
#include "model/Node.h"

#include <utility>

namespace Quenmar::Savric {

FoldCommand::FoldCommand(std::vector<Node*> vNodes, bool bFold, Node* pResult)
    : vNodes_(std::move(vNodes)), bFold_(bFold), pResult_(pResult)
{
}

Node* FoldCommand::Execute()
{
    if (!SAVRIC_CHECK(pResult_) || !SAVRIC_CHECK(!vNodes_.empty()))
        return nullptr;
    // A redo records the states again; without the clear, the list would outgrow vNodes_ and the
    // size check in Unexecute would fail.
    vFoldedBefore_.clear();
    for (Node* pNode : vNodes_) {
        vFoldedBefore_.push_back(pNode->IsFolded());
        pNode->SetFolded(bFold_);
    }
    return pResult_;
}

Node* FoldCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pResult_) || !SAVRIC_CHECK(vFoldedBefore_.size() == vNodes_.size()))
        return nullptr;
    for (std::size_t i = 0; i < vNodes_.size(); ++i)
        vNodes_[i]->SetFolded(vFoldedBefore_[i]);
    return pResult_;
}

} // namespace Quenmar::Savric
