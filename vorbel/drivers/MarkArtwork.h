#pragma once

#include <QIcon>
#include <QRectF>
#include <QString>

class QPainter;

// The pictures of node icons and of the link marker, drawn with shapes in
// any size (on screen, on paper, in menus). Built-in icons have artwork of
// their own; an emoji is drawn as text; any other name as a grey placeholder.
namespace MarkArtwork {

void PaintIcon(QPainter& painter, const QRectF& box, const QString& qstrIcon);
// An arrow leaving a box; a broken link is crossed out in red.
void PaintLinkMark(QPainter& painter, const QRectF& box, bool bBroken);
// The icon as a menu or tool bar shows it.
QIcon MenuIcon(const QString& qstrIcon);

} // namespace MarkArtwork
