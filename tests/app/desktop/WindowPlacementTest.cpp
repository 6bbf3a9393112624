// Where the main window starts: a share of the screen the first time, the
// stored place later, always inside a screen.
#include "desktop/WindowPlacement.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(WindowPlacement, KeepsTheWindowOnAScreen)
{
    const QRect primary(0, 0, 1600, 1200);
    // Joins the primary screen's right edge, so x = 1600 is the first column of the second screen.
    const QRect right(1600, 0, 1000, 800);
    // Rectangles are x, y, width, height. On a first start 70 % of 1600 x 1200 is 1120 x 840,
    // which leaves margins of 240 and 180; on the area that begins at y = 30 the top is 30 + 150 =
    // 180. A stored window is first cut to the screen's size and then moved inside: 1200 + 800
    // reaches past 1600, so x becomes 800 and the size stays.
    const struct {
        const char* pszCase;
        QRect stored;
        QList<QRect> screens;
        QRect placed;
    } cases[] = {
        {"first start: 70 % centred", QRect(), {primary}, QRect(240, 180, 1120, 840)},
        {"first start on a panel-less area", QRect(), {QRect(0, 30, 1000, 1000)}, QRect(150, 180, 700, 700)},
        {"stored place fits", QRect(150, 120, 900, 700), {primary}, QRect(150, 120, 900, 700)},
        {"taller than the screen", QRect(100, 100, 1000, 1400), {primary}, QRect(100, 0, 1000, 1200)},
        {"partly off the right edge", QRect(1200, 100, 800, 600), {primary}, QRect(800, 100, 800, 600)},
        {"on the second screen", QRect(1700, 50, 600, 400), {primary, right}, QRect(1700, 50, 600, 400)},
        {"second screen gone", QRect(1700, 50, 600, 400), {primary}, QRect(1000, 50, 600, 400)},
        {"larger than the second screen", QRect(1650, 0, 1200, 900), {primary, right}, QRect(1600, 0, 1000, 800)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        const QRect placed = PlaceWindow(c.stored, c.screens);
        EXPECT_EQ(placed, c.placed) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                    << placed.height();
    }
}

// The settings file is the user's: whatever it holds, the window fits a screen.
TEST(WindowPlacement, HostileStoredValuesStillFitTheScreen)
{
    const QRect primary(0, 0, 1600, 1200);
    // At these limits a plain int sum such as position plus width overflows, which is undefined
    // behaviour in C++.
    constexpr int nMax = std::numeric_limits<int>::max();
    constexpr int nMin = std::numeric_limits<int>::min();
    // A width or height of zero or less counts as no stored place, so the position (10, 10) is
    // dropped with it. With a usable size the window moves to the nearest edge: the largest place
    // gives 1600 - 800 = 800 and 1200 - 600 = 600.
    const struct {
        const char* pszCase;
        QPoint position;
        QSize size;
        QRect placed;
    } cases[] = {
        {"a million pixels square", QPoint(0, 0), QSize(1000000, 1000000), primary},
        {"largest size at the largest place", QPoint(nMax, nMax), QSize(nMax, nMax), primary},
        {"smallest place", QPoint(nMin, nMin), QSize(800, 600), QRect(0, 0, 800, 600)},
        {"largest place", QPoint(nMax, nMax), QSize(800, 600), QRect(800, 600, 800, 600)},
        {"negative size: first start", QPoint(10, 10), QSize(-5, -5), QRect(240, 180, 1120, 840)},
        {"no size stored: first start", QPoint(10, 10), QSize(), QRect(240, 180, 1120, 840)},
        {"zero width: first start", QPoint(10, 10), QSize(0, 500), QRect(240, 180, 1120, 840)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszCase);
        // Position and size are stored as separate values, so StoredPlace first joins them into
        // the rectangle that PlaceWindow fits to the screen.
        const QRect placed = PlaceWindow(StoredPlace(c.position, c.size), {primary});
        EXPECT_EQ(placed, c.placed) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                    << placed.height();
    }
}

} // namespace
