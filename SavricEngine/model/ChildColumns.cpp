#include "model/ChildColumns.h"

#include <algorithm>

namespace Quenmar::Savric {

namespace {

// Beyond the band, the next connector visited ends at least this fraction
// of its distance from the band farther out. Connectors from one place to
// ends that far apart cross the band less than a pixel apart (a connector
// ending at distance d crosses it at about the parent's distance over d
// along its way), so the fan they draw there looks the same.
constexpr double kBeyondShare = 1.0 / 128.0;

} // namespace

void ChildColumns::Clear()
{
    for (Column& column : columns_) {
        column.vSlots.clear();
        column.bDescending = false;
        column.bOrdered = true;
    }
    nChildren_ = 0;
}

void ChildColumns::Add(bool bRight, int nBottom, int nTop)
{
    Column& column = columns_[bRight ? 1 : 0];
    const auto nChild = static_cast<std::uint32_t>(nChildren_++);
    if (!column.vSlots.empty() && column.bOrdered) {
        const Slot& last = column.vSlots.back();
        const bool bAbove = nBottom >= last.nTop;
        const bool bBelow = nTop <= last.nBottom;
        if (column.vSlots.size() == 1)
            column.bDescending = bBelow && !bAbove;
        column.bOrdered = column.bDescending ? bBelow : bAbove;
    }
    column.vSlots.push_back(Slot{nBottom, nTop, nChild});
}

void ChildColumns::Finish()
{
    for (Column& column : columns_)
        Order(column);
}

void ChildColumns::Order(Column& column)
{
    if (column.bOrdered && column.bDescending)
        std::reverse(column.vSlots.begin(), column.vSlots.end());
}

void ChildColumns::Pick(const PaintBand& band, int nParentBottom, int nParentTop,
                        const std::vector<std::uint32_t>& vMust, std::vector<std::uint32_t>& vPicks) const
{
    vPicks.clear();
    for (const Column& column : columns_)
        PickIn(column, band, nParentBottom, nParentTop, vPicks);
    for (std::uint32_t nChild : vMust)
        if (nChild < nChildren_)
            vPicks.push_back(nChild);
    // The parent's order: siblings and their connectors cover each other as
    // when every child is visited.
    std::sort(vPicks.begin(), vPicks.end());
    vPicks.erase(std::unique(vPicks.begin(), vPicks.end()), vPicks.end());
}

bool ChildColumns::Neighbour(std::uint32_t nChild, bool bRight, int nBottom, bool bUp, std::ptrdiff_t& nNeighbour) const
{
    nNeighbour = -1;
    const Column& column = columns_[bRight ? 1 : 0];
    if (!column.bOrdered)
        return false;
    const std::vector<Slot>& vSlots = column.vSlots;
    auto found =
        std::partition_point(vSlots.begin(), vSlots.end(), [&](const Slot& slot) { return slot.nBottom < nBottom; });
    // Boxes of no height may share their bottom.
    while (found != vSlots.end() && found->nBottom == nBottom && found->nChild != nChild)
        ++found;
    if (found == vSlots.end() || found->nChild != nChild)
        return false;
    if (bUp && found + 1 != vSlots.end())
        nNeighbour = (found + 1)->nChild;
    else if (!bUp && found != vSlots.begin())
        nNeighbour = (found - 1)->nChild;
    return true;
}

bool ChildColumns::NearRow(bool bRight, int nY, std::vector<std::uint32_t>& vNear) const
{
    vNear.clear();
    const Column& column = columns_[bRight ? 1 : 0];
    if (!column.bOrdered)
        return false;
    const std::vector<Slot>& vSlots = column.vSlots;
    const auto at =
        std::partition_point(vSlots.begin(), vSlots.end(), [&](const Slot& slot) { return slot.nTop < nY; });
    const auto nAt = static_cast<std::size_t>(at - vSlots.begin());
    for (std::size_t i = nAt > 0 ? nAt - 1 : 0; i < vSlots.size() && i <= nAt + 1; ++i)
        vNear.push_back(vSlots[i].nChild);
    std::sort(vNear.begin(), vNear.end());
    return true;
}

void ChildColumns::PickIn(const Column& column, const PaintBand& band, int nParentBottom, int nParentTop,
                          std::vector<std::uint32_t>& vPicks)
{
    const std::vector<Slot>& vSlots = column.vSlots;
    if (!column.bOrdered) {
        for (const Slot& slot : vSlots)
            vPicks.push_back(slot.nChild);
        return;
    }
    // Both edges ascend, as the boxes follow each other upward.
    const auto first =
        std::partition_point(vSlots.begin(), vSlots.end(), [&](const Slot& slot) { return slot.nTop < band.nBottom; });
    const auto end =
        std::partition_point(first, vSlots.end(), [&](const Slot& slot) { return slot.nBottom <= band.nTop; });
    const auto nFirst = static_cast<std::size_t>(first - vSlots.begin());
    const auto nEnd = static_cast<std::size_t>(end - vSlots.begin());
    PickInBand(column, nFirst, nEnd, band.fPixel, vPicks);
    if (!band.bConnectors)
        return;
    // A connector runs between its parent's box and its child's.
    if (nParentBottom <= band.nTop && nEnd < vSlots.size())
        PickBeyond(column, nEnd, true, band.nTop, band.fPixel, vPicks);
    if (nParentTop >= band.nBottom && nFirst > 0)
        PickBeyond(column, nFirst - 1, false, band.nBottom, band.fPixel, vPicks);
}

void ChildColumns::PickInBand(const Column& column, std::size_t nFirst, std::size_t nEnd, double fPixel,
                              std::vector<std::uint32_t>& vPicks)
{
    const std::vector<Slot>& vSlots = column.vSlots;
    for (std::size_t i = nFirst; i < nEnd;) {
        vPicks.push_back(vSlots[i].nChild);
        if (fPixel <= 0.0) {
            ++i;
            continue;
        }
        // The boxes starting within a pixel of this one's bottom share its
        // pixel row; of them only the last may reach beyond it.
        const double fLimit = vSlots[i].nBottom + fPixel;
        const auto next = std::partition_point(vSlots.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                               vSlots.begin() + static_cast<std::ptrdiff_t>(nEnd),
                                               [&](const Slot& slot) { return slot.nBottom < fLimit; });
        std::size_t nNext = static_cast<std::size_t>(next - vSlots.begin());
        if (nNext > i + 1 && vSlots[nNext - 1].nTop > fLimit)
            --nNext;
        i = nNext;
    }
}

// From the slot at nFirst outward (up: ascending), each next connector ends
// a pixel, or a share of its distance from the band's edge, farther out.
void ChildColumns::PickBeyond(const Column& column, std::size_t nFirst, bool bUp, int nEdge, double fPixel,
                              std::vector<std::uint32_t>& vPicks)
{
    const std::vector<Slot>& vSlots = column.vSlots;
    std::size_t i = nFirst;
    while (true) {
        vPicks.push_back(vSlots[i].nChild);
        const Slot& slot = vSlots[i];
        const double fDistance = bUp ? double(slot.nBottom) - nEdge : double(nEdge) - slot.nTop;
        const double fStep = std::max({fPixel, fDistance * kBeyondShare, 1.0});
        if (bUp) {
            const double fLimit = slot.nBottom + fStep;
            const auto next = std::partition_point(vSlots.begin() + static_cast<std::ptrdiff_t>(i) + 1, vSlots.end(),
                                                   [&](const Slot& other) { return other.nBottom < fLimit; });
            if (next == vSlots.end())
                return;
            i = static_cast<std::size_t>(next - vSlots.begin());
        } else {
            const double fLimit = slot.nTop - fStep;
            const auto next = std::partition_point(vSlots.begin(), vSlots.begin() + static_cast<std::ptrdiff_t>(i),
                                                   [&](const Slot& other) { return other.nTop <= fLimit; });
            if (next == vSlots.begin())
                return;
            i = static_cast<std::size_t>(next - vSlots.begin()) - 1;
        }
    }
}

} // namespace Quenmar::Savric
