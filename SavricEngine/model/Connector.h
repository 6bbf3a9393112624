#pragma once

#include "model/Glyph.h"
#include "style/Style.h"

#include <cstdint>

namespace Quenmar::Savric {

class Node;

// The drawn line from a parent node (begin) to a child node (end).
class Connector : public Glyph {
public:
    Connector(Node* pBeginNode, Node* pEndNode);
    ~Connector() override = default;

    bool Paint(Painter* pPainter, bool bFlag) override;
    int Accept(GlyphVisitor* pVisitor, bool bRecursive) override;
    int Traverse(GlyphVisitor* pVisitor, bool bRecursive) override;
    // Asks the begin node's topology for the connector geometry and caches it.
    void GetBounds(int& nX, int& nY, int& nWidth, int& nHeight) override;
    // The same with a fifth output that is always 0.
    void GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, int& nExtra);

    Node* BeginNode() const { return pBeginNode_; }
    Node* EndNode() const { return pEndNode_; }
    void SetBeginNode(Node* pBeginNode);
    void SetEndNode(Node* pEndNode);
    // 9 curve, 4 elbow, 0 none.
    std::uint8_t EdgeType() const { return nEdgeType_; }
    void SetEdgeType(std::uint8_t nEdgeType) { nEdgeType_ = nEdgeType; }
    ShapeStyle& Style() { return style_; }
    const ShapeStyle& Style() const { return style_; }
    int StartX() const { return nStartX_; }
    int StartY() const { return nStartY_; }
    int EndX() const { return nEndX_; }
    int EndY() const { return nEndY_; }
    void SetEndPoints(int nStartX, int nStartY, int nEndX, int nEndY);
    // Copies everything but the two end nodes (the factory's CloneConnector).
    void CopyFrom(const Connector& other);

private:
    Node* pBeginNode_ = nullptr;
    Node* pEndNode_ = nullptr;
    std::uint8_t nEdgeType_ = 9;
    ShapeStyle style_;
    int nStartX_ = 0;
    int nStartY_ = 0;
    int nEndX_ = 0;
    int nEndY_ = 0;
};

} // namespace Quenmar::Savric
