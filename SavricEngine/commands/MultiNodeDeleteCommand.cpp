#include "commands/MultiNodeDeleteCommand.h"

#include "base/Assert.h"
#include "commands/DeleteNodeCommand.h"
#include "model/Document.h"

#include <unordered_set>

namespace Quenmar::Savric {

MultiNodeDeleteCommand::MultiNodeDeleteCommand(Document* pDocument, const std::vector<Node*>& vGlyphs)
    : MacroCommand(CommandKind::DeleteNode), pDocument_(pDocument), vGlyphs_(vGlyphs)
{
}

void MultiNodeDeleteCommand::CollectTopNodes()
{
    // Sets, since a rectangle may have selected a large part of the map.
    // Selected means in the selection the command was made for, whatever
    // flags other nodes carry.
    const std::unordered_set<const Node*> selected(vGlyphs_.begin(), vGlyphs_.end());
    std::unordered_set<const Node*> tops;
    for (Node* pSelected : vGlyphs_) {
        // The root (and any node already off the map) has no top node.
        Node* pGlyph = pSelected && pSelected->Parent() && !pDocument_->IsRoot(pSelected) ? pSelected : nullptr;
        if (!SAVRIC_CHECK(pGlyph))
            continue;
        Node* pTop = pGlyph;
        while (pTop->Parent() && selected.count(pTop->Parent()) != 0 && !pDocument_->IsRoot(pTop->Parent()))
            pTop = pTop->Parent();
        if (!tops.insert(pTop).second)
            continue;
        vTopNodes_.push_back(pTop);
        Add(std::make_unique<DeleteNodeCommand>(pDocument_, pTop));
    }
}

Node* MultiNodeDeleteCommand::Execute()
{
    if (!SAVRIC_CHECK(!vGlyphs_.empty()) || !SAVRIC_CHECK(pDocument_))
        return nullptr;
    if (vTopNodes_.empty())
        CollectTopNodes();
    std::vector<Node*> vParents;
    for (Node* pTop : vTopNodes_)
        vParents.push_back(pTop->Parent());
    Node* pResult = MacroCommand::Execute();
    if (!pResult)
        return nullptr;
    // Each delete marks its parent; only the result stays marked, as it
    // becomes the selection.
    for (Node* pParent : vParents)
        if (pParent)
            pParent->SetSelected(false);
    pResult->SetSelected(true);
    return pResult;
}

Node* MultiNodeDeleteCommand::Unexecute()
{
    if (!SAVRIC_CHECK(!vGlyphs_.empty()) || !SAVRIC_CHECK(pDocument_))
        return nullptr;
    if (!MacroCommand::Unexecute())
        return nullptr;
    pDocument_->SetSelectedNodes(vGlyphs_);
    return vGlyphs_.back();
}

} // namespace Quenmar::Savric
