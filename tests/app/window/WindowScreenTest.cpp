// What the map view draws reaches the screen: the frames the view reads back
// are what the X server shows, after edits too, and the window around the
// view stays a plain raster window (no GL composition of the whole window for
// each frame).
#include "ScreenGrab.h"
#include "WindowTestSupport.h"

#include <QElapsedTimer>
#include <QWindow>

namespace Quenmar::Savric::Support {
namespace {

class Screen : public WindowTest {
protected:
    // Repaints the view and waits until its frame went to the window system.
    void ShowFrame()
    {
        int nFrames = 0;
        const QMetaObject::Connection connection =
            QObject::connect(View(), &GLWidget::frameShown, [&nFrames] { ++nFrames; });
        View()->update();
        QElapsedTimer timer;
        timer.start();
        while (nFrames == 0 && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(connection);
        EXPECT_GT(nFrames, 0);
        // Camera moves and the caret settle.
        QTest::qWait(300);
    }
    // Pixels of the image other than its top-left corner's colour (the background).
    static int Drawn(const QImage& image)
    {
        int nDrawn = 0;
        const QRgb background = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                nDrawn += image.pixel(x, y) != background;
        return nDrawn;
    }
};

TEST_F(Screen, EachFrameOfTheViewIsWhatTheScreenShows)
{
    EXPECT_EQ(Window()->windowHandle()->surfaceType(), QSurface::RasterSurface);
    BuildIdea();
    ShowFrame();
    const QImage before = OnScreen(View());
    const QImage frame = View()->grabFramebuffer();
    ASSERT_EQ(before.size(), frame.size());
    EXPECT_GT(Drawn(frame), 500);
    EXPECT_EQ(DifferingPixels(before, frame), 0);

    // A new node, being edited: at most the blinking caret may differ.
    Key(Qt::Key_Insert);
    Type(QStringLiteral("Three"));
    ShowFrame();
    const QImage after = OnScreen(View());
    const int nCaretAtMost = frame.width() * frame.height() / 2000;
    EXPECT_GT(DifferingPixels(after, before), 20 * nCaretAtMost);
    EXPECT_LE(DifferingPixels(after, View()->grabFramebuffer()), nCaretAtMost);
    EXPECT_EQ(Window()->windowHandle()->surfaceType(), QSurface::RasterSurface);
}

} // namespace
} // namespace Quenmar::Savric::Support
