/*
 * Declares what hangs on a node and can be hit, selected, painted and visited with it.
 * Node::AddDecorator sets the back pointer and lists the decorator; the node's own hit test then
 * asks it when the point misses the node's box. Visitors tell the kinds apart through Accept.
 */
#pragma once

#include "model/Glyph.h"

#include <cstdint>

namespace Quenmar::Savric {

class Node;
class Painter;
class GlyphDecoratorVisitor;

// Something attached to a node and drawn with it.
class GlyphDecorator : public ISelectable {
public:
    explicit GlyphDecorator(Node* pParent);
    ~GlyphDecorator() override = default;

    // The base answers null, so a kind that does not override this is not picked by Node::HitTest.
    ISelectable* HitTest(int nX, int nY) override;
    void Select() override;
    virtual bool Paint(Painter* pPainter, bool bFlag) = 0;
    virtual int Accept(GlyphDecoratorVisitor* pVisitor) = 0;

    int X() const { return nX_; }
    void SetX(int nX) { nX_ = nX; }
    int Y() const { return nY_; }
    void SetY(int nY) { nY_ = nY; }
    int Width() const { return nWidth_; }
    void SetWidth(int nWidth) { nWidth_ = nWidth; }
    int Height() const { return nHeight_; }
    void SetHeight(int nHeight) { nHeight_ = nHeight; }
    virtual bool GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, Painter* pPainter);

    Node* Parent() const { return pParent_; }
    void SetParent(Node* pParent) { pParent_ = pParent; }

protected:
    // Not deleted here. Folder reads the node's place through it at each GetBounds, so it must
    // stay valid while the decorator is in use.
    Node* pParent_ = nullptr;
    // A Folder rewrites this box at each successful GetBounds, so values from the setters last
    // only until then.
    int nX_ = 0;
    int nY_ = 0;
    int nWidth_ = 0;
    int nHeight_ = 0;
};

// The button that folds and unfolds a node's children. Placed beside the
// node's outer side, vertically centred.
class Folder : public GlyphDecorator {
public:
    Folder(Node* pParent, std::uint8_t nButtonWidth, std::uint8_t nButtonHeight, std::uint8_t nButtonGap);

    ISelectable* HitTest(int nX, int nY) override;
    // Flips the node's folding.
    void Select() override;
    bool Paint(Painter* pPainter, bool bFlag) override;
    int Accept(GlyphDecoratorVisitor* pVisitor) override;
    bool GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, Painter* pPainter) override;

    std::uint8_t ButtonWidth() const { return nButtonWidth; }
    std::uint8_t ButtonHeight() const { return nButtonHeight; }
    std::uint8_t ButtonGap() const { return nButtonGap; }

private:
    // Each size is 0 to 255 and is widened to int in the sums of GetBounds.
    std::uint8_t nButtonWidth;
    std::uint8_t nButtonHeight;
    std::uint8_t nButtonGap;
};

} // namespace Quenmar::Savric
