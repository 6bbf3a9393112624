/*
 * Streams a FreeMind map as XML without building a tree in memory. A seeded generator first
 * settles how many children each node has, in breadth-first order; running sums of those counts
 * give the number of each node's first child, and a depth-first walk then writes the nested
 * elements. The same generator goes on to supply the MODIFIED offsets and the words, so changing
 * the order of the draws changes the output.
 */
#include "support/FreemindMapWriter.h"

#include "support/MapGenerator.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Quenmar::Savric::Bench {

namespace {

constexpr std::array<const char*, 16> kWords = {
    "planning", "idea",  "budget", "team",   "review", "launch", "design", "risk",
    "notes",    "goals", "draft",  "owners", "market", "tests",  "scope",  "later",
};

// About 30 characters: words until the text is at least 26 long.
std::string Text(Random& random)
{
    std::string strText;
    while (strText.size() < 26) {
        if (!strText.empty())
            strText += ' ';
        // The words go into a TEXT attribute unescaped, so the list must hold no quotes,
        // ampersands or angle brackets.
        strText += kWords[random.Below(kWords.size())];
    }
    return strText;
}

// The number of children of each node in breadth-first order.
std::vector<unsigned> ChildCounts(std::size_t nNodes, Random& random)
{
    std::vector<unsigned> vCounts;
    vCounts.reserve(nNodes);
    std::size_t nMade = 1;
    // With 12 nodes the root takes 10 children (nMade 11), node 1 is cut to the 1 that is left,
    // and the others get 0. For zero nodes the loop never starts, so nNodes - nMade cannot wrap.
    for (std::size_t i = 0; i < nMade && i < nNodes; ++i) {
        const unsigned nWanted = i == 0 ? 10 : 4 + random.Below(3);
        const auto nChildren = static_cast<unsigned>(std::min<std::size_t>(nWanted, nNodes - nMade));
        vCounts.push_back(nChildren);
        nMade += nChildren;
    }
    vCounts.resize(nNodes, 0);
    return vCounts;
}

void WriteStart(std::ostream& out, std::size_t nNode, std::size_t nDepth, Random& random, bool bLeaf)
{
    const std::uint64_t nCreated = 1147165541671ull + nNode * 7919ull;
    out << std::string(nDepth, ' ') << "<node CREATED=\"" << nCreated << "\" ID=\"ID_" << (100000000 + nNode * 37)
        << "\" MODIFIED=\"" << nCreated + random.Below(100000) << '"';
    if (nDepth == 1)
        out << " POSITION=\"" << (nNode % 2 ? "right" : "left") << '"';
    out << " TEXT=\"" << Text(random) << '"' << (bLeaf ? "/>\n" : ">\n");
}

} // namespace

bool WriteFreemindMap(std::ostream& out, std::size_t nNodes, unsigned nSeed)
{
    Random random(nSeed);
    const std::vector<unsigned> vCounts = ChildCounts(nNodes, random);
    // The first child of each node, in breadth-first numbering.
    std::vector<std::size_t> vFirstChild(vCounts.size());
    std::size_t nNext = 1;
    for (std::size_t i = 0; i < vCounts.size(); ++i) {
        // With 10 children under the root, node 0 starts at 1 and node 1 at 11. A leaf gets a
        // number too, but its zero count keeps it from being used.
        vFirstChild[i] = nNext;
        nNext += vCounts[i];
    }
    out << "<map version=\"1.0.1\">\n";
    if (nNodes > 0) {
        // Depth first, with the open nodes and the next child of each.
        std::vector<std::pair<std::size_t, unsigned>> vOpen;
        WriteStart(out, 0, 0, random, vCounts[0] == 0);
        if (vCounts[0] > 0)
            vOpen.emplace_back(0, 0);
        while (!vOpen.empty()) {
            // These are references into the stack: nChild++ below advances the stored position,
            // and neither may be used after emplace_back, which can move the elements.
            auto& [nNode, nChild] = vOpen.back();
            if (nChild == vCounts[nNode]) {
                out << std::string(vOpen.size() - 1, ' ') << "</node>\n";
                vOpen.pop_back();
                continue;
            }
            const std::size_t nNodeChild = vFirstChild[nNode] + nChild++;
            // The number of open nodes is the child's depth: 1 while only the root is open.
            WriteStart(out, nNodeChild, vOpen.size(), random, vCounts[nNodeChild] == 0);
            if (vCounts[nNodeChild] > 0)
                vOpen.emplace_back(nNodeChild, 0);
        }
    }
    out << "</map>\n";
    // A stream keeps its failed state, so one check at the end covers all the writes.
    return static_cast<bool>(out);
}

} // namespace Quenmar::Savric::Bench
