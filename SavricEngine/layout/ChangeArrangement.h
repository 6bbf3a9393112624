#pragma once

#include <vector>

namespace Quenmar::Savric {

class Node;

// Arranges again what changed since the last arrangement, starting from the
// marked nodes, deepest first, and going up only as far as places change:
// a node whose size or children changed has its parent place it again; a
// subtree whose height changed has the nearest arrangement that reads that
// height run again, past ancestors that are alone in their columns. The
// places are those a whole arrangement gives. vMarked lists the marked
// nodes (others in it are passed over); nodes marked meanwhile join it, and
// it is empty afterwards. False when some marked node needs the arrangement
// of its topologies: the trees must then be arranged whole, and vMarked
// lists the nodes still marked.
bool ArrangeChanges(std::vector<Node*>& vMarked);

} // namespace Quenmar::Savric
