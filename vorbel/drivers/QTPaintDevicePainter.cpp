/*
 * Draws a map onto a paint device, such as a printer's page or an image, through one QPainter that
 * is opened at construction and ended at destruction. SetTransform chooses the part of the map the
 * device shows, and the Begin methods tell whether an item reaches it. BeginGlyph also moves the
 * origin to the glyph and clips to its box, and bInNode_ marks that saved state until EndGlyph
 * restores it. Frames, characters, images and marks are drawn only in between, in the glyph's own
 * coordinates, while note marks and connectors are placed in map coordinates.
 */
#include "drivers/QTPaintDevicePainter.h"

#include "base/Assert.h"
#include "drivers/DrawProgress.h"
#include "drivers/ElbowPath.h"
#include "drivers/QTPainter.h"
#include "model/Connector.h"
#include "model/Node.h"
#include "view/Model.h"

#include <QColor>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainterPath>
#include <QTextCharFormat>
#include <QTextLayout>
#include <QUrl>

#include <QPen>
#include <algorithm>
#include <cmath>

using namespace Quenmar::Savric;

QTPaintDevicePainter::QTPaintDevicePainter(QPaintDevice* pPrinter, QTPainter* pPainter, Model* pModel)
    : pPrinter_(pPrinter), pPainter_(pPainter), pModel_(pModel)
{
    // When begin fails the painter stays inactive, which the drawing methods test for. The device
    // must outlive this object, since the painter is ended in the destructor.
    if (SAVRIC_CHECK(pPrinter_))
        painter_.begin(pPrinter_);
}

QTPaintDevicePainter::~QTPaintDevicePainter()
{
    if (painter_.isActive())
        painter_.end();
}

void QTPaintDevicePainter::SetTransform(const QTransform& mapToDevice, const QColor& background)
{
    if (!painter_.isActive())
        return;
    // An open glyph must be closed first: its later restore would bring back the transformation
    // from before this call. EndGlyph ignores its argument, so null will do.
    EndGlyph(nullptr);
    // The background is filled in device pixels, hence without a transformation. A fully
    // transparent background leaves the device as it is.
    painter_.resetTransform();
    if (background.alpha() > 0 && SAVRIC_CHECK(pPrinter_))
        painter_.fillRect(QRect(0, 0, pPrinter_->width(), pPrinter_->height()), background);
    painter_.setWorldTransform(mapToDevice);
}

bool QTPaintDevicePainter::NewPage()
{
    // Only paged devices can start a page; for others, such as an image, the cast gives null and
    // the result is false.
    auto* pPaged = dynamic_cast<QPagedPaintDevice*>(pPrinter_);
    return pPaged && painter_.isActive() && pPaged->newPage();
}

Node* QTPaintDevicePainter::PickNode(int, int, Node*)
{
    return nullptr;
}

ISelectable* QTPaintDevicePainter::PickGlyph(int, int)
{
    return nullptr;
}

bool QTPaintDevicePainter::BeginSubtree(Node*, int nX, int nY, int nWidth, int nHeight)
{
    // The box is widened so that decorations reaching beyond it still count as shown.
    return OnDevice(QRect(nX, nY, nWidth, nHeight)
                        .adjusted(-kDecorationReach, -kDecorationReach, kDecorationReach, kDecorationReach));
}

bool QTPaintDevicePainter::BeginGlyph(Glyph* pGlyph)
{
    if (!SAVRIC_CHECK(pPainter_) || !SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pPrinter_))
        return false;
    // The previous glyph's translation has to go before OnDevice is asked below, because that test
    // reads the painter's current transformation.
    if (bInNode_)
        EndGlyph(pGlyph);
    // A device that could not be opened draws nothing, silently.
    if (!painter_.isActive())
        return true;
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pGlyph->GetBounds(nX, nY, nWidth, nHeight);
    if (!OnDevice(QRect(nX, nY, nWidth, nHeight)))
        return false;
    // This save is undone in EndGlyph. The returns above leave bInNode_ false, so there is nothing
    // to restore after them and the methods that draw content do nothing.
    painter_.save();
    painter_.translate(nX, nY);
    painter_.setClipRect(0, 0, nWidth, nHeight);
    bInNode_ = true;
    return true;
}

bool QTPaintDevicePainter::BeginConnector(Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector) || !pConnector->BeginNode() || !pConnector->EndNode())
        return false;
    // A connector runs between its two nodes' boxes; the margin holds its pen.
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pConnector->BeginNode()->GetBounds(nX, nY, nWidth, nHeight);
    QRect area(nX, nY, nWidth, nHeight);
    pConnector->EndNode()->GetBounds(nX, nY, nWidth, nHeight);
    // The area spans both boxes and the gap between them: boxes at 0 to 100 and 300 to 400 give 0
    // to 400, so a page that shows just the gap still gets its connector.
    area |= QRect(nX, nY, nWidth, nHeight);
    constexpr int nPenMargin = 8;
    return OnDevice(area.adjusted(-nPenMargin, -nPenMargin, nPenMargin, nPenMargin));
}

// Pages and bands of a large picture show a part of the map each: what lies
// wholly outside the device is not drawn at all.
bool QTPaintDevicePainter::OnDevice(const QRect& mapArea) const
{
    if (!painter_.isActive() || !pPrinter_)
        return true;
    const QRectF device(0, 0, pPrinter_->width(), pPrinter_->height());
    // A box that merely touches the edge counts as outside: at scale 2 on a device 1000 wide, a
    // box from 500 to 600 maps to 1000 to 1200 and is left out.
    return painter_.worldTransform().mapRect(QRectF(mapArea)).intersects(device);
}

void QTPaintDevicePainter::EndGlyph(Glyph*)
{
    // Calling this without an open glyph is harmless, so save and restore stay paired even when a
    // glyph is ended twice.
    if (!bInNode_)
        return;
    painter_.restore();
    bInNode_ = false;
}

void QTPaintDevicePainter::DrawNodeFrame(Node* pNode)
{
    if (!SAVRIC_CHECK(pPainter_) || !bInNode_)
        return;
    if (pProgress_)
        pProgress_->NodeDrawn();
    pPainter_->PaintFrame(painter_, pNode);
}

// Drawn after the node has ended, over its content.
void QTPaintDevicePainter::DrawNoteMark(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode) || !painter_.isActive())
        return;
    // This drops the node's clip, which could cut off the mark, and its translation, which would
    // otherwise be added twice: a node at 100 would get its mark at 200.
    EndGlyph(pNode);
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
    if (!OnDevice(QTPainter::NoteMarkBox(pNode).translated(nX, nY)))
        return;
    painter_.save();
    painter_.translate(nX, nY);
    QTPainter::PaintNoteMark(painter_, pNode);
    painter_.restore();
}

void QTPaintDevicePainter::DrawElbowConnector(Node*, Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector))
        return;
    Node* pFirst = pConnector->BeginNode();
    Node* pLast = pConnector->EndNode();
    if (!SAVRIC_CHECK(pFirst) || !SAVRIC_CHECK(pLast) || !painter_.isActive())
        return;
    const std::array<QPoint, 4> path = ElbowPath(pFirst, pLast);
    const ShapeStyle& style = pConnector->Style();

    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(QPen(QBrush(QColor::fromRgba(style.FirstStopColor())), style.penWidth, Qt::SolidLine, Qt::FlatCap,
                         Qt::BevelJoin));
    // Three lines, not a polyline: the corners keep the flat caps.
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        painter_.drawLine(path[i], path[i + 1]);
    painter_.restore();
}

void QTPaintDevicePainter::DrawCurveConnector(Node*, Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector))
        return;
    Node* pStart = pConnector->BeginNode();
    Node* pEnd = pConnector->EndNode();
    if (!SAVRIC_CHECK(pStart) || !SAVRIC_CHECK(pEnd) || !painter_.isActive())
        return;
    const QTransform mapToDevice = painter_.worldTransform();
    bool bInvertible = false;
    const QTransform deviceToMap = mapToDevice.inverted(&bInvertible);
    // The strips below are device rows that must be mapped back to the map, which needs an
    // inverse.
    if (!bInvertible || !SAVRIC_CHECK(pPrinter_))
        return;
    // A tall connector (one from the root across a long map) is stroked in
    // strips of device rows, each only the piece of the curve the strip shows,
    // clipped to the strip: the rasterizer takes far longer over one long
    // stroke than over its pieces, and the strips meet on whole rows.
    const QRectF curve = mapToDevice.mapRect(CurvePath(pConnector).boundingRect())
                             .adjusted(-kCurvePenWidth, -kCurvePenWidth, kCurvePenWidth, kCurvePenWidth);
    // Strips start at multiples of kStripRows. If that were 100, a curve from row 250 to 430 would
    // be drawn in strips starting at 200, 300 and 400. Rows above or below the device are left
    // out.
    const int nFirst = std::max(0, int(std::floor(curve.top() / kStripRows)) * kStripRows);
    const int nEnd = std::min(pPrinter_->height(), int(std::ceil(curve.bottom())));
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(QPen(QBrush(QColor::fromRgba(pConnector->Style().FirstStopColor())), kCurvePenWidth, Qt::SolidLine,
                         Qt::RoundCap, Qt::BevelJoin));
    painter_.setBrush(Qt::NoBrush);
    for (int nRow = nFirst; nRow < nEnd; nRow += kStripRows) {
        const QRect strip(0, nRow, pPrinter_->width(), kStripRows);
        const QRectF shown = deviceToMap.mapRect(QRectF(strip));
        // The range reaches a pen width past the strip, so that a stroke whose middle line lies
        // just outside still shows the part of its width that falls inside.
        const QPainterPath piece =
            CurvePathWithin(pConnector, shown.top() - kCurvePenWidth, shown.bottom() + kCurvePenWidth);
        if (piece.isEmpty())
            continue;
        // The clip is given in device pixels, so the transformation is reset before setting it and
        // put back for the curve, which is in map units. Each new clip replaces that of the strip
        // before.
        painter_.resetTransform();
        painter_.setClipRect(strip);
        painter_.setWorldTransform(mapToDevice);
        painter_.drawPath(piece);
    }
    painter_.restore();
}

void QTPaintDevicePainter::DrawCharacter(Glyph* pGlyph, Character* pChar)
{
    if (SAVRIC_CHECK(pPainter_) && SAVRIC_CHECK(pGlyph) && bInNode_)
        pPainter_->PaintCharacter(painter_, pChar);
}

void QTPaintDevicePainter::DrawImage(Glyph* pGlyph, Image* pImage)
{
    if (SAVRIC_CHECK(pPainter_) && SAVRIC_CHECK(pGlyph) && bInNode_)
        pPainter_->PaintImage(painter_, pImage);
}

void QTPaintDevicePainter::DrawFolder(Node* pNode, Folder* pFolder)
{
    // Printed maps show no folder marks.
    if (SAVRIC_CHECK(pPainter_))
        pPainter_->DrawFolder(pNode, pFolder);
}

void QTPaintDevicePainter::DrawMarks(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode) || !SAVRIC_CHECK(pModel_) || !bInNode_)
        return;
    QTPainter::PaintMarks(painter_, pNode, pModel_->LinkIsBroken(pNode));
    const QUrl url = pModel_->LinkUrl(pNode);
    // Without an address the marks are painted but nothing can be clicked.
    if (url.isEmpty())
        return;
    // The PDF engine makes a link of text drawn in an anchor's format: an
    // invisible text over the marker.
    const QRectF box = QTPainter::LinkMarkBox(pNode);
    QTextLayout layout(QStringLiteral("\u2192"));
    QFont font = painter_.font();
    // Qt refuses pixel sizes of zero or less, so a very flat box still gets size 1.
    font.setPixelSize(std::max(1, int(box.height())));
    layout.setFont(font);
    QTextCharFormat anchor;
    anchor.setAnchor(true);
    anchor.setAnchorHref(url.toString(QUrl::FullyEncoded));
    anchor.setForeground(QColor(0, 0, 0, 1));
    // The range covers the text's single character; the layout must be finished before it is
    // drawn.
    layout.setFormats({QTextLayout::FormatRange{0, 1, anchor}});
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(box.width());
    layout.endLayout();
    layout.draw(&painter_, box.topLeft());
}
