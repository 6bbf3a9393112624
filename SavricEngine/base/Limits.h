#pragma once

namespace Quenmar::Savric {

// How deep nodes may nest: the root and the nodes below it, counted from 1.
// The map readers refuse deeper files (the XML parser of the exchange
// formats recurses per level), so the editor builds no deeper map either:
// every map it writes, it can read back.
constexpr int kMaxNodeDepth = 2000;

} // namespace Quenmar::Savric
