#pragma once

#include "layout/Topology.h"
#include "model/Node.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Quenmar::Savric::Support {

// Owns plain nodes of exact sizes for arrangement tests. A node without
// content measures as its font height plus twice each padding, so a size is
// made from a font height of 0 or 1 and the paddings.
class TreeBuilder {
public:
    // Roots get the first topology, every other node the second.
    TreeBuilder(GlyphTopology* pRootTopology, GlyphTopology* pChildTopology)
        : pRootTopology_(pRootTopology), pChildTopology_(pChildTopology)
    {
    }

    Node* Root(int nWidth, int nHeight, int nX = 0, int nY = 0)
    {
        return Make(nWidth, nHeight, pRootTopology_, nX, nY);
    }

    Node* Child(Node* pParent, int nWidth, int nHeight)
    {
        Node* pNode = Make(nWidth, nHeight, pChildTopology_, 0, 0);
        pParent->AddChild(pNode);
        return pNode;
    }

    // A node of width w and height h (both even or both odd) at (x, y).
    Node* Make(int nWidth, int nHeight, GlyphTopology* pTopology, int nX, int nY)
    {
        EXPECT_EQ(nWidth % 2, nHeight % 2) << "width and height need the same parity";
        auto pNode = std::make_unique<Node>(nX, nY);
        const int nFont = nWidth % 2;
        pNode->Font().height = static_cast<std::uint8_t>(nFont);
        pNode->SetPadding(static_cast<std::uint8_t>((nWidth - nFont) / 2),
                          static_cast<std::uint8_t>((nHeight - nFont) / 2));
        pNode->SetTopology(pTopology);
        nodes_.push_back(std::move(pNode));
        return nodes_.back().get();
    }

private:
    GlyphTopology* pRootTopology_;
    GlyphTopology* pChildTopology_;
    std::vector<std::unique_ptr<Node>> nodes_;
};

struct Position {
    int nX, nY;
    bool operator==(const Position& other) const { return nX == other.nX && nY == other.nY; }
};

inline std::ostream& operator<<(std::ostream& os, const Position& position)
{
    return os << "(" << position.nX << ", " << position.nY << ")";
}

// Where a node or a content element was put.
template <typename Placed> Position PositionOf(const Placed* pPlaced)
{
    return {pPlaced->X(), pPlaced->Y()};
}

struct Box {
    int nX, nY, nWidth, nHeight;
    bool operator==(const Box& other) const
    {
        return nX == other.nX && nY == other.nY && nWidth == other.nWidth && nHeight == other.nHeight;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Box& box)
{
    return os << "(" << box.nX << ", " << box.nY << ", " << box.nWidth << ", " << box.nHeight << ")";
}

// The steps and both topologies as the theme wires them, for one flow direction.
template <typename XFlow, typename YCross, typename YFlow, typename ReverseYFlow> struct TopologiesOf {
    explicit TopologiesOf(bool bTopDown = true)
    {
        GlyphTopologyImp* pVertical = bTopDown ? static_cast<GlyphTopologyImp*>(&yFlow) : &reverseYFlow;
        starComposite.Add(&yCross);
        starComposite.Add(pVertical);
        hierarchyComposite.Add(&xFlow);
        hierarchyComposite.Add(pVertical);
    }

    XFlow xFlow{80};
    YCross yCross{80};
    YFlow yFlow{80, 10};
    ReverseYFlow reverseYFlow{80, 10};
    CompositeGlyphTopologyImp starComposite;
    CompositeGlyphTopologyImp hierarchyComposite;
    StarGlyphTopology star{&starComposite};
    HierarchyGlyphTopology hierarchy{&hierarchyComposite};
};

using Topologies =
    TopologiesOf<XFlowGlyphTopologyImp, YCrossGlyphTopologyImp, YFlowGlyphTopologyImp, ReverseYFlowGlyphTopologyImp>;

} // namespace Quenmar::Savric::Support
