#include "commands/MultiNodeDeleteCommand.h"

#include "base/Assert.h"
#include "commands/DeleteNodeCommand.h"
#include "model/Document.h"

#include <algorithm>

namespace Quenmar::Savric {

MultiNodeDeleteCommand::MultiNodeDeleteCommand(Document* pDocument, const std::vector<Node*>& vGlyphs)
    : pDocument_(pDocument), vGlyphs_(vGlyphs)
{
}

void MultiNodeDeleteCommand::CollectTopNodes()
{
    for (Node* pSelected : vGlyphs_) {
        // The root (and any node already off the map) has no top node.
        Node* pGlyph = pSelected && pSelected->Parent() && !pDocument_->IsRoot(pSelected) ? pSelected : nullptr;
        if (!SAVRIC_CHECK(pGlyph))
            continue;
        Node* pTop = pGlyph;
        while (pTop->Parent() && pTop->Parent()->IsSelected() && !pDocument_->IsRoot(pTop->Parent()))
            pTop = pTop->Parent();
        if (std::find(vTopNodes_.begin(), vTopNodes_.end(), pTop) != vTopNodes_.end())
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
    return MacroCommand::Execute();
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
