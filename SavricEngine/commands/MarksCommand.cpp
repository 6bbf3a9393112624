/*
 * Puts prepared marks on a list of nodes and keeps the marks they replace, index for index, for
 * undo.
 */
#include "commands/MarksCommand.h"

#include "base/Assert.h"
#include "model/Node.h"

namespace Quenmar::Savric {

MarksCommand::MarksCommand(std::vector<Change> vChanges, CommandKind kind, Node* pResult)
    : vChanges_(std::move(vChanges)), kind_(kind), pResult_(pResult)
{
}

Node* MarksCommand::Execute()
{
    if (!SAVRIC_CHECK(pResult_) || !SAVRIC_CHECK(!vChanges_.empty()))
        return nullptr;
    // A redo reads the current marks again, so the list must start empty to match vChanges_ in
    // length.
    vBefore_.clear();
    for (const auto& [pNode, marks] : vChanges_) {
        vBefore_.push_back(pNode->Marks());
        pNode->SetMarks(marks);
    }
    return pResult_;
}

Node* MarksCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pResult_) || !SAVRIC_CHECK(vBefore_.size() == vChanges_.size()))
        return nullptr;
    for (std::size_t i = 0; i < vChanges_.size(); ++i)
        vChanges_[i].first->SetMarks(vBefore_[i]);
    return pResult_;
}

} // namespace Quenmar::Savric
