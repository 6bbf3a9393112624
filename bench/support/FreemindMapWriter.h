#pragma once

#include <cstddef>
#include <ostream>

namespace Quenmar::Savric::Bench {

// Writes a FreeMind map of nNodes nodes as FreeMind and Freeplane save real
// ones: every node carries CREATED, ID, MODIFIED and TEXT, the first-level
// nodes a POSITION, and each text holds about 30 characters of words. The
// root has 10 children and every other node 4 to 6, breadth first, so any
// size can be asked for (a million nodes lie 8 levels deep). The same seed
// gives the same bytes. False when the stream failed.
bool WriteFreemindMap(std::ostream& out, std::size_t nNodes, unsigned nSeed);

} // namespace Quenmar::Savric::Bench
