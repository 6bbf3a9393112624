/*
 * Writes a map as SVG text to an output device. The constructor opens the document, the drawing
 * methods append elements to a buffer that goes out in UTF-8 pieces, and Finish closes the
 * document and tells whether the writing worked. Each node is a translated, clipped group between
 * BeginGlyph and EndGlyph, with its content in the node's own coordinates. Within a group,
 * characters and their backgrounds are held back and merged into runs, so they must be flushed
 * before anything that has to lie above them. One counter supplies the ids of clip paths and
 * gradients.
 */
#include "drivers/SvgPainter.h"

#include "base/Assert.h"
#include "drivers/DrawProgress.h"
#include "drivers/ElbowPath.h"
#include "drivers/QTBounds.h"
#include "drivers/QTPainter.h"
#include "model/Connector.h"
#include "model/GlyphContent.h"
#include "model/Node.h"
#include "view/Model.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include <cmath>

using namespace Quenmar::Savric;

namespace {

// Text content and attribute values: markup escaped, characters XML cannot
// hold left out.
QString Escaped(const QString& qstrText)
{
    // Control characters below 0x20 are dropped except the tab, so a line break disappears and
    // joins the text on either side of it. A text made up of such characters comes back empty,
    // which DrawCharacter takes as nothing to draw.
    QString qstrClean;
    qstrClean.reserve(qstrText.size());
    for (const QChar c : qstrText)
        if (c.unicode() >= 0x20 || c == u'\t')
            qstrClean += c;
    // Escapes the double quote as well as the angle brackets and the ampersand, so the result can
    // also stand inside a quoted attribute.
    return qstrClean.toHtmlEscaped();
}

// The dash pattern of a Qt pen style, in pen widths.
QString DashArray(int nPenStyle, int nWidth)
{
    // SVG measures dashes in user units and Qt in pen widths, hence the multiplication: a dashed
    // pen of width 3 gives 12,6. A width of 0 counts as 1, since dashes of zero length would show
    // no pattern.
    const auto times = [nWidth](std::initializer_list<int> parts) {
        QStringList list;
        for (const int nPart : parts)
            list << QString::number(nPart * std::max(nWidth, 1));
        return list.join(u',');
    };
    switch (nPenStyle) {
    case Qt::DashLine:
        return times({4, 2});
    case Qt::DotLine:
        return times({1, 2});
    case Qt::DashDotLine:
        return times({4, 2, 1, 2});
    case Qt::DashDotDotLine:
        return times({4, 2, 1, 2, 1, 2});
    default:
        // An empty result stands for an unbroken line; the caller then leaves the dash attribute
        // out.
        return QString();
    }
}

// The characters gathered before they go to the device: large enough that
// writes are few, small beside any map.
constexpr qsizetype kPieceChars = qsizetype(1) << 18;

} // namespace

// Formats a coordinate or size with a point as decimal sign, whatever the locale, and without
// trailing zeros.
QString SvgPainter::Number(qreal rValue)
{
    // Most values are whole or have a decimal or two: those are written
    // from integers, without the general conversion, which takes several
    // times longer (a large map writes millions of them).
    const qreal rHundredths = rValue * 100;
    // Takes the short way when the value has no more than two decimals. The limit keeps the
    // hundredths far inside the integer's range. For example, -2.25 becomes 225 hundredths,
    // written as 2, then the sign, then .25.
    if (std::abs(rValue) < 1e6 && rHundredths == std::trunc(rHundredths)) {
        const qint64 nHundredths = qint64(std::abs(rHundredths));
        QString qstrOut = QString::number(nHundredths / 100);
        // The sign is added by hand because the whole part may be 0 and would lose it: -0.5 has a
        // whole part of 0 and must read -0.5.
        if (rValue < 0 && nHundredths != 0)
            qstrOut.prepend(u'-');
        const int nFraction = int(nHundredths % 100);
        if (nFraction != 0) {
            qstrOut += u'.';
            qstrOut += QChar(u'0' + nFraction / 10);
            // A second digit of 0 is left out, so 50 hundredths are written .5, while 5 hundredths
            // keep their leading zero and are written .05.
            if (nFraction % 10 != 0)
                qstrOut += QChar(u'0' + nFraction % 10);
        }
        return qstrOut;
    }
    // Eight significant digits for the rest: a third is written 0.33333333.
    return QString::number(rValue, 'g', 8);
}

// The view box equals the exported area and the size equals its extent, so map coordinates can be
// written unchanged and one map unit is one SVG unit. The header stays in the buffer until the
// first piece is written.
SvgPainter::SvgPainter(Model* pModel, QIODevice& out, const QRect& area, const QColor& background)
    : pModel_(pModel), out_(out)
{
    strOut_ = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" height=\"%2\" "
                             "viewBox=\"%3 %4 %1 %2\">\n")
                  .arg(area.width())
                  .arg(area.height())
                  .arg(area.x())
                  .arg(area.y());
    // A fully transparent background gets no rectangle, which leaves the page see-through.
    if (background.alpha() > 0) {
        AppendRect(nullptr, area);
        AppendPaint("fill", background);
        strOut_ += QStringLiteral("/>\n");
    }
}

// Has to be the last call, as it closes the root element. It first ends a node that is still open,
// then writes what remains in the buffer. The result covers all pieces, not just the last one.
bool SvgPainter::Finish()
{
    EndGlyph(nullptr);
    strOut_ += QStringLiteral("</svg>\n");
    Write();
    return !bWriteFailed_;
}

// BeginGlyph calls this between two nodes, so the limit is not a hard one: a node with a large
// embedded picture can take the buffer well past it.
void SvgPainter::WriteIfFull()
{
    if (strOut_.size() >= kPieceChars)
        Write();
}

void SvgPainter::Write()
{
    // A short write counts as a failure. After one, further pieces are discarded: a later piece
    // would follow a gap and the output would be broken anyway. The buffer is still emptied, so
    // memory does not grow during the rest of the drawing.
    if (!bWriteFailed_) {
        const QByteArray piece = strOut_.toUtf8();
        bWriteFailed_ = out_.write(piece) != piece.size();
    }
    // Keeps its room for the next piece.
    strOut_.resize(0);
}

SvgPainter::Node* SvgPainter::PickNode(int, int, Node*)
{
    return nullptr;
}

SvgPainter::ISelectable* SvgPainter::PickGlyph(int, int)
{
    return nullptr;
}

// Appends one paint attribute to the element being written. The colour goes out without its alpha,
// which follows as a separate opacity attribute when it is below 255: an alpha of 128 gives about
// 0.502.
void SvgPainter::AppendPaint(const char* pszName, QColor color)
{
    strOut_ += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(pszName), color.name(QColor::HexRgb));
    if (color.alpha() < 255)
        strOut_ += QStringLiteral(" %1-opacity=\"%2\"").arg(QLatin1String(pszName), Number(color.alphaF()));
}

// Leaves the element open, so the caller adds its paint and must close the tag itself. A null
// class name writes no class attribute.
void SvgPainter::AppendRect(const char* pszClass, const QRectF& box)
{
    strOut_ += QStringLiteral("<rect");
    if (pszClass)
        strOut_ += QStringLiteral(" class=\"%1\"").arg(QLatin1String(pszClass));
    strOut_ += QStringLiteral(" x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"")
                   .arg(Number(box.x()), Number(box.y()), Number(box.width()), Number(box.height()));
}

// Qt stores a curve as one curve element followed by two data elements, each holding a point. The
// first gets the letter C and the others a space, so a curve reads C1 2 3 4 5 6, as SVG expects.
void SvgPainter::AppendPath(const QPainterPath& path)
{
    strOut_ += QStringLiteral(" d=\"");
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        if (element.isMoveTo())
            strOut_ += QStringLiteral("M");
        else if (element.isLineTo())
            strOut_ += QStringLiteral("L");
        else if (element.isCurveTo())
            strOut_ += QStringLiteral("C");
        else
            strOut_ += QStringLiteral(" ");
        strOut_ += Number(element.x) + u' ' + Number(element.y);
    }
    strOut_ += u'"';
}

// Closes a group left open by the previous node before it starts a new one, so that groups never
// nest. The bounds give the group's offset, and what follows is written relative to the node's
// top-left corner.
bool SvgPainter::BeginGlyph(Glyph* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    EndGlyph(pGlyph);
    WriteIfFull();
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pGlyph->GetBounds(nX, nY, nWidth, nHeight);
    // The number is shared with the gradients, and a repeated id would make a node use another
    // one's clip.
    const int nClip = nNextId_++;
    // The clip rectangle has no position of its own: it is read in the coordinates of the group,
    // whose translation already puts 0, 0 at the node's corner.
    strOut_ += QStringLiteral("<g class=\"node\" transform=\"translate(%1 %2)\" clip-path=\"url(#c%3)\">"
                              "<clipPath id=\"c%3\"><rect width=\"%4\" height=\"%5\"/></clipPath>\n")
                   .arg(nX)
                   .arg(nY)
                   .arg(nClip)
                   .arg(nWidth)
                   .arg(nHeight);
    bInNode_ = true;
    return true;
}

// A valid colour is the sign that a box is waiting. It is made invalid afterwards so that the box
// is not written twice and the next character starts a new one.
void SvgPainter::FlushBackground()
{
    if (!backgroundColor_.isValid())
        return;
    AppendRect("text-background", backgroundBox_);
    AppendPaint("fill", backgroundColor_);
    strOut_ += QStringLiteral("/>\n");
    backgroundColor_ = QColor();
}

// The background goes out first, since SVG paints in document order and a later box would cover
// the text. The gathered spans end with one still open, so the closing tags of both span and text
// are added here.
void SvgPainter::FlushText()
{
    FlushBackground();
    if (qstrSpans_.isEmpty())
        return;
    strOut_ += qstrTextStart_ + qstrSpans_ + QStringLiteral("</tspan></text>\n");
    qstrSpans_.clear();
}

// Does nothing when no group is open, which lets BeginGlyph, DrawNoteMark and Finish call it
// without checking.
void SvgPainter::EndGlyph(Glyph*)
{
    if (!bInNode_)
        return;
    FlushText();
    // The link area comes after the text, so it lies on top of the whole node and receives the
    // clicks.
    strOut_ += qstrNodeLink_;
    qstrNodeLink_.clear();
    strOut_ += QStringLiteral("</g>\n");
    bInNode_ = false;
}

void SvgPainter::DrawNodeFrame(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode) || !bInNode_)
        return;
    // Counted before the outline is examined, so a node without a frame also moves the progress
    // on.
    if (pProgress_)
        pProgress_->NodeDrawn();
    const ShapeStyle& border = pNode->Border();
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
    const QPainterPath path = QTPainter::FramePath(border, nWidth, nHeight);
    if (path.isEmpty())
        return;
    QString qstrFill = QStringLiteral(" fill=\"none\"");
    // As many stops as both lists can fill. With none, a gradient style keeps the fill set to
    // none.
    const std::size_t nStops = std::min(border.StopPositions().size(), border.StopColors().size());
    if (border.fillStyle == FrameFillSolid) {
        // AppendPaint writes to the output buffer, so the buffer is set aside while the attribute
        // is made and restored afterwards. The attribute is kept because it belongs after the path
        // data.
        const QString qstrSaved = strOut_;
        strOut_.clear();
        AppendPaint("fill", QColor::fromRgba(border.FirstStopColor()));
        qstrFill = strOut_;
        strOut_ = qstrSaved;
    } else if ((border.fillStyle == FrameFillLinear || border.fillStyle == FrameFillRadial) && nStops > 0) {
        // The gradient is defined just ahead of the path that refers to it. It uses user space
        // units and the same end points, centre and radius as the brushes of QTPainter, so both
        // outputs shade a frame alike.
        const int nGradient = nNextId_++;
        if (border.fillStyle == FrameFillLinear)
            strOut_ += QStringLiteral("<linearGradient id=\"g%1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
                                      "x2=\"0\" y2=\"%2\">")
                           .arg(nGradient)
                           .arg(nHeight);
        else
            strOut_ += QStringLiteral("<radialGradient id=\"g%1\" gradientUnits=\"userSpaceOnUse\" cx=\"%2\" cy=\"%3\" "
                                      "r=\"%2\">")
                           .arg(nGradient)
                           .arg(nWidth / 2)
                           .arg(nHeight / 2);
        for (std::size_t i = 0; i < nStops; ++i) {
            const QColor color = QColor::fromRgba(border.StopColors()[i]);
            strOut_ += QStringLiteral("<stop offset=\"%1\" stop-color=\"%2\" stop-opacity=\"%3\"/>")
                           .arg(Number(border.StopPositions()[i]), color.name(QColor::HexRgb), Number(color.alphaF()));
        }
        strOut_ += border.fillStyle == FrameFillLinear ? QStringLiteral("</linearGradient>")
                                                       : QStringLiteral("</radialGradient>");
        qstrFill = QStringLiteral(" fill=\"url(#g%1)\"").arg(nGradient);
    }
    strOut_ += QStringLiteral("<path");
    AppendPath(path);
    strOut_ += qstrFill;
    // Without a pen no stroke attribute is written, and SVG then draws no outline. Cap and join
    // match the pen used in QTPainter::PaintFrame.
    if (border.penStyle != Qt::NoPen) {
        AppendPaint("stroke", QColor::fromRgba(border.penColor));
        strOut_ += QStringLiteral(" stroke-width=\"%1\" stroke-linecap=\"round\" stroke-linejoin=\"bevel\"")
                       .arg(border.penWidth);
        const QString qstrDashes = DashArray(border.penStyle, border.penWidth);
        if (!qstrDashes.isEmpty())
            strOut_ += QStringLiteral(" stroke-dasharray=\"%1\"").arg(qstrDashes);
    }
    strOut_ += QStringLiteral("/>\n");
}

// Writes the path wherever the output stands. Inside an open node group it would be shifted by the
// group's translation and clipped to the node's box, so connectors belong between nodes.
void SvgPainter::DrawElbowConnector(Node*, Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector) || !SAVRIC_CHECK(pConnector->BeginNode()) || !SAVRIC_CHECK(pConnector->EndNode()))
        return;
    // Four corners make three straight segments.
    const std::array<QPoint, 4> corners = ElbowPath(pConnector->BeginNode(), pConnector->EndNode());
    QPainterPath path(corners[0]);
    for (std::size_t i = 1; i < corners.size(); ++i)
        path.lineTo(corners[i]);
    strOut_ += QStringLiteral("<path class=\"connector\"");
    AppendPath(path);
    // SVG fills a path with black unless told otherwise, which would turn the bent line into a
    // solid shape.
    strOut_ += QStringLiteral(" fill=\"none\"");
    AppendPaint("stroke", QColor::fromRgba(pConnector->Style().FirstStopColor()));
    strOut_ += QStringLiteral(" stroke-width=\"%1\" stroke-linecap=\"butt\" stroke-linejoin=\"bevel\"/>\n")
                   .arg(pConnector->Style().penWidth);
}

// Takes the colour from the connector's style but a fixed pen width, unlike the elbow form, which
// uses the width of the style. The same rule about open node groups applies.
void SvgPainter::DrawCurveConnector(Node*, Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector) || !SAVRIC_CHECK(pConnector->BeginNode()) || !SAVRIC_CHECK(pConnector->EndNode()))
        return;
    strOut_ += QStringLiteral("<path class=\"connector\"");
    AppendPath(CurvePath(pConnector));
    strOut_ += QStringLiteral(" fill=\"none\"");
    AppendPaint("stroke", QColor::fromRgba(pConnector->Style().FirstStopColor()));
    strOut_ += QStringLiteral(" stroke-width=\"%1\" stroke-linecap=\"round\"/>\n").arg(kCurvePenWidth);
}

// Gathers characters into runs instead of writing each as its own element. Two things are merged
// separately: backgrounds that touch and share a colour and row, and text that shares its whole
// start tag. FlushText writes what is held.
void SvgPainter::DrawCharacter(Glyph* pGlyph, Character* pChar)
{
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pChar) || !SAVRIC_CHECK(pModel_) || !bInNode_)
        return;
    const QString qstrText = Escaped(QString::fromStdU16String(pChar->Text()));
    if (qstrText.isEmpty())
        return;
    if (const QColor background = QTPainter::TextBackground(pChar); background.isValid()) {
        const QRect box(pChar->X(), pChar->Y() - pChar->Height(), pChar->Width(), pChar->Height());
        // Extends the waiting box when the new one begins exactly where it ends: a box at x 10 of
        // width 8 followed by one at x 18 of width 7 becomes a single box of width 15. Merging
        // also avoids visible seams between neighbours. A gap or another colour starts a new box.
        if (background == backgroundColor_ && box.y() == backgroundBox_.y() &&
            box.height() == backgroundBox_.height() && box.x() == backgroundBox_.x() + backgroundBox_.width()) {
            backgroundBox_.setWidth(backgroundBox_.width() + box.width());
        } else {
            FlushBackground();
            backgroundBox_ = box;
            backgroundColor_ = background;
        }
    }
    WString strFamily;
    pModel_->GetFontFamily(pChar->FontFamily(), strFamily);
    const QFont font = QTBounds::CharacterFont(strFamily, pChar->FontHeight(), pChar->Style());
    // Points at the measuring resolution are the map's pixels.
    const qreal rPixels = font.pointSizeF() * QTBounds::MeasuringDpi() / 72.0;
    // The start tag doubles as the key that decides whether a character joins the current text, so
    // each property that changes its look or row has to be part of it. At a measuring resolution
    // of 96, a font of 12 points is written as 16.
    QString qstrStart = QStringLiteral("<text y=\"%1\" font-family=\"%2\" font-size=\"%3\"")
                            .arg(pChar->Y() - QTPainter::kBaselineRaise)
                            .arg(Escaped(font.family()).replace(u'"', QStringLiteral("&quot;")), Number(rPixels));
    if (font.bold())
        qstrStart += QStringLiteral(" font-weight=\"bold\"");
    if (font.italic())
        qstrStart += QStringLiteral(" font-style=\"italic\"");
    // Joining leaves a stray space when just one decoration is set, and trimming removes it; both
    // together give "underline line-through".
    if (font.underline() || font.strikeOut())
        qstrStart += QStringLiteral(" text-decoration=\"%1\"")
                         .arg(QStringList{font.underline() ? QStringLiteral("underline") : QString(),
                                          font.strikeOut() ? QStringLiteral("line-through") : QString()}
                                  .join(u' ')
                                  .trimmed());
    const QColor color = QColor::fromRgba(pChar->GetColor());
    qstrStart += QStringLiteral(" fill=\"%1\"").arg(color.name(QColor::HexRgb));
    if (color.alpha() < 255)
        qstrStart += QStringLiteral(" fill-opacity=\"%1\"").arg(Number(color.alphaF()));
    // Without this attribute a viewer would collapse runs of spaces and drop those at the ends,
    // and the text would shift.
    qstrStart += QStringLiteral(" xml:space=\"preserve\">");
    // Empty spans mean that no text is open, even if the start tag of the last one is still stored
    // and happens to match.
    const bool bSameText = !qstrSpans_.isEmpty() && qstrStart == qstrTextStart_;
    if (!bSameText) {
        FlushText();
        qstrTextStart_ = qstrStart;
    }
    // A character that starts where the previous one ended continues its span. After one at x 10
    // of width 8, a character at x 18 is appended, while one at x 40 closes the span and opens
    // another at 40, so each run starts at its measured position.
    if (bSameText && pChar->X() == nTextNextX_) {
        qstrSpans_ += qstrText;
    } else {
        if (bSameText)
            qstrSpans_ += QStringLiteral("</tspan>");
        qstrSpans_ += QStringLiteral("<tspan x=\"%1\">").arg(pChar->X()) + qstrText;
    }
    nTextNextX_ = pChar->X() + pChar->Width();
}

// Embeds the picture in the document as a base64 PNG, so the output needs no other file and no
// longer depends on the element's pixels. It goes straight to the buffer while text may still be
// held back, so that text ends up above the picture.
void SvgPainter::DrawImage(Glyph* pGlyph, Image* pImage)
{
    if (!SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pImage) || !bInNode_)
        return;
    const QImage image = QTPainter::Picture(pImage);
    if (image.isNull())
        return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    strOut_ += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" "
                              "href=\"data:image/png;base64,%5\"/>\n")
                   .arg(pImage->X())
                   .arg(pImage->Y() - image.height())
                   .arg(image.width())
                   .arg(image.height())
                   .arg(QString::fromLatin1(png.toBase64()));
}

// Needs the node's group open. Marks are painted by the same code as on screen and embedded as one
// transparent picture the size of the node. The link is prepared here but written by EndGlyph.
void SvgPainter::DrawMarks(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode) || !SAVRIC_CHECK(pModel_) || !bInNode_)
        return;
    // Writes the held text first, so that the marks lie over it.
    FlushText();
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
    // Drawn at four times the map's resolution, so the marks stay sharp when zoomed.
    constexpr int kScale = 4;
    // A node of 120 by 40 gets an image of 480 by 160 pixels, shown at 120 by 40 units. An empty
    // node gives a null image and ends the work here.
    QImage marks(nWidth * kScale, nHeight * kScale, QImage::Format_ARGB32_Premultiplied);
    if (marks.isNull())
        return;
    marks.fill(Qt::transparent);
    QPainter painter(&marks);
    painter.scale(kScale, kScale);
    QTPainter::PaintMarks(painter, pNode, pModel_->LinkIsBroken(pNode));
    // The painter has to finish before the image is encoded.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    marks.save(&buffer, "PNG");
    strOut_ += QStringLiteral("<image width=\"%1\" height=\"%2\" href=\"data:image/png;base64,%3\"/>\n")
                   .arg(nWidth)
                   .arg(nHeight)
                   .arg(QString::fromLatin1(png.toBase64()));
    // Over the whole node once its content is drawn (EndGlyph), so a click
    // anywhere on it follows the link.
    const QUrl url = pModel_->LinkUrl(pNode);
    // The rectangle has a fill with zero opacity instead of no fill, because by default SVG shapes
    // without a fill do not receive clicks inside. Escaping covers the ampersands a URL may
    // contain.
    if (!url.isEmpty())
        qstrNodeLink_ = QStringLiteral("<a href=\"%1\"><rect width=\"%2\" height=\"%3\" fill=\"#000\" "
                                       "fill-opacity=\"0\"/></a>\n")
                            .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped())
                            .arg(nWidth)
                            .arg(nHeight);
}

// Drawn after the node's group, over its content; the outline lies inside the box.
void SvgPainter::DrawNoteMark(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    // The mark is placed in map coordinates, so the group must be closed first. After this,
    // content methods such as DrawCharacter draw nothing until the next BeginGlyph.
    EndGlyph(pNode);
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
    // Moved in by half a unit so that the centred stroke stays within the box. For a node at 100,
    // 50 of 100 by 40, the box of 8 at 190, 52 becomes one of 7 at 190.5, 52.5, and its stroke
    // covers 190 to 198.
    const QRectF box = QRectF(QTPainter::NoteMarkBox(pNode).translated(nX, nY)).adjusted(0.5, 0.5, -0.5, -0.5);
    AppendRect("note-mark", box);
    AppendPaint("fill", QColor::fromRgba(QTPainter::kNoteMarkFill));
    AppendPaint("stroke", QColor::fromRgba(QTPainter::kNoteMarkOutline));
    strOut_ += QStringLiteral(" stroke-width=\"1\"/>\n");
}
