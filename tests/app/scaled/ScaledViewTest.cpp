// The map view on a display scaled by two (QT_SCALE_FACTOR=2, as on a HiDPI
// screen): node text stays sharp when zoomed in, and the view's own
// coordinates still find the node under the mouse.
#include "app/window/WindowTestSupport.h"
#include "model/GlyphContent.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <vector>

namespace Quenmar::Savric::Support {
namespace {

// Before the application object exists: this test program runs scaled.
const bool kScaled = qputenv("QT_SCALE_FACTOR", "2");

// How crisp the edges in the image are, as a share of full contrast; it does
// not depend on how large the text is drawn.
double Sharpness(const QImage& image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    std::vector<int> steps;
    for (int y = 0; y + 1 < gray.height(); ++y) {
        const uchar* pRow = gray.constScanLine(y);
        const uchar* pNext = gray.constScanLine(y + 1);
        for (int x = 0; x + 1 < gray.width(); ++x) {
            steps.push_back(std::abs(pRow[x] - pRow[x + 1]));
            steps.push_back(std::abs(pRow[x] - pNext[x]));
        }
    }
    // Of the steps across edges, the steeper half: a sharp edge is one steep
    // step, a soft one several gentle ones.
    std::sort(steps.begin(), steps.end(), std::greater<int>());
    const auto nEdges = std::size_t(std::count_if(steps.begin(), steps.end(), [](int n) { return n > 24; }));
    if (nEdges < 2)
        return 0.0;
    return std::accumulate(steps.begin(), steps.begin() + nEdges / 2, 0.0) / (nEdges / 2) / 255.0;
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
    // Sharpness of the root node as shown, once the zoom rests.
    double ShownSharpness()
    {
        Key(Qt::Key_Escape);
        ModelOf()->SetActiveNode(nullptr);
        QTest::qWait(400);
        const QImage frame = View()->grabFramebuffer();
        const QRect box = DeviceBox(Root()).intersected(frame.rect());
        EXPECT_GT(box.width(), 20);
        return Sharpness(frame.copy(box));
    }
};

// A node texture magnified by the zoom made text stair-stepped and soft
// (about half the edge steepness at steps 65 and 80); rendered at the pixels
// the zoom gives, its edges stay nearly as steep as at the start.
TEST_F(Scaled, ZoomedInTextIsAsSharpAsAtTheStart)
{
    ASSERT_TRUE(kScaled);
    ASSERT_EQ(View()->devicePixelRatioF(), 2.0);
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

} // namespace
} // namespace Quenmar::Savric::Support
