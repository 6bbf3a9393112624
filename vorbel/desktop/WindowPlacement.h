#pragma once

#include <QList>
#include <QRect>

// Where a main window goes on screens with these available areas, the
// primary screen first. Without a stored place (the first start) the window
// takes a share of the primary screen, centred on it; a stored place returns
// to the screen holding most of it (the primary when none does), no larger
// than that screen's area and moved inside it, so a window never starts
// partly off screen after the screens changed.
QRect PlaceWindow(const QRect& stored, const QList<QRect>& screens);

// The place the settings hold, as a rectangle: the settings file is the
// user's to edit, so each value is bounded first and a hostile one
// (a huge size, a position near the end of the integers) cannot overflow the
// arithmetic of the placing. A missing or empty size gives an empty place.
QRect StoredPlace(const QPoint& position, const QSize& size);

// The same on this desktop's screens.
QRect PlaceOnScreen(const QRect& stored);
