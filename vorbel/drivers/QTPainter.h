#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <cstddef>
#include <cstdint>
#include <memory>

class Model;
class QPaintDevice;
class QPainter;

namespace Quenmar::Savric {
class ISelectable;
class Glyph;
class Node;
class Connector;
class Character;
class Image;
class Folder;
class GlyphContent;
struct ShapeStyle;
} // namespace Quenmar::Savric

// The fill styles of a node frame's ShapeStyle.
enum FrameFill : std::uint8_t { FrameFillSolid = 1, FrameFillLinear = 15, FrameFillRadial = 17 };

// The pixels an extent of map units takes at fScale pixels per unit.
int ScaledExtent(int nExtent, qreal fScale);

// Renders one node at a time into an off-screen, initially transparent pixmap:
// the node's frame and fill, its characters and its images, in the node's own
// frame (0, 0 at its top-left corner, y downward). Offers the same operations,
// in the same order, as a PainterDriver without being one: the OpenGL painter
// turns the pixmap into a texture, the paint-device painter places it on a page.
class QTPainter {
public:
    using ISelectable = Quenmar::Savric::ISelectable;
    using Glyph = Quenmar::Savric::Glyph;
    using Node = Quenmar::Savric::Node;
    using Connector = Quenmar::Savric::Connector;
    using Character = Quenmar::Savric::Character;
    using Image = Quenmar::Savric::Image;
    using Folder = Quenmar::Savric::Folder;
    using GlyphContent = Quenmar::Savric::GlyphContent;

    QTPainter(Model* pModel, QPaintDevice* pPaintDevice);
    virtual ~QTPainter();
    QTPainter(const QTPainter&) = delete;
    QTPainter& operator=(const QTPainter&) = delete;

    virtual Node* PickNode(int nX, int nY, Node* pNode);
    virtual ISelectable* PickGlyph(int nX, int nY);
    // Starts the node's pixmap (ending one still held first), fScale device
    // pixels to a map unit; the drawing itself stays in map units.
    virtual bool BeginGlyph(Glyph* pGlyph, qreal fScale = 1.0);
    // Deletes the node's pixmap.
    virtual void EndGlyph(Glyph* pGlyph);
    virtual bool BeginConnector(Connector* pConnector);
    virtual void EndConnector(Connector* pConnector);
    virtual void DrawNodeFrame(Node* pNode);
    virtual void DrawActiveMark(Node* pNode);
    virtual void DrawSelectionMark(Node* pNode);
    virtual void DrawElbowConnector(Node* pNode, Connector* pConnector);
    virtual void DrawCurveConnector(Node* pNode, Connector* pConnector);
    virtual void DrawCharacter(Glyph* pGlyph, Character* pChar);
    virtual void DrawImage(Glyph* pGlyph, Image* pImage);
    virtual void DrawFolder(Node* pNode, Folder* pFolder);
    virtual void DrawCaret(Glyph* pGlyph, GlyphContent* pCaret);
    virtual void DrawMarks(Node* pNode);

    // The picture's pixels, wrapped (they live as long as the image element);
    // null when they do not cover the whole picture.
    static QImage Picture(const Image* pImage);
    // How far a character's baseline lies above the bottom edge of its row.
    static constexpr int kBaselineRaise = 7;
    // The outline of a node's frame (border.shape) in the node's own frame.
    static QPainterPath FramePath(const Quenmar::Savric::ShapeStyle& border, int nWidth, int nHeight);

    // The pixmap of the node being rendered; null between nodes.
    QPixmap* NodePixmap() const { return pNodePixmap_.get(); }

    // The same drawing on any open Qt painter, in the node's own frame (the
    // caller places and clips it): the paint-device painter draws nodes this
    // way, so printed text stays text.
    void PaintFrame(QPainter& painter, Node* pNode);
    void PaintCharacter(QPainter& painter, Character* pChar);
    void PaintImage(QPainter& painter, Image* pImage);
    // The node's icons and link marker, in the node's own frame.
    static void PaintMarks(QPainter& painter, const Node* pNode, bool bLinkBroken);
    // The note mark, a sheet in the node's top-right corner: its box and the
    // mark drawn, in the node's own frame.
    static QRect NoteMarkBox(Node* pNode);
    static void PaintNoteMark(QPainter& painter, Node* pNode);
    static constexpr std::uint32_t kNoteMarkFill = 0xFFF5C842;
    static constexpr std::uint32_t kNoteMarkOutline = 0xFF7A5A10;
    // The colour behind a character's text; invalid when it has none: white
    // (what a text without one stores), transparent, or the text's own colour
    // (which would hide the text).
    static QColor TextBackground(const Character* pChar);
    // Where each of the node's icons is drawn, in its own frame.
    static QRectF IconBox(const Node* pNode, std::size_t nIcon);
    static QRectF LinkMarkBox(const Node* pNode);

private:
    // Makes a painter on the node's pixmap draw in map units.
    void BeginPixmapPainter(QPainter& painter) const;

    Model* pModel_ = nullptr;
    QPaintDevice* pPaintDevice_ = nullptr;
    std::unique_ptr<QPixmap> pNodePixmap_;
    // The pixmap's scale when it is below one pixel a unit, else one.
    qreal fBelowOneScale_ = 1.0;
};
