// Where the main window starts: a share of the screen the first time, the
// stored place later, always inside a screen.
#include "desktop/WindowPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlacement, KeepsTheWindowOnAScreen)
{
    const QRect primary(0, 0, 1600, 1200);
    const QRect right(1600, 0, 1000, 800);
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

} // namespace
