/*
 * Decides whether a root's child goes right, storing a side on it only if unset.
 */
#include "layout/Placement.h"

#include "model/Node.h"

namespace Quenmar::Savric::Placement {

bool TakeRootSide(Node* pChild, std::size_t nIndex)
{
    if (pChild->Side() == BranchSide::Unset)
        pChild->SetSide(Node::SideOfPlace(nIndex));
    return pChild->Side() != BranchSide::Left;
}

} // namespace Quenmar::Savric::Placement
