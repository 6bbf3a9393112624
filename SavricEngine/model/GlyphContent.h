#pragma once

#include "base/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quenmar::Savric {

class Node;
class Painter;
class GlyphFactory;
class GlyphContentVisitor;

// A content element of a node: a piece of text or a picture. Positions are in
// the node's own frame (x right from the left edge, y down from the top edge,
// y the bottom edge of the element's row).
class GlyphContent {
public:
    using ContentList = std::vector<GlyphContent*>;

    explicit GlyphContent(Node* pNode);
    virtual ~GlyphContent() = default;
    GlyphContent(const GlyphContent&) = default;
    GlyphContent& operator=(const GlyphContent&) = delete;

    // Draws the element through the painter (x, y, width, height: the node's box).
    virtual bool Paint(int nX, int nY, int& nWidth, int& nHeight, Painter* pPainter, bool bFlag) = 0;
    virtual int Accept(GlyphContentVisitor* pVisitor) = 0;
    virtual bool GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, Painter* pPainter);
    virtual void Prepare(GlyphFactory* pFactory);
    virtual bool GetSelectionRect(int& nX, int& nY, int& nWidth, int& nHeight);
    virtual bool Intersects(int nX, int nY);
    virtual bool SetSelectionRect(int nX, int nY, int nWidth, int nHeight);
    virtual void Add(GlyphContent* pContent);
    virtual void Remove(GlyphContent* pContent);
    virtual void Clear();
    virtual bool IsEmpty() const;
    virtual std::uint32_t Length() const;
    virtual bool IsComposite() const;
    // The elements of a composite, in order (empty for every other kind).
    virtual const ContentList& Elements() const;
    virtual void SetVisible(bool bVisible);
    virtual bool IsVisible() const;
    virtual bool IsText() const;

    Node* GetNode() const { return pNode_; }
    void SetNode(Node* pNode) { pNode_ = pNode; }
    int X() const { return nX_; }
    int Y() const { return nY_; }
    void SetPosition(int nX, int nY)
    {
        nX_ = nX;
        nY_ = nY;
    }
    int Width() const { return nWidth_; }
    int Height() const { return nHeight_; }
    // Set by IBounds::Measure.
    void SetBounds(int nX, int nY, int nWidth, int nHeight);
    // Changes whenever the size of some element changes, so that nodes can
    // keep the size of their rows between changes (never 0).
    static std::uint32_t SizeEpoch();
    bool IsSelected() const { return bSelected_; }
    void SetSelected(bool bSelected) { bSelected_ = bSelected; }
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color backColor) { backColor_ = backColor; }

protected:
    Node* pNode_ = nullptr;
    int nX_ = 0;
    int nY_ = 0;
    int nWidth_ = 0;
    int nHeight_ = 0;
    bool bSelected_ = false;
    Color color_ = 0x00000000;
    Color backColor_ = 0xFFFFFFFF;
};

// One typed character, or a whole run of text when made from a string.
class Character : public GlyphContent {
public:
    Character(Node* pNode, WChar nCode, Int16 nFontFamily, Int16 nFontHeight, Int16 nStyle, Color color,
              Color backColor);
    Character(Node* pNode, const WString& strText, Int16 nFontFamily, Int16 nFontHeight, Int16 nStyle, Color color,
              Color backColor);
    Character(const Character& other) = default;

    bool Paint(int nX, int nY, int& nWidth, int& nHeight, Painter* pPainter, bool bFlag) override;
    int Accept(GlyphContentVisitor* pVisitor) override;
    void Prepare(GlyphFactory* pFactory) override;
    bool IsEmpty() const override;
    std::uint32_t Length() const override;
    void SetVisible(bool bVisible) override;
    bool IsVisible() const override;

    const WString& Text() const { return strText_; }
    void SetText(const WString& strText) { strText_ = strText; }
    Int16 FontFamily() const { return nFontFamily_; }
    void SetFontFamily(Int16 nFamily) { nFontFamily_ = nFamily; }
    Int16 FontHeight() const { return nFontHeight_; }
    void SetFontHeight(Int16 nHeight) { nFontHeight_ = nHeight; }
    Int16 Style() const { return nStyle_; }
    void SetStyle(Int16 nStyle) { nStyle_ = nStyle; }

private:
    WString strText_;
    Int16 nFontFamily_ = 0;
    Int16 nFontHeight_ = 0; // points
    Int16 nStyle_ = 0;
    bool bVisible_ = true;
};

// A picture with its file path and its pixel data (32-bit ARGB, top row
// first). The pixels never change once made, so every image of one picture
// (a picture used many times in a file, clones for undo and the clipboard,
// snapshots) shares one copy of them.
class Image : public GlyphContent {
public:
    using Pixels = std::shared_ptr<const std::vector<unsigned char>>;

    // Copies the data.
    Image(Node* pNode, const WString& strPath, const unsigned char* pData, int nDataSize, int nWidth, int nHeight);
    Image(Node* pNode, const WString& strPath, Pixels pixels, int nWidth, int nHeight);

    bool Paint(int nX, int nY, int& nWidth, int& nHeight, Painter* pPainter, bool bFlag) override;
    int Accept(GlyphContentVisitor* pVisitor) override;
    // (0, 0, picture width, picture height).
    bool GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, Painter* pPainter) override;
    bool IsText() const override;
    virtual int PictureWidth() const { return nPictureWidth_; }
    virtual int PictureHeight() const { return nPictureHeight_; }

    const WString& Path() const { return strPath_; }
    const unsigned char* Data() const { return pPixels_ ? pPixels_->data() : nullptr; }
    int DataSize() const { return pPixels_ ? static_cast<int>(pPixels_->size()) : 0; }
    const Pixels& SharedPixels() const { return pPixels_; }

private:
    WString strPath_;
    Pixels pPixels_;
    int nPictureWidth_ = 0;
    int nPictureHeight_ = 0;
};

// A row of elements, or a node's composition of rows. The composition owns its
// rows; a row does not own its elements (the factory does).
class CompositeGlyphContent : public GlyphContent {
public:
    explicit CompositeGlyphContent(Node* pNode);
    ~CompositeGlyphContent() override;
    CompositeGlyphContent(const CompositeGlyphContent&) = delete;

    bool Paint(int nX, int nY, int& nWidth, int& nHeight, Painter* pPainter, bool bFlag) override;
    int Accept(GlyphContentVisitor* pVisitor) override;
    bool GetSelectionRect(int& nX, int& nY, int& nWidth, int& nHeight) override;
    bool SetSelectionRect(int nX, int nY, int nWidth, int nHeight) override;
    void Add(GlyphContent* pContent) override;
    void Remove(GlyphContent* pContent) override;
    // On a composition (first element a composite): deletes every row.
    void Clear() override;
    bool IsEmpty() const override;
    std::uint32_t Length() const override;
    bool IsComposite() const override;
    const ContentList& Elements() const override;

private:
    ContentList contents_;
    int nSelX_ = 0;
    int nSelY_ = 0;
    int nSelWidth_ = 0;
    int nSelHeight_ = 0;
};

// Breaks a node's content into rows.
class GlyphContentWrapCompositor {
public:
    virtual ~GlyphContentWrapCompositor() = default;
    virtual bool Compose(GlyphContent::ContentList::const_iterator first,
                         GlyphContent::ContentList::const_iterator last, CompositeGlyphContent* pContents) = 0;
};

// Ends rows at elements containing CR or LF, and with a wrap width above 0
// also before a row would grow wider than it: after the row's last element
// ending in a space, or, in a word wider than the whole row, before the
// element that does not fit.
class ReturnCompositor : public GlyphContentWrapCompositor {
public:
    explicit ReturnCompositor(Node* pNode, int nWrapWidth = 0) : pNode_(pNode), nWrapWidth_(nWrapWidth) {}
    bool Compose(GlyphContent::ContentList::const_iterator first, GlyphContent::ContentList::const_iterator last,
                 CompositeGlyphContent* pContents) override;

private:
    Node* pNode_;
    int nWrapWidth_;
};

} // namespace Quenmar::Savric
