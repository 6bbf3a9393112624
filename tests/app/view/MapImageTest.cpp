// PNG and SVG pictures of the map: drawn as printed, cropped to the map with a
// margin, read back with xmllint and rsvg-convert.
#include "GLWidgetTestSupport.h"

#include "drivers/MapImage.h"
#include "drivers/MapPicture.h"
#include "drivers/QTPainter.h"
#include "drivers/SvgPainter.h"
#include "io/IProgress.h"
#include "model/NodeMarks.h"
#include "support/WriteRecorder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

class MapImageTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        Node* pWork = AddChild(Root(), "Work & <more>");
        AddChild(pWork, "Mail");
        AddChild(Root(), "Home");
    }
    QString Write(const QString& strName, const QByteArray& bytes)
    {
        const QString strFile = dir_.filePath(strName);
        QFile file(strFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return strFile;
    }
    static QString Run(const QString& strProgram, const QStringList& arguments, int* pExitCode = nullptr)
    {
        QProcess process;
        process.start(strProgram, arguments);
        process.waitForFinished(60000);
        if (pExitCode)
            *pExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
    }
    // The PNG file written for the map, decoded by Qt's own PNG reader.
    QImage Png(const MapImageOptions& options)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString strReason;
        EXPECT_TRUE(WriteMapPng(Map(), options, buffer, strReason)) << strReason.toStdString();
        return QImage::fromData(buffer.data(), "PNG");
    }
    QByteArray Svg(bool bTransparent = false)
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(WriteMapSvg(Map(), bTransparent, buffer));
        return buffer.data();
    }
    QRect PaperBounds()
    {
        MapPicture picture(Map());
        return picture.Bounds();
    }

    QTemporaryDir dir_;
};

// Mean grey of each 8 by 8 block, on white.
std::vector<int> Blocks(const QImage& source)
{
    QImage image(source.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, source);
    std::vector<int> blocks;
    for (int y = 0; y + 8 <= image.height(); y += 8)
        for (int x = 0; x + 8 <= image.width(); x += 8) {
            int nSum = 0;
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    nSum += qGray(image.pixel(x + i, y + j));
            blocks.push_back(nSum / 64);
        }
    return blocks;
}

TEST_F(MapImageTest, PngIsTheMapCroppedWithAMarginAtTheChosenScale)
{
    const QRect bounds = PaperBounds();
    for (const double rScale : {1.0, 2.0}) {
        const QImage opaque = Png({rScale, false});
        ASSERT_FALSE(opaque.isNull());

        EXPECT_EQ(opaque.width(), qRound((bounds.width() + 2 * kImageMargin) * rScale));
        EXPECT_EQ(opaque.height(), qRound((bounds.height() + 2 * kImageMargin) * rScale));
        EXPECT_EQ(qAlpha(opaque.pixel(0, 0)), 255);
        const QImage transparent = Png({rScale, true});
        EXPECT_EQ(qAlpha(transparent.pixel(0, 0)), 0);
        // Something is drawn, and the file says how large it prints.
        QImage empty(transparent.size(), QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        EXPECT_NE(Blocks(transparent), Blocks(empty));
        EXPECT_NEAR(opaque.dotsPerMeterX() * 0.0254, 96 * rScale, 1.0);
    }
    EXPECT_EQ(PaperBounds(), bounds);
}

// A picture of several bands (8 megapixels each) is the same as the map drawn
// onto one image at once: no row lost, doubled or shifted at a band's edge,
// no node or connector left out because it lies in another band, and no
// band showing what was drawn into its buffer before.
TEST_F(MapImageTest, PngWrittenInBandsIsTheWholeMap)
{
    for (int i = 0; i < 160; ++i)
        AddChild(Root()->Children()[i % 2], QStringLiteral("Node number %1").arg(i));
    Map().GetDocument()->SetBackgroundColor(0xFFFFF0C0);
    Map().UpdateLayout();
    constexpr double rScale = 5.0;
    // Qt's reader refuses images over 128 MiB unless told otherwise.
    QImageReader::setAllocationLimit(0);
    for (const bool bTransparent : {true, false}) {
        SCOPED_TRACE(bTransparent ? "transparent" : "opaque");
        const QImage banded = Png({rScale, bTransparent});
        ASSERT_GT(qint64(banded.width()) * banded.height(), qint64(2) << 24);

        MapPicture picture(Map());
        const QRect area = picture.Bounds().adjusted(-kImageMargin, -kImageMargin, kImageMargin, kImageMargin);
        QImage whole(banded.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(bTransparent ? QColor(Qt::transparent) : QColor(0xFF, 0xF0, 0xC0));
        whole.setDotsPerMeterX(banded.dotsPerMeterX());
        whole.setDotsPerMeterY(banded.dotsPerMeterY());
        QTransform transform;
        transform.scale(rScale, rScale);
        transform.translate(-area.x(), -area.y());
        QTPainter nodePainter(&Map(), &whole);
        picture.Draw(whole, {transform}, nodePainter);
        // The file holds colours without premultiplied alpha: faint edge pixels
        // come back within a step or two.
        ASSERT_EQ(banded.size(), whole.size());
        int nDiffering = 0;
        for (int y = 0; y < banded.height(); ++y)
            for (int x = 0; x < banded.width(); ++x) {
                const QRgb p = qPremultiply(banded.pixel(x, y)), q = whole.pixel(x, y);
                nDiffering += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))}) > 2;
            }
        EXPECT_EQ(nDiffering, 0);
    }
}

TEST_F(MapImageTest, PngThatCannotBeWrittenSaysWhy)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString strReason;
    EXPECT_FALSE(WriteMapPng(Map(), {1e6, false}, buffer, strReason));
    EXPECT_TRUE(strReason.contains(QStringLiteral("too large"))) << strReason.toStdString();
    // The reason names the largest scale that fits: a hundredth more is too
    // large, and at that scale the image is begun (onto a full disk here,
    // since it would be huge).
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("fits is ([0-9.]+)$")).match(strReason);
    ASSERT_TRUE(match.hasMatch()) << strReason.toStdString();
    const double rLargest = match.captured(1).toDouble();
    EXPECT_GT(rLargest, 1.0);
    EXPECT_FALSE(WriteMapPng(Map(), {rLargest + 0.01, false}, buffer, strReason));
    EXPECT_TRUE(strReason.contains(QStringLiteral("too large"))) << strReason.toStdString();

    QFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    for (const double rScale : {1.0, rLargest}) {
        strReason.clear();
        EXPECT_FALSE(WriteMapPng(Map(), {rScale, false}, full, strReason));
        EXPECT_FALSE(strReason.isEmpty());
        EXPECT_FALSE(strReason.contains(QStringLiteral("too large"))) << rScale << ": " << strReason.toStdString();
    }
}

// Coordinates and sizes in the SVG read back as the values drawn, to eight
// significant digits, whether written the quick way or the general one.
TEST(SvgNumberTest, NumbersReadBackAsTheValuesDrawn)
{
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "0"},
        {-0.0, "0"},
        {7, "7"},
        {-42, "-42"},
        {12.5, "12.5"},
        {-3.05, "-3.05"},
        {-0.25, "-0.25"},
        {0.07, "0.07"},
        {999999.99, "999999.99"},
        {1e7, "10000000"},
        {1.0 / 3, "0.33333333"},
        {123456.789, "123456.79"},
        {-2.5e-5, "-2.5e-05"},
        {3e9, "3e+09"},
    };
    for (const auto& [rValue, pszText] : cases) {
        EXPECT_EQ(SvgPainter::Number(rValue), QString::fromLatin1(pszText)) << rValue;
        EXPECT_NEAR(SvgPainter::Number(rValue).toDouble(), rValue, std::abs(rValue) * 1e-7);
    }
}

TEST_F(MapImageTest, SvgHoldsAGroupPerNodeWithItsTextAndPathsForConnectors)
{
    const QString strFile = Write("map.svg", Svg());
    int nExit = -1;
    EXPECT_EQ(Run("xmllint", {"--noout", strFile}, &nExit), QString());
    EXPECT_EQ(nExit, 0);
    EXPECT_EQ(Run("xmllint", {"--xpath", "count(//*[local-name()='g' and @class='node'])", strFile}), "4\n");
    EXPECT_EQ(Run("xmllint", {"--xpath", "count(//*[local-name()='path' and @class='connector'])", strFile}), "3\n");
    const QString strTexts = Run("xmllint", {"--xpath", "string(/*)", strFile});
    for (const char* pszText : {"Root", "Work & <more>", "Mail", "Home"})
        EXPECT_TRUE(strTexts.contains(QString::fromUtf8(pszText))) << pszText << " in " << strTexts.toStdString();
}

// A large map's picture is many times the map's size: it goes to the file
// in pieces as it is drawn, never whole, and a failed write is reported.
TEST_F(MapImageTest, SvgGoesToTheFileInPiecesAsItIsDrawn)
{
    for (int i = 0; i < 60; ++i) {
        Node* pBranch = AddChild(Root(), QStringLiteral("Branch %1 with a longer text").arg(i));
        for (int j = 0; j < 40; ++j)
            AddChild(pBranch, QStringLiteral("Leaf %1 of branch %2").arg(j).arg(i));
    }
    Map().SetActiveNode(Root());
    Map().UpdateLayout();
    WriteRecorder recorder;
    ASSERT_TRUE(WriteMapSvg(Map(), false, recorder));
    ASSERT_GT(recorder.bytes.size(), 1 << 20);
    ASSERT_GT(recorder.vWrites.size(), 2u);
    EXPECT_LT(*std::max_element(recorder.vWrites.begin(), recorder.vWrites.end()), recorder.bytes.size() / 2);
    const QString strFile = Write("pieces.svg", recorder.bytes);
    int nExit = -1;
    EXPECT_EQ(Run("xmllint", {"--noout", strFile}, &nExit), QString());
    EXPECT_EQ(nExit, 0);
    EXPECT_EQ(Run("xmllint", {"--xpath", "count(//*[local-name()='g' and @class='node'])", strFile}), "2464\n");

    WriteRecorder full(1);
    EXPECT_FALSE(WriteMapSvg(Map(), false, full));
    EXPECT_EQ(full.bytes.size(), recorder.vWrites.front());
}

// Handles the window's events at every step, as the window's progress bar
// does while a picture is drawn.
class EventsProgress : public IProgress {
public:
    explicit EventsProgress(QWidget& view) : view_(view) {}
    void Start() override {}
    void Advance(qint64, qint64) override
    {
        // The window around the view repaints (a bar shown, a dialog's shade).
        view_.window()->update();
        QCoreApplication::processEvents();
        ++nAdvances;
    }
    void Finish() override {}
    int nAdvances = 0;

private:
    QWidget& view_;
};

// While the map is laid out and painted for paper, a repaint of the view
// shows its last frame: painting the map there would draw into the picture
// (every node again, and the progress within the progress), and crashed
// when it painted the view inside its own paint.
TEST_F(MapImageTest, TheViewRepaintedWhileAPictureIsDrawnDrawsNothingIntoIt)
{
    for (int i = 0; i < 300; ++i)
        AddChild(Root(), QStringLiteral("Node %1").arg(i));
    Map().SetActiveNode(Root());
    // In a window, as the editor has it.
    QWidget window;
    window.resize(View().size());
    View().setParent(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage before = Frame();
    // A repaint asked for just before (an edit, a dialog shown over the view).
    View().update();
    EventsProgress progress(View());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteMapSvg(Map(), false, buffer, &progress));
    EXPECT_GE(progress.nAdvances, 4);
    EXPECT_EQ(buffer.data().count("<g class=\"node\""), 304);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    QString strReason;
    View().update();
    ASSERT_TRUE(WriteMapPng(Map(), {1.0, false}, png, strReason, &progress)) << strReason.toStdString();
    EXPECT_EQ(Frame(), before);
    View().setParent(nullptr);
}

// Web and file links cover their node as SVG links; other schemes and links
// to nodes of the map are none. Icons are drawn in the node.
TEST_F(MapImageTest, SvgLinksLeadWhereTheNodesLinksLead)
{
    const std::vector<Node*>& children = Root()->Children();
    children.at(0)->SetMarks(NodeMarks{u"https://example.org/?a=1&b=\"2\"", {u"star"}});
    children.at(1)->SetMarks(NodeMarks{u"javascript:alert(1)", {}});
    children.at(0)->Children().at(0)->SetMarks(NodeMarks{u"#ID_1", {u"idea"}});
    const QString strFile = Write("map.svg", Svg());
    int nExit = -1;
    EXPECT_EQ(Run("xmllint", {"--noout", strFile}, &nExit), QString());
    EXPECT_EQ(Run("xmllint", {"--xpath", "count(//*[local-name()='a'])", strFile}), "1\n");
    EXPECT_EQ(Run("xmllint", {"--xpath", "string(//*[local-name()='a']/@href)", strFile}),
              "https://example.org/?a=1&b=%222%22\n");
    // The link lies over its node's content, last in the node's group.
    EXPECT_EQ(Run("xmllint",
                  {"--xpath", "count(//*[local-name()='g' and @class='node']/*[last()][local-name()='a'])", strFile}),
              "1\n");
    const QString strPng = dir_.filePath("map.png");
    Run("rsvg-convert", {"-o", strPng, strFile}, &nExit);
    EXPECT_EQ(nExit, 0);
}

// rsvg-convert draws the SVG as the PNG export draws the map: the same blocks
// of ink, within a little for the two text renderers.
TEST_F(MapImageTest, SvgRendersLikeThePng)
{
    const QString strSvg = Write("map.svg", Svg());
    const QString strPng = dir_.filePath("svg.png");
    int nExit = -1;
    Run("rsvg-convert", {"-o", strPng, strSvg}, &nExit);
    ASSERT_EQ(nExit, 0);
    const QImage fromSvg(strPng);

    const QImage png = Png({1.0, false});
    ASSERT_EQ(fromSvg.size(), png.size());
    const std::vector<int> a = Blocks(fromSvg);
    const std::vector<int> b = Blocks(png);
    int nDiffering = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        nDiffering += std::abs(a[i] - b[i]) > 40 ? 1 : 0;
    EXPECT_LT(nDiffering, static_cast<int>(a.size() / 50)) << nDiffering << " of " << a.size();
}

// Pictures of a map with a folded branch have no gap where the branch
// hides its nodes: the PNG is the one of the map with a leaf there (printed
// maps show no folder buttons), and rsvg-convert draws the SVG at its size.
TEST_F(MapImageTest, FoldedBranchTakesOnlyItsOwnRoomInPictures)
{
    Node* pBranch = AddChild(Root(), "Folded");
    Map().SetActiveNode(Root());
    Map().UpdateLayout();
    const QImage leaf = Png({1.0, false});
    const QRect leafBounds = PaperBounds();

    for (int i = 0; i < 20; ++i)
        AddChild(i < 10 ? pBranch : pBranch->FirstChild(), QStringLiteral("Hidden node %1").arg(i));
    Map().SetActiveNode(pBranch);
    ASSERT_TRUE(Map().ToggleFolding());
    Map().SetActiveNode(Root());
    Map().UpdateLayout();
    ASSERT_EQ(PaperBounds(), leafBounds);
    const QImage folded = Png({1.0, false});
    ASSERT_EQ(folded.size(), leaf.size());
    int nDiffering = 0;
    for (int y = 0; y < leaf.height(); ++y)
        for (int x = 0; x < leaf.width(); ++x)
            nDiffering += leaf.pixel(x, y) != folded.pixel(x, y);
    EXPECT_EQ(nDiffering, 0);

    const QString strSvg = Write("folded.svg", Svg());
    const QString strPng = dir_.filePath("folded-svg.png");
    int nExit = -1;
    Run("rsvg-convert", {"-o", strPng, strSvg}, &nExit);
    ASSERT_EQ(nExit, 0);
    EXPECT_EQ(QImage(strPng).size(), leaf.size());
    EXPECT_FALSE(Run("xmllint", {"--xpath", "string(/*)", strSvg}).contains("Hidden node"));
}

// A node's picture travels inside the SVG and shows where the PNG shows it.
TEST_F(MapImageTest, PicturesAreEmbeddedInTheSvg)
{
    QImage red(24, 16, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    Map().SetActiveNode(Root());
    ASSERT_TRUE(Map().InsertImage(u"red.png", red.constBits(), int(red.sizeInBytes()), red.width(), red.height()));
    const QByteArray svg = Svg();
    EXPECT_TRUE(svg.contains("<image ")) << svg.toStdString();
    EXPECT_TRUE(svg.contains("href=\"data:image/png;base64,"));
    const QString strPng = dir_.filePath("picture.png");
    int nExit = -1;
    Run("rsvg-convert", {"-o", strPng, Write("picture.svg", svg)}, &nExit);
    ASSERT_EQ(nExit, 0);
    const QImage fromSvg(strPng);
    const QImage png = Png({1.0, false});
    ASSERT_EQ(fromSvg.size(), png.size());
    int nRedInSvg = 0, nRedInPng = 0;
    for (int y = 0; y < png.height(); ++y)
        for (int x = 0; x < png.width(); ++x) {
            nRedInSvg += fromSvg.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
            nRedInPng += png.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
        }
    EXPECT_EQ(nRedInPng, 24 * 16);
    EXPECT_NEAR(nRedInSvg, nRedInPng, 24 * 16 / 10);
}

// The view still shows a text changed just before the export, which the
// export's own paint would otherwise mark as drawn.
TEST_F(MapImageTest, ExportsLeaveTheViewAsItWas)
{
    Node* pNode = AddChild(Root(), "ab");
    Map().SetActiveNode(Root());
    const QImage before = Frame();
    Map().GetDocument()->ReplaceText(pNode, u"ba");
    Map().UpdateLayout();
    Png({});
    Svg(true);
    EXPECT_NE(Frame(), before);
}

} // namespace
