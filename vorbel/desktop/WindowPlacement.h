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

// The same on this desktop's screens.
QRect PlaceOnScreen(const QRect& stored);
