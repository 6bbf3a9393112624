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

// Places the children of a node marked for arrangement again, as
// ArrangeInOnePass with bChangesOnly does with the node's own steps: a
// marked child or one that changes side is arranged again, the others move
// as a whole. False, having changed nothing, when the node's steps are not
// the standard ones.
bool ArrangeMarkedNode(Node* pNode);

// After a shown leaf (or a folded node) was resized: when its height stayed
// and its parent is arranged with the standard steps and not marked, only
// its distance across from the parent can change, so it is placed there and
// the parent need not place its other children again. False, having changed
// nothing, otherwise.
bool PlaceResizedLeaf(Node* pLeaf);

// Whether the places pParent's arrangement gives its children depend on the
// height of pChild's subtree. With the standard steps they do not when the
// child is the only one in its column and the vertical gap is even: it is
// then centred on the parent whatever its subtree's height.
bool ReadsSubtreeHeight(Node* pParent, const Node* pChild);

} // namespace Quenmar::Savric
