#pragma once

#include <cstddef>

namespace Quenmar::Savric {

class Node;

// The arithmetic of placing children, shared by the arrangement steps and by
// the single-pass arrangement, so that both place every node alike.
namespace Placement {

// The x of a child beside its parent: right of it, or right-aligned left of it.
inline int PlacedX(int nParentX, int nParentWidth, int nGap, bool bRight, int nChildWidth)
{
    return bRight ? nParentX + nParentWidth + nGap : nParentX - nGap - nChildWidth;
}

// The heights of the two columns of children. Each child adds one gap to its
// side, the last one included; the widths are summed but never used.
struct SideSums {
    unsigned nLeftWidth = 0;
    unsigned nLeftHeight = 0;
    unsigned nRightWidth = 0;
    unsigned nRightHeight = 0;

    void Add(bool bRight, int nWidth, int nHeight, int nVerticalGap)
    {
        if (bRight) {
            nRightWidth += nWidth;
            nRightHeight += nHeight + nVerticalGap;
        } else {
            nLeftWidth += nWidth;
            nLeftHeight += nHeight + nVerticalGap;
        }
    }
};

// Stacks the slots of each side from the parent's vertical centre: downward
// from the top for the top-down flow, upward from the bottom otherwise. A
// child with children is centred in its slot, a leaf sits at the slot's edge.
// Halvings of heights truncate toward zero; the column sums halve unsigned.
class ColumnStacker {
public:
    ColumnStacker(int nParentY, int nParentHeight, unsigned nLeftHeight, unsigned nRightHeight, int nVerticalGap,
                  bool bTopDown)
        : nVerticalGap_(nVerticalGap), bTopDown_(bTopDown)
    {
        const int nCentre = nParentY + nParentHeight / 2;
        const int nLeftHalf = static_cast<int>(nLeftHeight / 2u);
        const int nRightHalf = static_cast<int>(nRightHeight / 2u);
        nLeftCursor_ = bTopDown ? nCentre + nLeftHalf : nCentre - nLeftHalf;
        nRightCursor_ = bTopDown ? nCentre + nRightHalf : nCentre - nRightHalf;
    }

    // The vertical move of the next child's subtree on its side.
    int Next(bool bRight, int nSlotHeight, bool bHasChildren, int nChildY, int nChildHeight)
    {
        int& nCursor = bRight ? nRightCursor_ : nLeftCursor_;
        int nTarget = 0;
        if (bTopDown_) {
            nTarget = bHasChildren ? nCursor - nSlotHeight / 2 - nChildHeight / 2 : nCursor - nSlotHeight;
            nCursor -= nSlotHeight + nVerticalGap_;
        } else {
            nTarget = bHasChildren ? nCursor + nSlotHeight / 2 - nChildHeight / 2 : nCursor;
            nCursor += nSlotHeight + nVerticalGap_;
        }
        return nTarget - nChildY;
    }

private:
    int nVerticalGap_;
    bool bTopDown_;
    int nLeftCursor_ = 0;
    int nRightCursor_ = 0;
};

// Whether a child of the root goes right. A branch keeps the side it has, so
// that inserting or removing others never sends it across; one without a side
// takes the side of its place for good.
bool TakeRootSide(Node* pChild, std::size_t nIndex);

} // namespace Placement

} // namespace Quenmar::Savric
