#pragma once

#include <cstdint>
#include <vector>

namespace Quenmar::Savric {

class Node;
class Layout;

// Places the children of a node and gives the geometry of its connectors.
class GlyphTopology {
public:
    virtual ~GlyphTopology() = default;
    // Arranges the node's subtree.
    virtual bool Arrange(Node* pGlyph, Layout* pLayout) = 0;
    // Fills the connector's box (x, y, w, h) and its end points (x1, y1), (x2, y2).
    virtual bool ConnectorGeometry(Node* pParent, Node* pChild, int& nX, int& nY, int& nW, int& nH, int& nX1, int& nY1,
                                   int& nX2, int& nY2) = 0;
};

// The subtree bounds of one child, collected by a vertical step.
struct ChildSlot {
    int nX;
    int nY;
    int nWidth;
    int nHeight;
    Node* pGlyph;
};

// One arrangement step.
class GlyphTopologyImp {
public:
    explicit GlyphTopologyImp(std::uint8_t nGap = 80) : nGap_(nGap) {}
    virtual ~GlyphTopologyImp() = default;
    virtual bool IsRightOfParent(Node* pGlyph);
    virtual bool Add(GlyphTopologyImp* pTopology);
    // Runs the step for the node alone.
    virtual bool Arrange(Node* pGlyph, Layout* pLayout) = 0;
    std::uint8_t Gap() const { return nGap_; }

protected:
    std::uint8_t nGap_;
};

// Horizontal step of non-root nodes: children on the node's outer side.
class XFlowGlyphTopologyImp : public GlyphTopologyImp {
public:
    using GlyphTopologyImp::GlyphTopologyImp;
    bool Arrange(Node* pGlyph, Layout* pLayout) override;
};

// Horizontal step of the root: each child on its branch side; a child without
// one gets right for an even index, left for an odd one.
class YCrossGlyphTopologyImp : public GlyphTopologyImp {
public:
    using GlyphTopologyImp::GlyphTopologyImp;
    bool Arrange(Node* pGlyph, Layout* pLayout) override;
};

// Base of the vertical steps: stacks the children's subtrees.
class YFlowGlyphTopologyBaseImp : public GlyphTopologyImp {
public:
    explicit YFlowGlyphTopologyBaseImp(std::uint8_t nGap = 80, std::uint8_t nVerticalGap = 10)
        : GlyphTopologyImp(nGap), nVerticalGap_(nVerticalGap)
    {
    }
    bool Arrange(Node* pGlyph, Layout* pLayout) override;
    virtual bool PlaceChildren(Node* pGlyph, std::vector<ChildSlot>& vSlots, unsigned nLeftWidth, unsigned nLeftHeight,
                               unsigned nRightWidth, unsigned nRightHeight) = 0;
    std::uint8_t VerticalGap() const { return nVerticalGap_; }

protected:
    std::uint8_t nVerticalGap_;
};

// First child at the top (largest y).
class YFlowGlyphTopologyImp : public YFlowGlyphTopologyBaseImp {
public:
    using YFlowGlyphTopologyBaseImp::YFlowGlyphTopologyBaseImp;
    bool PlaceChildren(Node* pGlyph, std::vector<ChildSlot>& vSlots, unsigned nLeftWidth, unsigned nLeftHeight,
                       unsigned nRightWidth, unsigned nRightHeight) override;
};

// First child at the bottom (smallest y).
class ReverseYFlowGlyphTopologyImp : public YFlowGlyphTopologyBaseImp {
public:
    using YFlowGlyphTopologyBaseImp::YFlowGlyphTopologyBaseImp;
    bool PlaceChildren(Node* pGlyph, std::vector<ChildSlot>& vSlots, unsigned nLeftWidth, unsigned nLeftHeight,
                       unsigned nRightWidth, unsigned nRightHeight) override;
};

// A horizontal step, then the recursion, then a vertical step. Steps are not owned.
// A subtree arranged downward whose every node uses the standard steps is
// arranged in one pass over it, with the same result as the recursion.
class CompositeGlyphTopologyImp : public GlyphTopologyImp {
public:
    bool Add(GlyphTopologyImp* pTopology) override;
    bool Arrange(Node* pGlyph, Layout* pLayout) override;
    bool Replace(GlyphTopologyImp* pOldTopology, GlyphTopologyImp* pNewTopology);
    const std::vector<GlyphTopologyImp*>& Steps() const { return vTopologies_; }
    // Changes whenever the steps of any composite change.
    static std::uint32_t StepsRevision();

private:
    std::vector<GlyphTopologyImp*> vTopologies_;
};

// The root's topology: connectors start at the root's centre.
class StarGlyphTopology : public GlyphTopology {
public:
    explicit StarGlyphTopology(CompositeGlyphTopologyImp* pTopologyImp) : pTopologyImp_(pTopologyImp) {}
    bool Arrange(Node* pGlyph, Layout* pLayout) override;
    bool ConnectorGeometry(Node* pParent, Node* pChild, int& nX, int& nY, int& nW, int& nH, int& nX1, int& nY1,
                           int& nX2, int& nY2) override;
    CompositeGlyphTopologyImp* Composite() const { return pTopologyImp_; }

private:
    CompositeGlyphTopologyImp* pTopologyImp_;
};

// Every other node's topology: connectors start at the parent's side facing the child.
class HierarchyGlyphTopology : public GlyphTopology {
public:
    explicit HierarchyGlyphTopology(CompositeGlyphTopologyImp* pTopologyImp) : pTopologyImp_(pTopologyImp) {}
    bool Arrange(Node* pGlyph, Layout* pLayout) override;
    bool ConnectorGeometry(Node* pParent, Node* pChild, int& nX, int& nY, int& nW, int& nH, int& nX1, int& nY1,
                           int& nX2, int& nY2) override;
    CompositeGlyphTopologyImp* Composite() const { return pTopologyImp_; }

private:
    CompositeGlyphTopologyImp* pTopologyImp_;
};

} // namespace Quenmar::Savric
