#pragma once

namespace Quenmar::Savric {

class Node;
class CompositeGlyphTopologyImp;

// Arranges pTop's subtree downward in one pass with pTop's composite: every
// node of it, or with bChangesOnly only the nodes marked as changed since
// they were last arranged, moving the subtrees around them as a whole. Both
// give the same places. False, having changed nothing, when some node to
// arrange does not use exactly the standard steps.
bool ArrangeInOnePass(Node* pTop, const CompositeGlyphTopologyImp& composite, bool bChangesOnly);

// Arranges again what changed in the tree of pRoot since its last
// arrangement; nothing when nothing did. False, having changed nothing, when
// the tree needs the arrangement of its topologies.
bool ArrangeChanges(Node* pRoot);

} // namespace Quenmar::Savric
