#pragma once

#include <cstdint>

namespace Quenmar::Savric {

class Painter;
class GlyphVisitor;

// What a click can be resolved to: nodes and folders.
class ISelectable {
public:
    virtual ~ISelectable() = default;
    // The selectable under the map point (x, y), or null.
    virtual ISelectable* HitTest(int nX, int nY) = 0;
    // Performs the action of being clicked.
    virtual void Select() = 0;
};

// Everything drawn on the map. Geometry is (x, y, width, height) in map units,
// (x, y) the corner of smallest coordinates (lower left on screen).
class Glyph : public ISelectable {
public:
    Glyph();
    Glyph(int nX, int nY);
    ~Glyph() override = default;

    ISelectable* HitTest(int nX, int nY) override;
    void Select() override;

    virtual bool Paint(Painter* pPainter, bool bFlag) = 0;
    virtual int Accept(GlyphVisitor* pVisitor, bool bRecursive) = 0;
    // Like Accept, but calls the visitor's enter operation before and its leave
    // operation after the glyph's subtree.
    virtual int Traverse(GlyphVisitor* pVisitor, bool bRecursive) = 0;
    virtual void GetBounds(int& nX, int& nY, int& nWidth, int& nHeight) = 0;

    int Id() const { return nId_; }
    void SetId(int nId) { nId_ = nId; }
    // The place on the map. A node keeps its place relative to its parent
    // and works out this one from it.
    virtual int X() const { return nX_; }
    virtual int Y() const { return nY_; }
    void SetX(int nX) { SetPosition(nX, Y()); }
    void SetY(int nY) { SetPosition(X(), nY); }
    virtual void SetPosition(int nX, int nY)
    {
        if (nX == nX_ && nY == nY_)
            return;
        nX_ = nX;
        nY_ = nY;
        GeometryChanged();
    }
    // Size cached by the last measuring.
    int Width() const { return nWidth_; }
    int Height() const { return nHeight_; }
    std::uint8_t PaddingLeft() const { return nPaddingLeft_; }
    std::uint8_t PaddingTop() const { return nPaddingTop_; }
    void SetPadding(std::uint8_t nLeft, std::uint8_t nTop)
    {
        nPaddingLeft_ = nLeft;
        nPaddingTop_ = nTop;
    }
    bool IsDirty() const { return bDirty_; }
    void SetDirty(bool bDirty)
    {
        bDirty_ = bDirty;
        if (bDirty)
            GeometryChanged();
    }

protected:
    // The glyph moved, or its size may change at the next measuring.
    virtual void GeometryChanged() {}

    // Copies every field of the glyph part (the clones of nodes and connectors).
    void CopyGlyphFrom(const Glyph& other) { *this = other; }

    int nId_ = 0;
    int nX_ = 0;
    int nY_ = 0;
    int nWidth_ = 0;
    int nHeight_ = 0;
    std::uint8_t nPaddingLeft_ = 0;
    std::uint8_t nPaddingTop_ = 0;
    bool bDirty_ = true;
};

} // namespace Quenmar::Savric
