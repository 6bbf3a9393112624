/*
 * Joins a parent node to a child node, owning neither, and works out the line between them on
 * demand. GetBounds has the begin node's topology compute the box and end points from both nodes'
 * current bounds and stores them here; the end point getters give what was last stored. Painting
 * and visiting hand the connector itself to the painter or visitor.
 */
#include "model/Connector.h"

#include "base/Assert.h"
#include "layout/Topology.h"
#include "model/GlyphVisitor.h"
#include "model/Node.h"
#include "painter/Painter.h"

namespace Quenmar::Savric {

Connector::Connector(Node* pBeginNode, Node* pEndNode) : pBeginNode_(pBeginNode), pEndNode_(pEndNode) {}

bool Connector::Paint(Painter* pPainter, bool bFlag)
{
    if (!SAVRIC_CHECK(pPainter))
        return false;
    pPainter->DrawConnector(this, bFlag);
    return true;
}

int Connector::Accept(GlyphVisitor* pVisitor, bool)
{
    if (!SAVRIC_CHECK(pVisitor))
        return -1;
    return pVisitor->VisitConnector(this);
}

int Connector::Traverse(GlyphVisitor* pVisitor, bool)
{
    if (!SAVRIC_CHECK(pVisitor))
        return -1;
    pVisitor->EnterConnector(this);
    return pVisitor->LeaveConnector(this);
}

void Connector::GetBounds(int& nX, int& nY, int& nWidth, int& nHeight)
{
    if (!SAVRIC_CHECK(pBeginNode_) || !SAVRIC_CHECK(pEndNode_))
        return;
    GlyphTopology* pTopology = pBeginNode_->Topology();
    if (!SAVRIC_CHECK(pTopology))
        return;
    int nBx = 0, nBy = 0, nBw = 0, nBh = 0;
    int nX1 = 0, nY1 = 0, nX2 = 0, nY2 = 0;
    // On failure the caller's outputs and the stored geometry keep their previous values.
    if (!pTopology->ConnectorGeometry(pBeginNode_, pEndNode_, nBx, nBy, nBw, nBh, nX1, nY1, nX2, nY2))
        return;
    nX_ = nX = nBx;
    nY_ = nY = nBy;
    nWidth_ = nWidth = nBw;
    // Can be negative: a parent at y 0 with height 100 and a child at y 10 with height 20 give 20
    // - 50 = -30.
    nHeight_ = nHeight = nBh;
    SetEndPoints(nX1, nY1, nX2, nY2);
}

void Connector::GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, int& nExtra)
{
    GetBounds(nX, nY, nWidth, nHeight);
    nExtra = 0;
}

void Connector::SetBeginNode(Node* pBeginNode)
{
    if (!SAVRIC_CHECK(pBeginNode))
        return;
    // Also changes whose topology GetBounds asks; the stored geometry stays until then.
    pBeginNode_ = pBeginNode;
}

void Connector::SetEndNode(Node* pEndNode)
{
    if (!SAVRIC_CHECK(pEndNode))
        return;
    pEndNode_ = pEndNode;
}

void Connector::SetEndPoints(int nStartX, int nStartY, int nEndX, int nEndY)
{
    nStartX_ = nStartX;
    nStartY_ = nStartY;
    nEndX_ = nEndX;
    nEndY_ = nEndY;
}

void Connector::CopyFrom(const Connector& other)
{
    if (&other == this)
        return;
    CopyGlyphFrom(other);
    nEdgeType_ = other.nEdgeType_;
    style_ = other.style_;
    // These points fit the other connector's nodes until GetBounds runs here.
    SetEndPoints(other.nStartX_, other.nStartY_, other.nEndX_, other.nEndY_);
}

} // namespace Quenmar::Savric
