/*
 * Turns a node's frame, text, images and marks into Qt painting in two layers: the Draw methods
 * open a short-lived painter on the node's pixmap, and the Paint methods they call work on
 * whatever painter they are given. BeginGlyph has to come first, since the drawing needs the
 * pixmap it makes, and EndGlyph drops that pixmap. Outlines, boxes and text backgrounds come from
 * static helpers, so a painter with another kind of output can reuse the same geometry. Picking,
 * connectors, folders, the caret and the selection marks draw nothing here.
 */
#include "drivers/QTPainter.h"

#include "base/Assert.h"
#include "drivers/MarkArtwork.h"
#include "drivers/QTBounds.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"
#include "view/Model.h"

#include <QColor>
#include <QGradient>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>

using namespace Quenmar::Savric;

namespace {

// Values of ShapeStyle::shape as FramePath reads them; a value outside this list gives an empty
// outline, so nothing is drawn for it.
enum FrameShape : std::uint8_t {
    ShapeNone = 0,
    ShapeBottomLine = 1,
    ShapeRect = 2,
    ShapeRoundedRect = 3,
    ShapeEllipse = 4
};
constexpr qreal rCornerRadius = 15.0;

// Positions and colours are parallel lists that may differ in length, so the shorter one decides:
// three positions with two colours set two stops.
void AddStops(QGradient& gradient, const ShapeStyle& style)
{
    const std::vector<float>& vPositions = style.StopPositions();
    const std::vector<Color>& vColors = style.StopColors();
    const std::size_t nStops = std::min(vPositions.size(), vColors.size());
    for (std::size_t i = 0; i < nStops; ++i)
        gradient.setColorAt(vPositions[i], QColor::fromRgba(vColors[i]));
}

// The gradients are laid out in the node's own frame, so the painter's origin must be at the
// node's top-left corner. The linear one runs from top to bottom. The radial one uses whole-number
// halves: a node of 101 by 50 gets its centre at 50, 25 and a radius of 50. A fill style not
// listed leaves the frame unfilled.
QBrush FillBrush(const ShapeStyle& style, int nWidth, int nHeight)
{
    switch (style.fillStyle) {
    case FrameFillSolid:
        return QBrush(QColor::fromRgba(style.FirstStopColor()));
    case FrameFillLinear: {
        QLinearGradient gradient(0, 0, 0, nHeight);
        AddStops(gradient, style);
        return QBrush(gradient);
    }
    case FrameFillRadial: {
        QRadialGradient gradient(nWidth / 2, nHeight / 2, nWidth / 2);
        AddStops(gradient, style);
        return QBrush(gradient);
    }
    default:
        return QBrush(Qt::NoBrush);
    }
}

} // namespace

// Rounds up so that a partly covered last pixel is kept: 33 units at 1.5 are 49.5, hence 50
// pixels. A negative extent becomes 0.
int ScaledExtent(int nExtent, qreal fScale)
{
    return std::max(int(std::ceil(nExtent * fScale)), 0);
}

QTPainter::QTPainter(Model* pModel, QPaintDevice* pPaintDevice) : pModel_(pModel), pPaintDevice_(pPaintDevice) {}

QTPainter::~QTPainter() = default;

Node* QTPainter::PickNode(int, int, Node*)
{
    return nullptr;
}

ISelectable* QTPainter::PickGlyph(int, int)
{
    return nullptr;
}

// Sizes the pixmap from the glyph's bounds. For a node 200 units wide, a scale of 2 gives 400
// pixels with a pixel ratio of 2; a scale of 0.5 gives 100 pixels with a ratio of 1, and
// BeginPixmapPainter does the shrinking.
bool QTPainter::BeginGlyph(Glyph* pGlyph, qreal fScale)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    if (!SAVRIC_CHECK(!pNodePixmap_))
        EndGlyph(pGlyph);
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pGlyph->GetBounds(nX, nY, nWidth, nHeight);
    pNodePixmap_ = std::make_unique<QPixmap>(ScaledExtent(nWidth, fScale), ScaledExtent(nHeight, fScale));
    // Painters on the pixmap draw in map units, rasterised at the scale. Qt's
    // painter takes a pixel ratio below one for one (it would draw at a pixel
    // a unit, cropped), so a smaller scale is the painter's transformation.
    fBelowOneScale_ = fScale < 1.0 ? fScale : 1.0;
    pNodePixmap_->setDevicePixelRatio(std::max(fScale, qreal(1.0)));
    // A new pixmap has undefined content, so it is cleared before anything is painted on it.
    pNodePixmap_->fill(Qt::transparent);
    return true;
}

// Each new QPainter starts without a transformation, so each method that opens one on the pixmap
// calls this before it draws.
void QTPainter::BeginPixmapPainter(QPainter& painter) const
{
    if (fBelowOneScale_ < 1.0)
        painter.scale(fBelowOneScale_, fBelowOneScale_);
}

void QTPainter::EndGlyph(Glyph*)
{
    if (!SAVRIC_CHECK(pPaintDevice_))
        return;
    pNodePixmap_.reset();
}

bool QTPainter::BeginConnector(Connector*)
{
    return true;
}

void QTPainter::EndConnector(Connector*) {}

void QTPainter::DrawNodeFrame(Node* pNode)
{
    // A node of zero width or height gets a null pixmap, on which no painter can be opened.
    if (!SAVRIC_CHECK(pNode) || !SAVRIC_CHECK(pNodePixmap_) || pNodePixmap_->isNull())
        return;
    if (pNode->Border().shape == ShapeNone)
        return;
    QPainter painter(pNodePixmap_.get());
    BeginPixmapPainter(painter);
    PaintFrame(painter, pNode);
}

// Strokes and fills the outline in one call. The painter may be shared with other drawing, so its
// pen, brush and render hints are saved and put back.
void QTPainter::PaintFrame(QPainter& painter, Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    const ShapeStyle& border = pNode->Border();
    if (border.shape == ShapeNone)
        return;
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
    const int nPen = border.penWidth;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stored pen style is used as a Qt::PenStyle number without conversion, so its values must
    // stay those of Qt.
    painter.setPen(QPen(QBrush(QColor::fromRgba(border.penColor)), nPen, static_cast<Qt::PenStyle>(border.penStyle),
                        Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(FillBrush(border, nWidth, nHeight));
    painter.drawPath(FramePath(border, nWidth, nHeight));
    painter.restore();
}

// An empty path is the answer for a node without a frame. The pen is centred on the path, so half
// its width falls on either side of the outline.
QPainterPath QTPainter::FramePath(const ShapeStyle& border, int nWidth, int nHeight)
{
    const int nPen = border.penWidth;
    QPainterPath path;
    switch (border.shape) {
    case ShapeBottomLine:
        // Raised by the pen width to keep the stroke inside the node: with a height of 40 and a
        // pen of 4 the line lies at 36 and covers 34 to 38.
        path.moveTo(0, nHeight - nPen);
        path.lineTo(nWidth, nHeight - nPen);
        break;
    case ShapeRect:
        path.addRect(0, 0, nWidth, nHeight);
        break;
    case ShapeRoundedRect:
        // Inset by the pen width on all sides: 100 by 40 with a pen of 2 gives a box of 96 by 36
        // at 2, 2. The absolute size mode makes the corner radius a length in map units; the
        // relative mode would take it as a percentage of the box.
        path.addRoundedRect(QRect(nPen, nPen, nWidth - 2 * nPen, nHeight - 2 * nPen), rCornerRadius, rCornerRadius,
                            Qt::AbsoluteSize);
        break;
    case ShapeEllipse:
        path.addEllipse(0, 0, nWidth, nHeight);
        break;
    default:
        break;
    }
    return path;
}

void QTPainter::DrawActiveMark(Node*) {}

void QTPainter::DrawSelectionMark(Node*) {}

void QTPainter::DrawElbowConnector(Node*, Connector*) {}

void QTPainter::DrawCurveConnector(Node*, Connector*) {}

void QTPainter::DrawCharacter(Glyph* pGlyph, Character* pChar)
{
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pChar) || !SAVRIC_CHECK(pNodePixmap_))
        return;
    if (pChar->Text().empty() || pNodePixmap_->isNull())
        return;
    QPainter painter(pNodePixmap_.get());
    BeginPixmapPainter(painter);
    PaintCharacter(painter, pChar);
}

// Paints the background box first and the text over it. The character's Y is the bottom edge of
// its row, so both are placed upwards from there.
void QTPainter::PaintCharacter(QPainter& painter, Character* pChar)
{
    if (!SAVRIC_CHECK(pChar) || !SAVRIC_CHECK(pModel_))
        return;
    const QString qstrText = QString::fromStdU16String(pChar->Text());
    if (qstrText.isEmpty())
        return;
    WString strFamily;
    pModel_->GetFontFamily(pChar->FontFamily(), strFamily);
    painter.save();
    // Aliased, so that the boxes of characters typed one by one meet without seams.
    if (const QColor background = TextBackground(pChar); background.isValid()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(pChar->X(), pChar->Y() - pChar->Height(), pChar->Width(), pChar->Height()), background);
    }
    // Switches smoothing back on for the glyphs, since the background box may just have turned it
    // off.
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QColor::fromRgba(pChar->GetColor()));
    QFont font = QTBounds::CharacterFont(strFamily, pChar->FontHeight(), pChar->Style());
    // A device of another resolution (a printer, an image) would size the
    // points for itself; the text keeps the size it was measured at, in map
    // units, which the painter's transformation takes to the device.
    const int nDeviceDpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    const int nMeasuringDpi = QTBounds::MeasuringDpi();
    // With a measuring resolution of 96 and a device of 1200, 12 points become 0.96, which is 16
    // device units, the same as 12 points at 96. A font sized in pixels reports a point size of -1
    // and is left as it is.
    if (nDeviceDpi > 0 && nDeviceDpi != nMeasuringDpi && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * nMeasuringDpi / nDeviceDpi);
    painter.setFont(font);
    // drawText takes the baseline, not the bottom of the row: a Y of 30 puts the baseline at 23.
    painter.drawText(QPoint(pChar->X(), pChar->Y() - kBaselineRaise), qstrText);
    painter.restore();
}

void QTPainter::DrawImage(Glyph* pGlyph, Image* pImage)
{
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pImage) || !SAVRIC_CHECK(pNodePixmap_) || pNodePixmap_->isNull())
        return;
    QPainter painter(pNodePixmap_.get());
    BeginPixmapPainter(painter);
    PaintImage(painter, pImage);
}

QImage QTPainter::Picture(const Image* pImage)
{
    // Each pixel takes 4 bytes, so 10 by 5 needs 200: 200 / 4 / 10 is 5 rows and passes, while 199
    // gives 4 and yields a null image. Dividing the size avoids the overflow that multiplying
    // large dimensions could cause.
    const int nWidth = pImage->PictureWidth();
    const int nHeight = pImage->PictureHeight();
    // The pixels are wrapped, not copied: they must cover the whole picture.
    if (nWidth <= 0 || nHeight <= 0 || pImage->DataSize() / 4 / nWidth < nHeight)
        return QImage();
    return QImage(pImage->Data(), nWidth, nHeight, QImage::Format_ARGB32);
}

void QTPainter::PaintImage(QPainter& painter, Image* pImage)
{
    if (!SAVRIC_CHECK(pImage))
        return;
    const QImage image = Picture(pImage);
    // Y is the picture's bottom edge: a Y of 50 and a height of 20 put its top at 30.
    if (!image.isNull())
        painter.drawImage(QPoint(pImage->X(), pImage->Y() - image.height()), image);
}

void QTPainter::DrawFolder(Node* pNode, Folder* pFolder)
{
    static_cast<void>(SAVRIC_CHECK(pNode));
    static_cast<void>(SAVRIC_CHECK(pFolder));
}

void QTPainter::DrawCaret(Glyph*, GlyphContent*) {}

void QTPainter::DrawMarks(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode) || !SAVRIC_CHECK(pNodePixmap_) || pNodePixmap_->isNull())
        return;
    if (!SAVRIC_CHECK(pModel_))
        return;
    QPainter painter(pNodePixmap_.get());
    BeginPixmapPainter(painter);
    // PaintMarks is static and cannot reach the model, so the state of the link is looked up here
    // and handed in.
    PaintMarks(painter, pNode, pModel_->LinkIsBroken(pNode));
}

// Centres the icon vertically with whole-number division: a height of 41 and a mark of 16 leave
// 25, so the icon starts at 12.
QRectF QTPainter::IconBox(const Node* pNode, std::size_t nIcon)
{
    const int nSize = pNode->MarkSize();
    return QRectF(pNode->IconX(nIcon), (pNode->Height() - nSize) / 2, nSize, nSize);
}

QRectF QTPainter::LinkMarkBox(const Node* pNode)
{
    int nX = 0, nY = 0, nSize = 0;
    pNode->LinkMarkBox(nX, nY, nSize);
    return QRectF(nX, nY, nSize, nSize);
}

void QTPainter::PaintMarks(QPainter& painter, const Node* pNode, bool bLinkBroken)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    // An icon's index in this list also selects its box, so the order of the list is the order of
    // the places.
    const std::vector<WString>& vIcons = pNode->Icons();
    for (std::size_t i = 0; i < vIcons.size(); ++i)
        MarkArtwork::PaintIcon(painter, IconBox(pNode, i), QString::fromStdU16String(vIcons[i]));
    if (!pNode->Link().empty())
        MarkArtwork::PaintLinkMark(painter, LinkMarkBox(pNode), bLinkBroken);
}

QRect QTPainter::NoteMarkBox(Node* pNode)
{
    constexpr int kNoteMarkSize = 8;
    constexpr int kInset = 2;
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
    // At most 8, a third of the width and half of the height, but never under 4. A node of 100 by
    // 40 gets a mark of 8 at x 90; one of 18 by 40 gets 6 at x 10; one of 9 by 6 would get 3 and
    // is raised to 4.
    const int nSize = std::max(4, std::min({kNoteMarkSize, nWidth / 3, nHeight / 2}));
    return QRect(nWidth - nSize - kInset, kInset, nSize, nSize);
}

void QTPainter::PaintNoteMark(QPainter& painter, Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    const QRect box = NoteMarkBox(pNode);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(box, QColor::fromRgba(kNoteMarkFill));
    // A pen of width 0 is cosmetic: it stays one device pixel wide at whatever scale the painter
    // has.
    painter.setPen(QPen(QColor::fromRgba(kNoteMarkOutline), 0));
    painter.setBrush(Qt::NoBrush);
    // An outline drawn with a pen reaches one pixel past its rectangle on the right and bottom, so
    // the rectangle is shrunk by one to stay on the filled box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.restore();
}

// An invalid colour means no background, so callers test isValid before they draw a box.
QColor QTPainter::TextBackground(const Character* pChar)
{
    if (!ShowsTextBackground(pChar->BackColor(), pChar->GetColor()))
        return QColor();
    return QColor::fromRgba(pChar->BackColor());
}
