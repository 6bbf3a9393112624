#include "drivers/QTPaintDevicePainter.h"

#include "base/Assert.h"
#include "drivers/QTPainter.h"
#include "model/Connector.h"
#include "model/Node.h"

#include <QColor>
#include <QPainterPath>
#include <QPen>

using namespace Quenmar::Savric;

namespace {
constexpr int nCurvePenWidth = 10;
// How far the control points pull the curve, in parts of the connector's size.
constexpr qreal rVerticalPull = 0.7;
constexpr qreal rHorizontalPull = 0.5;

void NodeBounds(Node* pNode, int& nX, int& nY, int& nWidth, int& nHeight)
{
    nX = nY = nWidth = nHeight = 0;
    pNode->GetBounds(nX, nY, nWidth, nHeight);
}
} // namespace

QTPaintDevicePainter::QTPaintDevicePainter(QPaintDevice* pPrinter, QTPainter* pPainter, Model* pModel)
    : pPrinter_(pPrinter), pPainter_(pPainter), pModel_(pModel)
{
    if (SAVRIC_CHECK(pPrinter_))
        painter_.begin(pPrinter_);
}

QTPaintDevicePainter::~QTPaintDevicePainter()
{
    if (painter_.isActive())
        painter_.end();
}

Node* QTPaintDevicePainter::PickNode(int, int, Node*)
{
    return nullptr;
}

ISelectable* QTPaintDevicePainter::PickGlyph(int, int)
{
    return nullptr;
}

bool QTPaintDevicePainter::BeginGlyph(Glyph* pGlyph)
{
    if (!SAVRIC_CHECK(pPainter_) || !SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pPrinter_))
        return false;
    if (bInNode_)
        EndGlyph(pGlyph);
    // A device that could not be opened draws nothing, silently.
    if (!painter_.isActive())
        return true;
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pGlyph->GetBounds(nX, nY, nWidth, nHeight);
    painter_.save();
    painter_.translate(nX, nY);
    painter_.setClipRect(0, 0, nWidth, nHeight);
    bInNode_ = true;
    return true;
}

void QTPaintDevicePainter::EndGlyph(Glyph*)
{
    if (!bInNode_)
        return;
    painter_.restore();
    bInNode_ = false;
}

bool QTPaintDevicePainter::BeginConnector(Connector*)
{
    return true;
}

void QTPaintDevicePainter::EndConnector(Connector*) {}

void QTPaintDevicePainter::DrawNodeFrame(Node* pNode)
{
    if (SAVRIC_CHECK(pPainter_) && bInNode_)
        pPainter_->PaintFrame(painter_, pNode);
}

void QTPaintDevicePainter::DrawActiveMark(Node*) {}

void QTPaintDevicePainter::DrawSelectionMark(Node*) {}

void QTPaintDevicePainter::DrawElbowConnector(Node*, Connector* pConnector)
{
    if (!SAVRIC_CHECK(pConnector))
        return;
    Node* pFirst = pConnector->BeginNode();
    Node* pLast = pConnector->EndNode();
    if (!SAVRIC_CHECK(pFirst) || !SAVRIC_CHECK(pLast) || !painter_.isActive())
        return;
    int nX1, nY1, nW1, nH1, nX2, nY2, nW2, nH2;
    NodeBounds(pFirst, nX1, nY1, nW1, nH1);
    NodeBounds(pLast, nX2, nY2, nW2, nH2);
    const ShapeStyle& style = pConnector->Style();

    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(QPen(QBrush(QColor::fromRgba(style.FirstStopColor())), style.penWidth, Qt::SolidLine, Qt::FlatCap,
                         Qt::BevelJoin));
    const int nC1 = nY1 + nH1 / 2;
    const int nC2 = nY2 + nH2 / 2;
    if (nX1 + nW1 < nX2) {
        const int nMiddle = nX1 + nW1 + (nX2 - nX1 - nW1) / 2;
        painter_.drawLine(nX1 + nW1, nC1, nMiddle, nC1);
        painter_.drawLine(nMiddle, nC1, nMiddle, nC2);
        painter_.drawLine(nMiddle, nC2, nX2, nC2);
    } else {
        const int nMiddle = nX1 - (nX1 - nX2 - nW2) / 2;
        painter_.drawLine(nX1, nC1, nMiddle, nC1);
        painter_.drawLine(nMiddle, nC1, nMiddle, nC2);
        painter_.drawLine(nMiddle, nC2, nX2 + nW2, nC2);
    }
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
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pConnector->GetBounds(nX, nY, nWidth, nHeight);
    const QPointF start(pConnector->StartX(), pConnector->StartY());
    const QPointF end(pConnector->EndX(), pConnector->EndY());
    const QPointF control1(start.x(), start.y() < end.y() ? start.y() + rVerticalPull * nHeight
                                                          : start.y() - rVerticalPull * nHeight);
    const bool bChildOnRight = pStart->X() < pEnd->X();
    const QPointF control2(bChildOnRight ? end.x() - rHorizontalPull * nWidth : end.x() + rHorizontalPull * nWidth,
                           end.y());

    QPainterPath path(start);
    path.cubicTo(control1, control2, end);
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(QPen(QBrush(QColor::fromRgba(pConnector->Style().FirstStopColor())), nCurvePenWidth, Qt::SolidLine,
                         Qt::RoundCap, Qt::BevelJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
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

void QTPaintDevicePainter::DrawCaret(Glyph*, GlyphContent*) {}
