// Printing the map to a PDF file, checked with the poppler tools.
#include "GLWidgetTestSupport.h"

#include "drivers/MapPicture.h"

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Quenmar::Savric;
using namespace Quenmar::Savric::Support;

namespace {

// Prints a small map to a PDF in a temporary directory and checks both the file and the screen
// afterwards. PrintPdf wraps the base fixture's helper and hands back the path and the page size,
// and Run returns what pdfinfo or pdftotext writes to standard output. Both programs must be
// installed for the first test to pass.
class PrintTest : public ViewTest {
protected:
    QString PrintPdf(QSize* pPageSize)
    {
        const QString strFile = dir_.filePath("map.pdf");
        *pPageSize = ViewTest::PrintPdf(strFile);
        return strFile;
    }
    static QString Run(const QString& strProgram, const QStringList& arguments)
    {
        QProcess process;
        process.start(strProgram, arguments);
        // The wait is bounded at 30 seconds. A program that cannot start gives an empty string, so
        // the caller's text checks fail.
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QTemporaryDir dir_;
};

TEST_F(PrintTest, PdfHasThePageSizeAndTheNodeTexts)
{
    ASSERT_TRUE(dir_.isValid());
    AddChild(Root(), "Alpha");
    AddChild(AddChild(Root(), "Beta"), "Gamma");
    QSize pageSize;
    const QString strFile = PrintPdf(&pageSize);

    const QString strInfo = Run("pdfinfo", {strFile});
    // A page of 595 by 842 points must be reported as "595 x 842 pts", and \s+ takes the padding
    // after the label.
    const QString strPage = QString("Page size:\\s+%1 x %2 pts").arg(pageSize.width()).arg(pageSize.height());
    EXPECT_TRUE(strInfo.contains(QRegularExpression(strPage))) << strInfo.toStdString();
    // The line break after the 1 keeps 10 or 12 pages from matching.
    EXPECT_TRUE(strInfo.contains(QRegularExpression("Pages:\\s+1\\n"))) << strInfo.toStdString();
    const QString strText = Run("pdftotext", {strFile, "-"});
    for (const char* pszText : {"Root Node", "Alpha", "Beta", "Gamma"})
        EXPECT_TRUE(strText.contains(pszText)) << pszText << " in " << strText.toStdString();
}

TEST_F(PrintTest, ScreenShowsTextChangedJustBeforeAPrint)
{
    ASSERT_TRUE(dir_.isValid());
    Node* pNode = AddChild(Root(), "ab");
    // Otherwise the new node would be active and carry its mark in the compared pictures.
    Map().SetActiveNode(Root());
    const Box box = BoundsOf(pNode);
    const QImage before = Frame();
    // Same letters, same size: only the dirty mark tells the texture is old,
    // and the print's own paint clears it.
    Map().GetDocument()->ReplaceText(pNode, u"ba");
    Map().UpdateLayout();
    // An equal width lets one region, taken from the old box, serve both pictures.
    ASSERT_EQ(BoundsOf(pNode).w, box.w);
    QSize pageSize;
    PrintPdf(&pageSize);
    const QImage after = Frame();
    const QPoint topLeft = ToView(box.x, box.y + box.h);
    const QPoint bottomRight = ToView(box.x + box.w, box.y);
    const QRect region(topLeft, bottomRight);
    EXPECT_NE(before.copy(region), after.copy(region));
}

} // namespace
