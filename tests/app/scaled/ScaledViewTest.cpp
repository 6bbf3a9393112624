// The map view on a scaled display (QT_SCALE_FACTOR=2 unless the environment
// names another factor, as the second run with 1.5 does; a HiDPI screen):
// node text is as sharp as Qt draws text, stays sharp when zoomed in, and the
// view's own coordinates still find the node under the mouse.
#include "app/window/ScreenGrab.h"
#include "app/window/WindowTestSupport.h"
#include "model/GlyphContent.h"

#include "drivers/QTBounds.h"
#include "model/Document.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

namespace Quenmar::Savric::Support {
namespace {

// Before the application object exists: this test program runs scaled.
const bool kScaled = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") || qputenv("QT_SCALE_FACTOR", "2");

double ScaleFactor()
{
    return qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
}

// How crisp the edges in the image are, as a share of its contrast (between
// its darkest and lightest pixels); it depends neither on how large the text
// is drawn nor on its colours.
double Sharpness(const QImage& image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<int> steps;
    int nDarkest = 255, nLightest = 0;
    for (int y = 0; y + 1 < gray.height(); ++y) {
        const uchar* pRow = gray.constScanLine(y);
        const uchar* pNext = gray.constScanLine(y + 1);
        for (int x = 0; x + 1 < gray.width(); ++x) {
            steps.push_back(std::abs(pRow[x] - pRow[x + 1]));
            steps.push_back(std::abs(pRow[x] - pNext[x]));
            nDarkest = std::min<int>(nDarkest, pRow[x]);
            nLightest = std::max<int>(nLightest, pRow[x]);
        }
    }
    // Of the steps across edges, the steeper half: a sharp edge is one steep
    // step, a soft one several gentle ones.
    std::sort(steps.begin(), steps.end(), std::greater<int>());
    const auto nEdges = std::size_t(std::count_if(steps.begin(), steps.end(), [](int n) { return n > 24; }));
    if (nEdges < 2 || nLightest <= nDarkest)
        return 0.0;
    return std::accumulate(steps.begin(), steps.begin() + nEdges / 2, 0.0) / (nEdges / 2) / (nLightest - nDarkest);
}

class Scaled : public WindowTest {
protected:
    // The node's box on the view's frame, in device pixels.
    QRect DeviceBox(Node* pNode)
    {
        int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
        pNode->GetBounds(nX, nY, nWidth, nHeight);
        const QPoint a = PixelAt(View(), nX, nY + nHeight);
        const QPoint b = PixelAt(View(), nX + nWidth, nY);
        const qreal fRatio = View()->devicePixelRatioF();
        return QRect(QPoint(int(a.x() * fRatio), int(a.y() * fRatio)),
                     QPoint(int(b.x() * fRatio), int(b.y() * fRatio)));
    }
    // Sharpness of the root node as shown, once the zoom rests; inside its
    // frame, so that only the text's edges count.
    double ShownSharpness()
    {
        Key(Qt::Key_Escape);
        ModelOf()->SetActiveNode(nullptr);
        QTest::qWait(400);
        const QImage frame = View()->grabFramebuffer();
        const int nInset = int(std::ceil(4 * View()->devicePixelRatioF()));
        const QRect box = DeviceBox(Root()).adjusted(nInset, nInset, -nInset, -nInset).intersected(frame.rect());
        EXPECT_GT(box.width(), 20);
        shown_ = frame.copy(box);
        return Sharpness(shown_);
    }
    // The node's text drawn by Qt in the node's font at the device pixel
    // ratio, as the menus draw theirs, as wide as the text last shown.
    QImage QtDrawnText(Node* pNode)
    {
        const Character* pChar = pNode->FirstCharacter();
        WString strFamily;
        EXPECT_TRUE(pChar && ModelOf()->GetDocument()->FontFamily(pChar->FontFamily(), strFamily));
        QFont font = QTBounds::CharacterFont(strFamily, pChar->FontHeight(), pChar->Style());
        const double fWider = double(InkWidth(shown_)) / InkWidth(QtDrawnText(pNode, font));
        font.setPointSizeF(font.pointSizeF() * fWider);
        return QtDrawnText(pNode, font);
    }
    QImage QtDrawnText(Node* pNode, const QFont& font)
    {
        const qreal fRatio = View()->devicePixelRatioF();
        const QSize size = QFontMetrics(font).size(0, Text(pNode)) + QSize(8, 8);
        QImage image((QSizeF(size) * fRatio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(fRatio);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, Text(pNode));
        return image;
    }
    // The width of the columns that hold text: pixels farther from the
    // image's median grey than half its contrast, whatever colours the text
    // and its background have.
    static int InkWidth(const QImage& image)
    {
        const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
        std::vector<int> values;
        for (int y = 0; y < gray.height(); ++y)
            values.insert(values.end(), gray.constScanLine(y), gray.constScanLine(y) + gray.width());
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        const int nMiddle = values[values.size() / 2];
        const auto [pDarkest, pLightest] = std::minmax_element(values.begin(), values.end());
        const int nFar = (*pLightest - *pDarkest) / 2;
        int nFirst = gray.width(), nLast = -1;
        for (int y = 0; y < gray.height(); ++y)
            for (int x = 0; x < gray.width(); ++x)
                if (std::abs(gray.constScanLine(y)[x] - nMiddle) > nFar) {
                    nFirst = std::min(nFirst, x);
                    nLast = std::max(nLast, x);
                }
        return std::max(1, nLast - nFirst + 1);
    }

    QImage shown_;
};

// At the default zoom and zoomed in a little or more, in a window of any
// height, node text is nearly as sharp as Qt draws the same text at the same
// size on this screen. Textures a quarter step finer than the view and drawn
// between device pixels were resampled: at scale 1.5 that gave under two
// thirds of Qt's edge steepness. In windows that show less than a device
// pixel a map unit, textures stayed at a pixel a unit and were shrunk.
TEST_F(Scaled, TextIsNearlyAsSharpAsQtDrawsIt)
{
    ASSERT_EQ(View()->devicePixelRatioF(), ScaleFactor());
    Type("Hamburg Wolle");
    const QSize screen = Window()->screen()->availableGeometry().size();
    const struct {
        QSize window;
        std::vector<int> steps;
    } cases[] = {
        {Window()->size(), {50}},
        {QSize(640, 480), {50, 53}},
        {QSize(900, 400), {50, 57}},
        // As large as the screen, so that these zooms show more than a
        // device pixel a map unit.
        {screen, {50, 53, 57, 62}},
    };
    for (const auto& c : cases) {
        Window()->resize(c.window);
        QTest::qWait(200);
        for (const int nStep : c.steps) {
            SCOPED_TRACE(QStringLiteral("%1x%2 at step %3")
                             .arg(c.window.width())
                             .arg(c.window.height())
                             .arg(nStep)
                             .toStdString());
            View()->zoom(nStep);
            const double fShown = ShownSharpness();
            const double fQt = Sharpness(QtDrawnText(Root()));
            ASSERT_GT(fQt, 0.3);
            EXPECT_GT(fShown, 0.75 * fQt) << fShown << " against " << fQt;
        }
    }
}

// A node texture magnified by the zoom made text stair-stepped and soft
// (about half the edge steepness at steps 65 and 80); rendered at the pixels
// the zoom gives, its edges stay nearly as steep as at the start.
TEST_F(Scaled, ZoomedInTextIsAsSharpAsAtTheStart)
{
    ASSERT_TRUE(kScaled);
    ASSERT_EQ(View()->devicePixelRatioF(), ScaleFactor());
    Type("Hamburg Wolle");
    const double fStart = ShownSharpness();
    for (const int nStep : {65, 80}) {
        SCOPED_TRACE(nStep);
        View()->zoom(nStep);
        EXPECT_GT(ShownSharpness(), 0.65 * fStart);
    }
}

// Clicks arrive in logical pixels while the frame has twice as many.
TEST_F(Scaled, AClickSelectsTheNodeUnderTheMouse)
{
    Key(Qt::Key_Insert);
    Type("Child");
    Key(Qt::Key_Escape);
    Node* pChild = Active();
    ModelOf()->SetActiveNode(Root());
    ASSERT_EQ(Active(), Root());
    QTest::mouseClick(View(), Qt::LeftButton, Qt::NoModifier, PixelOf(View(), pChild));
    EXPECT_EQ(Active(), pChild);
}

// The frame has a pixel for each of the screen's: shown unscaled, so what the
// screen shows is the frame itself.
TEST_F(Scaled, TheScreenShowsTheFrameAtItsDevicePixels)
{
    Type("Hamburg Wolle");
    Key(Qt::Key_Escape);
    QTest::qWait(400);
    const QImage frame = View()->grabFramebuffer();
    const QImage shown = OnScreen(View());
    EXPECT_EQ(shown.size(), frame.size());
    // At a fractional scale the view's edge may fall inside a screen pixel.
    const int nEdge = 2 * (frame.width() + frame.height());
    EXPECT_LE(DifferingPixels(shown, frame), nEdge);
}

} // namespace
} // namespace Quenmar::Savric::Support
