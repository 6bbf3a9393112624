/*
 * Draws connectors, whole maps and PDF pages through QTPaintDevicePainter and checks the pixels or
 * the text of the output. Most tests lay the map out, shift it into a white canvas, and let a
 * painter live in an inner block, so that painting has ended before the result is read. The model
 * holds only a pointer to its current painter, so a test that installs its own must have it
 * replaced by the recorder before the model is used or torn down again. The PDF tests rely on
 * command line tools and are skipped where these cannot be started.
 */
#include "QTDriverTestSupport.h"
#include "support/RecordingDriver.h"

#include "drivers/QTPaintDevicePainter.h"
#include "model/Connector.h"
#include "model/NodeMarks.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

constexpr int nMargin = 40;

class QTPaintDevicePainterTest : public Support::QTDriverTest {
protected:
    void TearDown() override
    {
        // The device painters of these tests live shorter than the model.
        model().SetPainterDriver(&recorder_);
        QTDriverTest::TearDown();
    }

    // Lays the map out and moves it so that it fits, with a margin, into a
    // white image of its size.
    QImage FittedCanvas()
    {
        model().UpdateLayout();
        int nX, nY, nWidth, nHeight;
        model().MapBounds(nX, nY, nWidth, nHeight);
        // Moves the top left corner of the map to the margin. With nX = -120 the shift is 40 + 120
        // = 160, and the left edge lands on 40.
        model().TranslateMap(nMargin - nX, nMargin - nY);
        // The margin counts on both sides: a map 300 wide gets a canvas 380 wide.
        QImage canvas(nWidth + 2 * nMargin, nHeight + 2 * nMargin, QImage::Format_ARGB32);
        canvas.fill(white);
        return canvas;
    }
    static void Bounds(Node* pNode, int& nX, int& nY, int& nWidth, int& nHeight)
    {
        pNode->GetBounds(nX, nY, nWidth, nHeight);
    }
    // Red stands out from the white canvas, and a pen 3 wide still covers the sampled pixel when
    // halving a coordinate rounds it.
    static void Colour(Connector* pConnector)
    {
        pConnector->Style().SetStops({0.0f}, {red});
        pConnector->Style().penWidth = 3;
    }

    // A member of the fixture, so it is still alive in TearDown, when the painters local to a test
    // body are gone.
    Support::RecordingDriver recorder_;
};

TEST_F(QTPaintDevicePainterTest, ElbowRunsFromTheFacingEdgesThroughTheMiddle)
{
    Node* pChild = AddChild(Root(), u"child");
    Colour(pChild->GetConnector());
    // The child is placed on either side of the root, because the connector has to leave from
    // whichever edge faces it.
    for (const bool bChildRight : {true, false}) {
        QImage canvas(800, 400, QImage::Format_ARGB32);
        canvas.fill(white);
        int nX1, nY1, nW1, nH1, nX2, nY2, nW2, nH2;
        Root()->SetPosition(300, 200);
        Bounds(Root(), nX1, nY1, nW1, nH1);
        // Read before the move only for the child's width, which is needed to place it on the
        // left: its right edge then lies exactly 100 from the root. The bounds are read again once
        // it has moved.
        Bounds(pChild, nX2, nY2, nW2, nH2);
        pChild->SetPosition(bChildRight ? nX1 + nW1 + 100 : nX1 - 100 - nW2, 60);
        Bounds(pChild, nX2, nY2, nW2, nH2);
        {
            QTPaintDevicePainter painter(&canvas, pRenderer_.get(), pModel_.get());
            painter.DrawElbowConnector(pChild, pChild->GetConnector());
        }
        const int nC1 = nY1 + nH1 / 2;
        const int nC2 = nY2 + nH2 / 2;
        const int nParentEdge = bChildRight ? nX1 + nW1 : nX1;
        const int nChildEdge = bChildRight ? nX2 : nX2 + nW2;
        // Half of the gap of 100. With the child on the right and the root's right edge at 400,
        // the child starts at 500 and the vertical part runs at 450. The horizontal parts are then
        // sampled at 425 and 475.
        const int nMiddle = bChildRight ? nX1 + nW1 + 50 : nX1 - 50;
        EXPECT_TRUE(IsNear(canvas, (nParentEdge + nMiddle) / 2, nC1, red)) << bChildRight;
        EXPECT_TRUE(IsNear(canvas, nMiddle, (nC1 + nC2) / 2, red)) << bChildRight;
        EXPECT_TRUE(IsNear(canvas, (nMiddle + nChildEdge) / 2, nC2, red)) << bChildRight;
        // Nothing beyond the two edges.
        const int nTowardsChild = bChildRight ? 1 : -1;
        // Five pixels past the edge is clear of the pen's width. No node frames are drawn here, so
        // the canvas must still be white there.
        EXPECT_TRUE(IsNear(canvas, nParentEdge - nTowardsChild * 5, nC1, white)) << bChildRight;
        EXPECT_TRUE(IsNear(canvas, nChildEdge + nTowardsChild * 5, nC2, white)) << bChildRight;
    }
}

TEST_F(QTPaintDevicePainterTest, CurveBendsTowardsTheChild)
{
    // Several children spread above and below the root, so both directions of the curve occur. The
    // two counters at the end make sure that neither case was missed.
    for (const char16_t* pszText : {u"one", u"two", u"three"})
        Colour(AddChild(Root(), pszText)->GetConnector());
    QImage canvas = FittedCanvas();
    {
        QTPaintDevicePainter painter(&canvas, pRenderer_.get(), pModel_.get());
        for (Node* pChild : Root()->Children())
            painter.DrawCurveConnector(pChild, pChild->GetConnector());
    }
    int nDownward = 0;
    int nUpward = 0;
    for (Node* pChild : Root()->Children()) {
        Connector* pConnector = pChild->GetConnector();
        int nX, nY, nWidth, nHeight;
        pConnector->GetBounds(nX, nY, nWidth, nHeight);
        const QPointF s(pConnector->StartX(), pConnector->StartY());
        const QPointF e(pConnector->EndX(), pConnector->EndY());
        const bool bDown = s.y() < e.y();
        (bDown ? nDownward : nUpward)++;
        // Expected control points: the curve leaves the start vertically and reaches the end
        // horizontally. For a start of (100, 100), an end of (200, 200) and bounds of 100 by 100,
        // c1 is (100, 170) and c2 is (150, 200). The weights 1, 3, 3, 1 over 8 then give a half
        // way point of about (131, 176).
        const QPointF c1(s.x(), bDown ? s.y() + 0.7 * nHeight : s.y() - 0.7 * nHeight);
        const QPointF c2(e.x() - 0.5 * nWidth, e.y());
        // The point half way along a cubic curve.
        const QPointF half = (s + 3 * c1 + 3 * c2 + e) / 8;
        // The wide tolerance allows for cutting the coordinates to whole pixels, which can hit the
        // blended rim of the line.
        EXPECT_TRUE(IsNear(canvas, int(half.x()), int(half.y()), red, 40)) << half.x() << "," << half.y();
        EXPECT_TRUE(IsNear(canvas, int(s.x()), int(s.y()), red, 40));
        EXPECT_TRUE(IsNear(canvas, int(e.x()), int(e.y()), red, 40));
    }
    EXPECT_GT(nDownward, 0);
    EXPECT_GT(nUpward, 0);
}

TEST_F(QTPaintDevicePainterTest, MapPaintPlacesEachNodeAtItsPosition)
{
    Node* pChild = AddChild(Root(), u"child");
    // Pen and fill share one colour, so a sample close to a corner is blue whether it falls on the
    // border or inside it.
    for (Node* pNode : {Root(), pChild}) {
        ShapeStyle& border = pNode->Border();
        border.shape = 2;
        border.penWidth = 1;
        border.penColor = blue;
        border.fillStyle = 1;
        border.SetStops({0.0f}, {blue});
    }
    QImage canvas = FittedCanvas();
    {
        QTPaintDevicePainter painter(&canvas, pRenderer_.get(), pModel_.get());
        model().SetPainterDriver(&painter);
        model().Paint();
        // The painter ends with this block, so the model must let go of it first.
        model().SetPainterDriver(&recorder_);
    }
    for (Node* pNode : {Root(), pChild}) {
        int nX, nY, nWidth, nHeight;
        Bounds(pNode, nX, nY, nWidth, nHeight);
        EXPECT_TRUE(IsNear(canvas, nX + 2, nY + 2, blue));
        EXPECT_TRUE(IsNear(canvas, nX + nWidth - 3, nY + nHeight - 3, blue));
        // Clipped to the node's box.
        EXPECT_TRUE(IsNear(canvas, nX - 2, nY + 1, white))
            << QString::fromStdU16String(Text(pNode)).toStdString() << " " << std::hex << canvas.pixel(nX - 2, nY + 1);
    }
    // Printing leaves no node image with the renderer.
    EXPECT_EQ(nullptr, pRenderer_->NodePixmap());
}

// A page or band showing part of a large map visits the nodes on it, not
// the whole map.
TEST_F(QTPaintDevicePainterTest, PageDrawsOnlyTheBranchesOnIt)
{
    // Notes each glyph it is asked about before the real painter decides, so a glyph that is
    // refused is listed as well.
    struct CountingPainter : QTPaintDevicePainter {
        using QTPaintDevicePainter::QTPaintDevicePainter;
        bool BeginGlyph(Glyph* pGlyph) override
        {
            vAsked.push_back(pGlyph);
            return QTPaintDevicePainter::BeginGlyph(pGlyph);
        }
        std::vector<const Glyph*> vAsked;
    };
    Node* pBranch = AddChild(Root(), u"branch");
    for (int i = 0; i < 40; ++i)
        AddChild(pBranch, u"leaf");
    QImage canvas = FittedCanvas();
    int nX, nY, nWidth, nHeight;
    Bounds(Root(), nX, nY, nWidth, nHeight);
    // A page of the root alone; the branch begins a gap to its right.
    QImage page(nWidth, nHeight, QImage::Format_ARGB32);
    page.fill(white);
    {
        CountingPainter painter(&page, pRenderer_.get(), pModel_.get());
        // Shifts the map so that the root's top left corner falls on the page's origin: a root at
        // (40, 500) is drawn at (0, 0).
        painter.SetTransform(QTransform::fromTranslate(-nX, -nY), white);
        model().SetPainterDriver(&painter);
        model().Paint();
        model().SetPainterDriver(&recorder_);
        // The branch may not even be asked about. Being refused would still put it in the list,
        // and so would any of its 40 leaves.
        EXPECT_EQ(painter.vAsked, (std::vector<const Glyph*>{Root()}));
    }
}

TEST_F(QTPaintDevicePainterTest, PdfHoldsTheTextsOnAPageOfTheGivenSize)
{
    // QProcess::execute gives a negative result when the program cannot be started or crashes. Any
    // ordinary exit code means it is there.
    if (QProcess::execute(QStringLiteral("pdftotext"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdftotext is not installed";
    AddChild(Root(), u"Ideas");
    AddChild(Root(), u"Tasks");
    // Nothing is painted on this canvas. It only moves the map into place and supplies the page
    // size.
    QImage canvas = FittedCanvas();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString qstrPdf = folder.filePath(QStringLiteral("map.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(qstrPdf);
        printer.setResolution(96);
        // One point of paper for each unit of the map. At 96 dots per inch a width of 400 points
        // is about 533 device dots, so the painter cannot take dots for map units if the texts are
        // to fit the page.
        printer.setPageSize(QPageSize(QSizeF(canvas.width(), canvas.height()), QPageSize::Point));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Declared after the printer and so destroyed before it. Both are gone at the end of the
        // block, before another program opens the file.
        QTPaintDevicePainter painter(&printer, pRenderer_.get(), pModel_.get());
        model().SetPainterDriver(&painter);
        model().Paint();
        model().SetPainterDriver(&recorder_);
    }
    ASSERT_TRUE(QFile::exists(qstrPdf));

    QProcess text;
    // The dash makes pdftotext write to standard output instead of a file.
    text.start(QStringLiteral("pdftotext"), {qstrPdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    const QString qstrText = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* pszText : {"Root Node", "Ideas", "Tasks"})
        EXPECT_TRUE(qstrText.contains(QLatin1String(pszText))) << pszText << " in " << qstrText.toStdString();

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {qstrPdf});
    ASSERT_TRUE(info.waitForFinished());
    const QString qstrInfo = QString::fromUtf8(info.readAllStandardOutput());
    // The tool pads its columns with a varying number of spaces, hence the pattern. A canvas of
    // 400 by 300 must be reported as 400 x 300 pts.
    const QRegularExpression pageSize(
        QStringLiteral("Page size:\\s+%1 x %2 pts").arg(canvas.width()).arg(canvas.height()));
    EXPECT_TRUE(qstrInfo.contains(pageSize)) << qstrInfo.toStdString();
    EXPECT_TRUE(qstrInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << qstrInfo.toStdString();
}

// A node's web or file link is a link on the PDF page; links of other
// schemes and to nodes of the map are not.
TEST_F(QTPaintDevicePainterTest, PdfLinksLeadWhereTheNodesLinksLead)
{
    if (QProcess::execute(QStringLiteral("pdfinfo"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "pdfinfo is not installed";
    AddChild(Root(), u"Web")->SetMarks(NodeMarks{u"https://example.org/page?a=1", {u"star"}});
    // A plain path without a scheme, which has to come out as a file URL.
    AddChild(Root(), u"File")->SetMarks(NodeMarks{u"/tmp/notes.txt", {}});
    AddChild(Root(), u"Script")->SetMarks(NodeMarks{u"javascript:alert(1)", {}});
    AddChild(Root(), u"Node")->SetMarks(NodeMarks{u"#ID_1", {}});
    QImage canvas = FittedCanvas();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString qstrPdf = folder.filePath(QStringLiteral("map.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(qstrPdf);
        printer.setResolution(96);
        printer.setPageSize(QPageSize(QSizeF(canvas.width(), canvas.height()), QPageSize::Point));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QTPaintDevicePainter painter(&printer, pRenderer_.get(), pModel_.get());
        model().SetPainterDriver(&painter);
        model().Paint();
        model().SetPainterDriver(&recorder_);
    }
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-url"), qstrPdf});
    ASSERT_TRUE(info.waitForFinished());
    const QString qstrUrls = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(qstrUrls.contains(QLatin1String("https://example.org/page?a=1"))) << qstrUrls.toStdString();
    EXPECT_TRUE(qstrUrls.contains(QLatin1String("file:///tmp/notes.txt"))) << qstrUrls.toStdString();
    EXPECT_FALSE(qstrUrls.contains(QLatin1String("javascript"))) << qstrUrls.toStdString();
    // The count also catches a link made for the node reference, which none of the checks above
    // looks for.
    EXPECT_EQ(qstrUrls.count(QLatin1String("\n")), 3) << qstrUrls.toStdString(); // a heading and two links
}

TEST_F(QTPaintDevicePainterTest, DeviceThatCannotBeOpenedDrawsNothing)
{
    // A null image has no pixels, so a QPainter cannot begin on it.
    QImage nothing;
    QTPaintDevicePainter painter(&nothing, pRenderer_.get(), pModel_.get());
    // Stays installed until the test body ends. TearDown puts the recorder in its place before the
    // base class takes the model down.
    model().SetPainterDriver(&painter);
    model().Paint();
    EXPECT_TRUE(nothing.isNull());
}

} // namespace
