/*
 * Computes a window rectangle from a stored one and the available screen areas. PlaceOnScreen
 * collects the areas from Qt and leaves the arithmetic to PlaceWindow, which needs no running
 * desktop.
 */
#include "desktop/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// The first window leaves room around it for the desktop's panels and for
// the windows next to it.
constexpr double kFirstShare = 0.7;

// Far beyond any screen, far below the limits of int arithmetic.
constexpr int kFarthest = 1 << 24;

qint64 Area(const QRect& rect)
{
    // Widened before multiplying: two sides of 2^24 give 2^48, too much for an int.
    return rect.isEmpty() ? 0 : qint64(rect.width()) * rect.height();
}

// The list must not be empty, and the returned reference points into it.
const QRect& ScreenHolding(const QRect& stored, const QList<QRect>& screens)
{
    const QRect* pBest = &screens.front();
    qint64 nBest = 0;
    for (const QRect& screen : screens) {
        const qint64 nArea = Area(screen.intersected(stored));
        // Strictly greater, so a tie keeps the earlier screen and no overlap at all keeps the
        // first.
        if (nArea > nBest) {
            nBest = nArea;
            pBest = &screen;
        }
    }
    return *pBest;
}

} // namespace

QRect PlaceWindow(const QRect& stored, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return stored;
    if (stored.isEmpty()) {
        const QRect& primary = screens.front();
        QRect placed(QPoint(), (QSizeF(primary.size()) * kFirstShare).toSize());
        // A 1920x1080 area at the origin gives a 1344x756 window at (288, 162).
        placed.moveCenter(primary.center());
        return placed;
    }
    const QRect& screen = ScreenHolding(stored, screens);
    // Shrinking comes first: a window wider than the screen would give std::clamp an upper bound
    // below its lower one.
    const QSize size = stored.size().boundedTo(screen.size());
    const int nX = std::clamp(stored.x(), screen.x(), screen.x() + screen.width() - size.width());
    const int nY = std::clamp(stored.y(), screen.y(), screen.y() + screen.height() - size.height());
    return QRect(QPoint(nX, nY), size);
}

QRect StoredPlace(const QPoint& position, const QSize& size)
{
    if (size.isEmpty())
        return QRect();
    return QRect(
        QPoint(std::clamp(position.x(), -kFarthest, kFarthest), std::clamp(position.y(), -kFarthest, kFarthest)),
        QSize(std::min(size.width(), kFarthest), std::min(size.height(), kFarthest)));
}

QRect PlaceOnScreen(const QRect& stored)
{
    QList<QRect> screens;
    if (QScreen* pPrimary = QGuiApplication::primaryScreen())
        screens << pPrimary->availableGeometry();
    // The primary is already in front, where PlaceWindow expects it, so it is skipped here.
    for (QScreen* pScreen : QGuiApplication::screens())
        if (pScreen != QGuiApplication::primaryScreen())
            screens << pScreen->availableGeometry();
    return PlaceWindow(stored, screens);
}
