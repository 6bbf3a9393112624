#pragma once

#include "painter/Painter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quenmar::Savric {

// The boxes of a node's children, per column, for painting a node with many
// children without visiting each: the children of a column are stacked, so
// their boxes follow each other in y and those a band meets are found by
// binary search. Boxes are kept from the parent's own place, together with
// the parent's box. A column whose boxes overlap or leave the order is not
// searched; Pick then answers every child.
class ChildColumns {
public:
    // From this many children on, a node keeps its columns.
    static constexpr std::size_t kFrom = 256;

    void Clear();
    // The next child in the parent's order, its box from the parent's place;
    // bRight: the child's box starts right of the parent's place.
    void Add(bool bRight, int nBottom, int nTop);
    // Ends the adding.
    void Finish();

    // The indices of the children to visit for the band (shifted to the
    // parent's place), in the parent's order: those whose boxes the band
    // meets, one for every pixel row where several are smaller than a pixel,
    // and some of those whose connector from the parent's box (nParentBottom
    // to nParentTop) crosses the band: all near it, then ever fewer, as the
    // connectors to farther children cross the band ever closer together.
    // vMust are children to visit in any case (the selection's branches).
    void Pick(const PaintBand& band, int nParentBottom, int nParentTop, const std::vector<std::uint32_t>& vMust,
              std::vector<std::uint32_t>& vPicks) const;

    // The child stacked next above (bUp) or below the child at nChild,
    // whose box starts at nBottom, in its column, into nNeighbour (-1 when
    // there is none); false when the column is not in order.
    bool Neighbour(std::uint32_t nChild, bool bRight, int nBottom, bool bUp, std::ptrdiff_t& nNeighbour) const;

    // The children whose boxes are nearest the row nY (from the parent's
    // place) in a column: the one the row meets or that follows it, and the
    // one before and after that, into vNear; false when the column is not
    // in order.
    bool NearRow(bool bRight, int nY, std::vector<std::uint32_t>& vNear) const;

private:
    struct Slot {
        int nBottom;
        int nTop;
        std::uint32_t nChild;
    };
    struct Column {
        std::vector<Slot> vSlots; // ascending in y once finished
        bool bDescending = false;
        bool bOrdered = true;
    };
    static void Order(Column& column);
    static void PickIn(const Column& column, const PaintBand& band, int nParentBottom, int nParentTop,
                       std::vector<std::uint32_t>& vPicks);
    static void PickInBand(const Column& column, std::size_t nFirst, std::size_t nEnd, double fPixel,
                           std::vector<std::uint32_t>& vPicks);
    static void PickBeyond(const Column& column, std::size_t nFirst, bool bUp, int nEdge, double fPixel,
                           std::vector<std::uint32_t>& vPicks);

    Column columns_[2];
    std::size_t nChildren_ = 0;
};

} // namespace Quenmar::Savric
