#pragma once

namespace Quenmar::Savric {

class ISelectable;
class Glyph;
class Node;
class Connector;
class Character;
class Image;
class Folder;
class GlyphContent;

// The rows of a map a paint draws: nodes and connectors outside them need
// not be visited. Map units, y up.
struct PaintBand {
    int nBottom = 0;
    int nTop = 0;
    // The map units one pixel covers. Of several subtrees within one pixel
    // row only one need be drawn; 0 draws every one.
    double fPixel = 0.0;
    // Whether connectors from outside the band that cross it are drawn.
    bool bConnectors = true;
};

// Knows how to draw: the screen, a node image, a printer. Picking is for
// drivers that can find glyphs under a window point (x, y in pixels, y down).
class PainterDriver {
public:
    // How far beyond the nodes' boxes a driver's drawing may reach, in map
    // units: folder marks beside a node, selection marks, connector ribbons.
    static constexpr int kDecorationReach = 64;

    virtual ~PainterDriver() = default;
    virtual Node* PickNode(int nX, int nY, Node* pNode) = 0;
    virtual ISelectable* PickGlyph(int nX, int nY) = 0;
    // The box (x, y, w, h) holds every node below and including pTop. False:
    // none of them is drawn now, only the connector to pTop (off screen, or
    // drawn whole by the driver).
    virtual bool BeginSubtree(Node* pTop, int nX, int nY, int nWidth, int nHeight);
    // The rows the paint now draws, widened by kDecorationReach; false: the
    // driver draws everything it is given.
    virtual bool CullBand(PaintBand& band) const;
    // False: the node's frame and content need not be drawn now.
    virtual bool BeginGlyph(Glyph* pGlyph);
    virtual void EndGlyph(Glyph* pGlyph);
    // The node is about to be destroyed: what the driver keeps for it goes.
    virtual void ForgetNode(Node* pNode);
    // False: the connector is not drawn.
    virtual bool BeginConnector(Connector* pConnector);
    virtual void EndConnector(Connector* pConnector);
    virtual void DrawNodeFrame(Node* pNode);
    virtual void DrawActiveMark(Node* pNode);
    virtual void DrawSelectionMark(Node* pNode);
    // The mark of a node that has a note.
    virtual void DrawNoteMark(Node* pNode);
    // The node is the connector's end node (the child).
    virtual void DrawElbowConnector(Node* pNode, Connector* pConnector);
    virtual void DrawCurveConnector(Node* pNode, Connector* pConnector);
    virtual void DrawCharacter(Glyph* pGlyph, Character* pChar);
    virtual void DrawImage(Glyph* pGlyph, Image* pImage);
    virtual void DrawFolder(Node* pNode, Folder* pFolder);
    virtual void DrawCaret(Glyph* pGlyph, GlyphContent* pCaret);
    // The node's icons (left of its content) and link marker (Node::LinkMarkBox).
    virtual void DrawMarks(Node* pNode);
};

// Checks drawing requests from the glyphs and turns them into driver calls.
// The driver is not owned and can be exchanged between paints.
class Painter {
public:
    virtual ~Painter() = default;

    virtual bool BeginGlyph(Glyph* pGlyph, bool bFlag);
    // Whether the node and its descendants are drawn one by one.
    virtual bool BeginSubtree(Node* pTop, bool bFlag);
    virtual void DrawConnector(Connector* pConnector, bool bFlag);
    // The driver's band (see PainterDriver::CullBand).
    bool CullBand(PaintBand& band) const;
    // Frame, the icons and link marker, then every visible content element at
    // its placed position.
    virtual void DrawNode(Node* pGlyph, bool bFlag);
    // End of the node, its decorators, the active or selection mark, then
    // the note mark.
    virtual void DrawNodeOverlay(Node* pGlyph, bool bFlag);
    virtual void DrawImage(Glyph* pGlyph, Image* pImage);
    virtual void DrawCharacter(Glyph* pGlyph, Character* pChar);
    virtual void DrawCaret(Glyph* pGlyph, GlyphContent* pCaret, bool bVisible);
    virtual void DrawFolder(Node* pGlyph, Folder* pFolder, int nUnused);

    // Positions each visible element of the node's rows, bottom row first, and
    // lets it draw itself.
    void PlaceContent(Node* pGlyph, bool bFlag);

    void SetDriver(PainterDriver* pDriver) { pDriver_ = pDriver; }
    PainterDriver* Driver() const { return pDriver_; }

private:
    PainterDriver* pDriver_ = nullptr;
};

} // namespace Quenmar::Savric
