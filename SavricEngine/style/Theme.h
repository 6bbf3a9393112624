#pragma once

#include "base/Types.h"
#include "layout/Topology.h"
#include "style/Style.h"

#include <cstdint>
#include <memory>

namespace Quenmar::Savric {

class Node;
class Connector;
class Preferences;

// Decides how each node and connector looks and is arranged, from its level
// (number of ancestors) and its index among its siblings. Keeps ready-styled
// samples that the glyph factory copies, and owns the arrangement steps.
class Theme {
public:
    Theme();
    virtual ~Theme();
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    virtual WString Name() const;
    virtual void ApplyNodeStyle(Node* pNode);
    virtual void ApplyConnectorStyle(Node* pNode);
    virtual void ToggleFlowDirection();
    virtual void BackgroundColor(Color& color);
    virtual void FolderStyle(std::uint8_t& nKind, std::uint8_t& nWidth, std::uint8_t& nHeight,
                             std::uint8_t& nDistance);
    virtual void Padding(int nLevel, int nIndex, bool bRoot, int& nHorizontal, int& nVertical);
    virtual void FontStyle(int nLevel, int nIndex, bool bRoot, FontSpec& font);
    virtual void BorderStyle(int nLevel, int nIndex, bool bRoot, ShapeStyle& border);
    virtual void Topology(int nLevel, int nIndex, bool bRoot, GlyphTopology*& pTopology);
    virtual void EdgeType(int nLevel, int nIndex, bool bRoot, std::uint8_t& nEdgeType);
    virtual void EdgeStyle(int nLevel, int nIndex, bool bRoot, ShapeStyle& style);

    Node* RootNodeSample();
    Node* ChildNodeSample(Node* pParent);
    Connector* ConnectorSample(Node* pParent, Node* pChild);

protected:
    GlyphTopology* StarTopology();
    GlyphTopology* HierarchyTopology();
    // The vertical step for the current flow direction.
    GlyphTopologyImp* VerticalStep();

    XFlowGlyphTopologyImp xFlow_{80};
    YFlowGlyphTopologyImp yFlow_{80, 10};
    ReverseYFlowGlyphTopologyImp reverseYFlow_{80, 10};
    YCrossGlyphTopologyImp yCross_{80};
    CompositeGlyphTopologyImp starComposite_;
    CompositeGlyphTopologyImp hierarchyComposite_;
    bool bTopDown_ = true;

private:
    std::unique_ptr<Node> pRootSample_;
    std::unique_ptr<Node> pChildSample_;
    std::unique_ptr<Connector> pRootConnectorSample_;
    std::unique_ptr<Connector> pConnectorSample_;
    std::unique_ptr<StarGlyphTopology> pStarTopology_;
    std::unique_ptr<HierarchyGlyphTopology> pHierarchyTopology_;
};

// The look of every map: a green root, grey-gradient first level, underlined deeper levels.
class DefaultTheme : public Theme {
public:
    void ToggleFlowDirection() override;
    void Padding(int nLevel, int nIndex, bool bRoot, int& nHorizontal, int& nVertical) override;
    void FontStyle(int nLevel, int nIndex, bool bRoot, FontSpec& font) override;
    void BorderStyle(int nLevel, int nIndex, bool bRoot, ShapeStyle& border) override;
};

// Owns one theme; the document reaches the theme only through it.
class Template {
public:
    virtual ~Template() = default;
    virtual class Theme* Theme() = 0;
};

} // namespace Quenmar::Savric
