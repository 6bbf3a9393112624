// A text's background colour and the note mark look the same wherever the map
// is drawn: in the view, in PNG and SVG pictures and on a PDF page. The
// pictures are read back by independent readers (rsvg-convert, pdftoppm).
#include "GLWidgetTestSupport.h"

#include "drivers/MapImage.h"
#include "drivers/MapPicture.h"
#include "drivers/QTPainter.h"
#include "model/GlyphContent.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

constexpr Color kHighlight = 0xFF2AA198;

class NodeLookTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ASSERT_TRUE(dir_.isValid());
        pMarked_ = AddChild(Root(), "Highlighted words");
        AddChild(Root(), "Plain");
        pNoted_ = AddChild(Root(), "With a note");
        // The active mark covers the root only, not what is looked at.
        Map().SetActiveNode(Root());
    }

    void SetBackground(Node* pNode, Color backColor)
    {
        const Character* pChar = pNode->FirstCharacter();
        ASSERT_NE(pChar, nullptr);
        WString strFamily;
        Map().GetFontFamily(pChar->FontFamily(), strFamily);
        ASSERT_TRUE(Map().GetDocument()->ApplyFont(pNode, strFamily, pChar->FontHeight(), pChar->Style(),
                                                   pChar->GetColor(), backColor));
        pNode->SetDirty(true);
        Map().UpdateLayout();
    }

    QString Run(const QString& strProgram, const QStringList& arguments)
    {
        QProcess process;
        process.start(strProgram, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << strProgram.toStdString() << ": " << process.readAllStandardError().data();
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QImage Png()
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QString strReason;
        EXPECT_TRUE(WriteMapPng(Map(), {1.0, false}, buffer, strReason)) << strReason.toStdString();
        return QImage::fromData(buffer.data(), "PNG");
    }

    QImage SvgRendered()
    {
        const QString strSvg = dir_.filePath("map.svg");
        QFile file(strSvg);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(WriteMapSvg(Map(), false, file));
        file.close();
        const QString strPng = dir_.filePath("svg.png");
        Run("rsvg-convert", {"-o", strPng, strSvg});
        return QImage(strPng).convertToFormat(QImage::Format_RGB32);
    }

    // The map on a page of its own, as the PDF export prints it, rendered by
    // poppler at a pixel per map unit.
    QImage PdfRendered()
    {
        const QString strPdf = dir_.filePath("map.pdf");
        PrintPdf(strPdf);
        const QString strPrefix = dir_.filePath("pdf");
        Run("pdftoppm", {"-png", "-r", "96", "-singlefile", strPdf, strPrefix});
        return QImage(strPrefix + ".png").convertToFormat(QImage::Format_RGB32);
    }

    struct Output {
        const char* pszName;
        std::function<QImage(NodeLookTest&)> draw;
    };
    static std::vector<Output> Outputs()
    {
        return {{"view", [](NodeLookTest& t) { return t.Frame().convertToFormat(QImage::Format_RGB32); }},
                {"png", [](NodeLookTest& t) { return t.Png().convertToFormat(QImage::Format_RGB32); }},
                {"svg", [](NodeLookTest& t) { return t.SvgRendered(); }},
                {"pdf", [](NodeLookTest& t) { return t.PdfRendered(); }}};
    }

    // Pixels within a few steps of the colour.
    static int Pixels(const QImage& image, Color color)
    {
        int nCount = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                nCount += std::abs(qRed(p) - qRed(color)) <= 6 && std::abs(qGreen(p) - qGreen(color)) <= 6 &&
                          std::abs(qBlue(p) - qBlue(color)) <= 6;
            }
        return nCount;
    }

    // The map units the text of the node covers, as measured.
    static int TextArea(Node* pNode)
    {
        int nArea = 0;
        for (GlyphContent* pContent : pNode->Contents())
            if (pContent->IsText() && pContent->IsVisible())
                nArea += pContent->Width() * pContent->Height();
        return nArea;
    }

    QTemporaryDir dir_;
    Node* pMarked_ = nullptr;
    Node* pNoted_ = nullptr;
};

// Every output fills the text's box with its background, under the letters:
// most of the box shows the colour, and nothing beyond it.
TEST_F(NodeLookTest, ATextBackgroundIsDrawnBehindTheTextEverywhere)
{
    SetBackground(pMarked_, kHighlight);
    const int nArea = TextArea(pMarked_);
    ASSERT_GT(nArea, 100);
    for (const Output& output : Outputs()) {
        SCOPED_TRACE(output.pszName);
        const int nPixels = Pixels(output.draw(*this), kHighlight);
        if (std::string(output.pszName) == "view") {
            // The view's zoom scales the box; it is there and not the whole view.
            EXPECT_GT(nPixels, 50);
            EXPECT_LT(nPixels, kWidth * kHeight / 4);
        } else {
            EXPECT_GT(nPixels, nArea / 2);
            EXPECT_LE(nPixels, nArea + nArea / 10);
        }
    }
}

// White is what a text without a background stores; a transparent one or
// one of the text's own colour (which would hide the text) is none either.
TEST_F(NodeLookTest, WhiteTransparentAndTextColouredBackgroundsAreNotDrawn)
{
    std::vector<QImage> plain;
    for (const Output& output : Outputs())
        plain.push_back(output.draw(*this));
    const Color textColor = pMarked_->FirstCharacter()->GetColor();
    for (const Color backColor : {Color(0xFFFFFFFF), Color(0x00FF0000), textColor}) {
        SCOPED_TRACE(backColor);
        SetBackground(pMarked_, backColor);
        for (std::size_t i = 0; i < Outputs().size(); ++i) {
            SCOPED_TRACE(Outputs()[i].pszName);
            EXPECT_EQ(Outputs()[i].draw(*this), plain[i]);
        }
    }
}

// A node with a note shows the yellow sheet in its top-right corner wherever
// the map is drawn; it goes with the note.
TEST_F(NodeLookTest, TheNoteMarkShowsInEveryOutput)
{
    constexpr Color kFill = QTPainter::kNoteMarkFill;
    for (const Output& output : Outputs()) {
        SCOPED_TRACE(output.pszName);
        EXPECT_EQ(Pixels(output.draw(*this), kFill), 0);
    }
    ASSERT_TRUE(Map().ChangeNote(pNoted_, u"<p>Remember</p>"));
    for (const Output& output : Outputs()) {
        SCOPED_TRACE(output.pszName);
        // The view's zoom makes the mark smaller.
        EXPECT_GE(Pixels(output.draw(*this), kFill), std::string(output.pszName) == "view" ? 4 : 16);
    }

    // On paper the mark lies in the node's top-right corner.
    QRect node;
    {
        MapPicture picture(Map());
        int x = 0, y = 0, w = 0, h = 0;
        pNoted_->GetBounds(x, y, w, h);
        node = QRect(x, y, w, h).translated(-picture.Bounds().topLeft() + QPoint(kImageMargin, kImageMargin));
    }
    const QImage png = Png().convertToFormat(QImage::Format_RGB32);
    const QRect corner(node.right() - node.width() / 3, node.top(), node.width() / 3, node.height() / 2);
    EXPECT_GE(Pixels(png.copy(corner), kFill), 16);
    EXPECT_EQ(Pixels(png.copy(node), kFill), Pixels(png, kFill));
}

} // namespace
