/*
 * Draws node icons and the link marker as vector shapes scaled to whatever box the caller gives.
 * An icon name is first sorted into a kind: a built-in goes on to a shape chosen by its name or
 * prefix, an emoji is drawn as text, a foreign name becomes a placeholder. The helpers change pen,
 * brush and font on the shared painter and leave them changed, so the public painting functions
 * save its state before and restore it after. Menu icons take the same path, onto a small pixmap.
 */
#include "drivers/MarkArtwork.h"

#include "model/NodeMarks.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

using namespace Quenmar::Savric;

namespace {

// Priorities from urgent red through orange and yellow to calm green and blue.
constexpr QRgb kPriorityColors[] = {0xffd32f2f, 0xffe64a19, 0xfff57c00, 0xffffa000, 0xfffbc02d,
                                    0xff7cb342, 0xff43a047, 0xff1e88e5, 0xff5e35b1};

QColor FlagColor(const QString& qstrIcon)
{
    if (qstrIcon == QLatin1String("flag-green"))
        return QColor(0xff2e7d32);
    if (qstrIcon == QLatin1String("flag-blue"))
        return QColor(0xff1565c0);
    if (qstrIcon == QLatin1String("flag-yellow"))
        return QColor(0xfffdd835);
    // Every name not matched above ends up red, "flag-red" as well as an unknown colour.
    return QColor(0xffc62828);
}

// A letter or digit centred in the box, in a share of its height.
void PaintSign(QPainter& painter, const QRectF& box, const QString& qstrSign, const QColor& color, qreal fShare)
{
    QFont font = painter.font();
    font.setBold(true);
    // Qt refuses pixel sizes of zero or less, so a tiny box still gets 1. The size is cut to whole
    // pixels: a box 20 high with a share of 0.75 gives 15.
    font.setPixelSize(std::max(1, int(box.height() * fShare)));
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, qstrSign);
}

void PaintDisc(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.setPen(QPen(color.darker(130), box.width() / 16));
    painter.setBrush(color);
    // The pen straddles the ellipse's edge. The inset of 1 holds its outer half, a 32nd of the
    // width, inside boxes up to 32 wide.
    painter.drawEllipse(box.adjusted(1, 1, -1, -1));
}

void PaintProgress(QPainter& painter, const QRectF& box, int nPercent)
{
    const QRectF disc = box.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(0xff455a64), box.width() / 12));
    painter.setBrush(Qt::white);
    painter.drawEllipse(disc);
    // With a pen set, the pie would also get its two straight edges stroked.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff43a047));
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise from the right. So 90 * 16
    // starts at the top and a negative span runs clockwise: 25 percent gives -1440, a quarter
    // turn. From 100 up the whole disc is filled; at 0 or below it stays white.
    if (nPercent >= 100)
        painter.drawEllipse(disc);
    else if (nPercent > 0)
        painter.drawPie(disc, 90 * 16, -nPercent * 360 * 16 / 100);
}

void PaintCheck(QPainter& painter, const QRectF& box)
{
    PaintDisc(painter, box, QColor(0xff43a047));
    QPainterPath path;
    path.moveTo(box.left() + box.width() * 0.27, box.top() + box.height() * 0.52);
    path.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.70);
    path.lineTo(box.left() + box.width() * 0.75, box.top() + box.height() * 0.33);
    painter.setPen(QPen(Qt::white, box.width() / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath fills even an open path as if it were closed, and the disc's brush is still set
    // here.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void PaintCross(QPainter& painter, const QRectF& box)
{
    PaintDisc(painter, box, QColor(0xffd32f2f));
    // Cutting 32% off each side leaves the middle 36% for the strokes, from 6.4 to 13.6 in a box
    // of 20.
    const QRectF inner =
        box.adjusted(box.width() * 0.32, box.height() * 0.32, -box.width() * 0.32, -box.height() * 0.32);
    painter.setPen(QPen(Qt::white, box.width() / 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(inner.topLeft(), inner.bottomRight());
    painter.drawLine(inner.topRight(), inner.bottomLeft());
}

void PaintWarning(QPainter& painter, const QRectF& box)
{
    const QPolygonF triangle({QPointF(box.center().x(), box.top() + 1), QPointF(box.right() - 1, box.bottom() - 1),
                              QPointF(box.left() + 1, box.bottom() - 1)});
    painter.setPen(QPen(QColor(0xff5d4037), box.width() / 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xffffca28));
    painter.drawPolygon(triangle);
    // Lowering the top by a fifth moves the sign down into the wide part of the triangle. The
    // share counts the reduced height: a box of 20 leaves 16, so the sign gets 9 pixels.
    PaintSign(painter, box.adjusted(0, box.height() * 0.2, 0, 0), QStringLiteral("!"), Qt::black, 0.6);
}

void PaintIdea(QPainter& painter, const QRectF& box)
{
    const qreal w = box.width();
    const QRectF bulb(box.left() + w * 0.2, box.top() + 1, w * 0.6, w * 0.6);
    painter.setPen(QPen(QColor(0xfff9a825), w / 16));
    painter.setBrush(QColor(0xffffee58));
    painter.drawEllipse(bulb);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff757575));
    // The base starts slightly above the bulb's lower edge so that no gap shows. In a box of 20
    // from 0, the bulb ends at 13 and the base runs from 12.6 to 19.6.
    painter.drawRect(QRectF(box.left() + w * 0.36, bulb.bottom() - w * 0.02, w * 0.28, box.bottom() - bulb.bottom()));
}

void PaintFlag(QPainter& painter, const QRectF& box, const QColor& color)
{
    const qreal w = box.width();
    painter.setPen(QPen(QColor(0xff424242), w / 10, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(box.left() + w * 0.2, box.top() + 1), QPointF(box.left() + w * 0.2, box.bottom() - 1));
    // The pole is a tenth of the width thick around 0.2, so its right edge is at 0.25, just where
    // the cloth begins.
    const QPolygonF flag({QPointF(box.left() + w * 0.25, box.top() + 2), QPointF(box.right() - 1, box.top() + w * 0.3),
                          QPointF(box.left() + w * 0.25, box.top() + w * 0.6)});
    painter.setPen(QPen(color.darker(140), w / 20));
    painter.setBrush(color);
    painter.drawPolygon(flag);
}

// nCorners points around the box's centre, the first at fFirstAngle (0 is
// right, angles turn counter-clockwise on screen);
// every second one at fInner of the radius (1: a regular polygon).
QPolygonF Corners(const QRectF& box, int nCorners, qreal fFirstAngle, qreal fInner)
{
    QPolygonF corners;
    const QPointF centre = box.center();
    const qreal fOuter = box.width() / 2 - 1;
    for (int i = 0; i < nCorners; ++i) {
        // Even corners lie on the outer radius, odd ones on the inner. With fInner below 1,
        // nCorners must be even, or the last and first corners would both be outer ones.
        const qreal fRadius = i % 2 == 0 ? fOuter : fOuter * fInner;
        const qreal fAngle = fFirstAngle + i * 2 * M_PI / nCorners;
        // The sine is subtracted because the painter's y runs down.
        corners << QPointF(centre.x() + fRadius * std::cos(fAngle), centre.y() - fRadius * std::sin(fAngle));
    }
    return corners;
}

void PaintStar(QPainter& painter, const QRectF& box)
{
    painter.setPen(QPen(QColor(0xffef6c00), box.width() / 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xffffc107));
    // Ten corners make five points 72 degrees apart, the first straight up, with the notches
    // halfway between them.
    painter.drawPolygon(Corners(box, 10, M_PI / 2, 0.45));
}

void PaintStop(QPainter& painter, const QRectF& box)
{
    // Starting at 22.5 degrees puts corners at 67.5 and 112.5, which makes the top edge level; the
    // bottom and the sides come out straight likewise.
    const QPolygonF octagon = Corners(box, 8, M_PI / 8, 1.0);
    const QPointF centre = box.center();
    painter.setPen(QPen(Qt::white, box.width() / 16));
    painter.setBrush(QColor(0xffc62828));
    painter.drawPolygon(octagon);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(box.left() + box.width() * 0.25, centre.y() - box.height() * 0.08, box.width() * 0.5,
                            box.height() * 0.16));
}

void PaintPlaceholder(QPainter& painter, const QRectF& box)
{
    painter.setPen(QPen(QColor(0xff757575), box.width() / 16, Qt::DashLine));
    painter.setBrush(QColor(0xffeeeeee));
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), box.width() / 5, box.width() / 5);
    PaintSign(painter, box, QStringLiteral("?"), QColor(0xff757575), 0.7);
}

void PaintBuiltIn(QPainter& painter, const QRectF& box, const QString& qstrIcon)
{
    if (qstrIcon.startsWith(QLatin1String("priority-"))) {
        // The prefix is nine characters long, and toInt gives 0 for anything that is no number.
        const int nPriority = qstrIcon.mid(9).toInt();
        // The clamp keeps the index within the nine colours: "priority-3" takes entry 2, and 0
        // takes entry 0. The number drawn on the disc is not clamped.
        PaintDisc(painter, box, QColor(kPriorityColors[std::clamp(nPriority, 1, 9) - 1]));
        PaintSign(painter, box, QString::number(nPriority), Qt::white, 0.7);
    } else if (qstrIcon.startsWith(QLatin1String("progress-"))) {
        PaintProgress(painter, box, qstrIcon.mid(9).toInt());
    } else if (qstrIcon == QLatin1String("yes")) {
        PaintCheck(painter, box);
    } else if (qstrIcon == QLatin1String("no")) {
        PaintCross(painter, box);
    } else if (qstrIcon == QLatin1String("question")) {
        PaintDisc(painter, box, QColor(0xff1e88e5));
        PaintSign(painter, box, QStringLiteral("?"), Qt::white, 0.75);
    } else if (qstrIcon == QLatin1String("warning")) {
        PaintWarning(painter, box);
    } else if (qstrIcon == QLatin1String("idea")) {
        PaintIdea(painter, box);
    } else if (qstrIcon.startsWith(QLatin1String("flag-"))) {
        PaintFlag(painter, box, FlagColor(qstrIcon));
    } else if (qstrIcon == QLatin1String("star")) {
        PaintStar(painter, box);
    } else if (qstrIcon == QLatin1String("stop")) {
        PaintStop(painter, box);
    } else {
        // A built-in name without a branch above still gets a visible sign, so a new one needs its
        // branch here to have artwork of its own.
        PaintDisc(painter, box, QColor(0xffff6f00));
        PaintSign(painter, box, QStringLiteral("!"), Qt::white, 0.75);
    }
}

} // namespace

namespace MarkArtwork {

void PaintIcon(QPainter& painter, const QRectF& box, const QString& qstrIcon)
{
    // Pairs with the restore at the end; every case must break out of the switch rather than
    // return, or the caller's painter would keep the changed state.
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    switch (IconKindOf(qstrIcon.toStdU16String())) {
    case IconKind::BuiltIn:
        PaintBuiltIn(painter, box, qstrIcon);
        break;
    case IconKind::Emoji: {
        QFont font = painter.font();
        font.setPixelSize(std::max(1, int(box.height() * 0.8)));
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, qstrIcon);
        break;
    }
    case IconKind::Foreign:
        PaintPlaceholder(painter, box);
        break;
    }
    painter.restore();
}

void PaintLinkMark(QPainter& painter, const QRectF& box, bool bBroken)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal w = box.width();
    const QColor color = bBroken ? QColor(0xff9e9e9e) : QColor(0xff1565c0);
    painter.setPen(QPen(color, w / 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Otherwise a brush left set by the caller would fill the open frame.
    painter.setBrush(Qt::NoBrush);
    // A box open at its top right, and an arrow leaving it there.
    QPainterPath frame;
    frame.moveTo(box.left() + w * 0.5, box.top() + w * 0.2);
    frame.lineTo(box.left() + w * 0.15, box.top() + w * 0.2);
    frame.lineTo(box.left() + w * 0.15, box.bottom() - w * 0.15);
    frame.lineTo(box.right() - w * 0.2, box.bottom() - w * 0.15);
    frame.lineTo(box.right() - w * 0.2, box.top() + w * 0.5);
    painter.drawPath(frame);
    const QPointF tip(box.right() - w * 0.1, box.top() + w * 0.1);
    painter.drawLine(QPointF(box.left() + w * 0.45, box.top() + w * 0.55), tip);
    painter.drawLine(tip, QPointF(tip.x() - w * 0.3, tip.y()));
    painter.drawLine(tip, QPointF(tip.x(), tip.y() + w * 0.3));
    // Drawn last to lie on top. In a square box the stroke runs along the arrow's shaft and, being
    // wider (w/7 against w/10), covers it.
    if (bBroken) {
        painter.setPen(QPen(QColor(0xffd32f2f), w / 7, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(box.bottomLeft() + QPointF(w * 0.1, -w * 0.1), box.topRight() + QPointF(-w * 0.1, w * 0.1));
    }
    painter.restore();
}

QIcon MenuIcon(const QString& qstrIcon)
{
    QPixmap pixmap(22, 22);
    // A new pixmap's pixels are undefined until filled; transparency lets the menu's background
    // show around the shape.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // The box leaves a margin of one pixel on each side of the 22.
    PaintIcon(painter, QRectF(1, 1, 20, 20), qstrIcon);
    // Painting must be finished before the icon takes the pixmap, as the painter would otherwise
    // stay active on it until the function returns.
    painter.end();
    return QIcon(pixmap);
}

} // namespace MarkArtwork
