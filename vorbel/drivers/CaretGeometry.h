#pragma once

#include <cstdint>

namespace Quenmar::Savric {
class Node;
}

// Where the caret of an edited node stands and which caret position a point
// inside the node means, from the places its last paint gave its elements.
// Caret position i lies before element i (the element count: after the last).
namespace CaretGeometry {

// A vertical line in map units: x and its lower and upper end.
struct Line {
    int x = 0;
    int nBottom = 0;
    int nTop = 0;
};

Line CaretLine(Quenmar::Savric::Node* pNode, std::uint32_t nIndex);
// The caret position nearest the map point.
std::uint32_t IndexAt(Quenmar::Savric::Node* pNode, int nMapX, int nMapY);
// The caret position nearest x in the row next above (bUp) or below the row
// of caret position nIndex, empty rows included; a row's height, a picture's
// on it too, does not matter. From the first row up, the start of the text;
// from the last row down, its end.
std::uint32_t IndexInNextRow(Quenmar::Savric::Node* pNode, std::uint32_t nIndex, int nMapX, bool bUp);
// The caret position at the start (bStart) or the end of the row of caret
// position nIndex: the end of a row is before the line break that ends it,
// or before the space a wrapped row ends with.
std::uint32_t RowEdge(Quenmar::Savric::Node* pNode, std::uint32_t nIndex, bool bStart);

} // namespace CaretGeometry
