// A printed page shows the map as the PDF export does: the same texts at the
// same size, at any printer resolution, read back with pdftotext.
#include "WindowTestSupport.h"

#include "window/MapPrinter.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <map>

namespace Quenmar::Savric::Support {
namespace {

// Each word's height in points, as pdftotext places it on the first page.
std::map<QString, double> WordHeights(const QString& strPdf)
{
    // If pdftotext can't be started, the output is empty and so is the returned map. Callers
    // therefore check the number of words before they compare heights.
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-l"), QStringLiteral("1"), strPdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    const QString strBoxes = QString::fromUtf8(process.readAllStandardOutput());
    // Groups 1 to 4 are the box's edges and group 5 is the word, so the height is group 4 minus
    // group 2.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    std::map<QString, double> heights;
    // A word found twice keeps only its last height, so the map's size counts distinct words.
    for (const QRegularExpressionMatch& match : word.globalMatch(strBoxes))
        heights[match.captured(5)] = match.captured(4).toDouble() - match.captured(2).toDouble();
    return heights;
}

class PrintMatchesPdf : public WindowTest {
protected:
    void SetUp() override
    {
        // Three different single words, so each text gives one entry in WordHeights and the tests
        // can expect exactly 3.
        WindowTest::SetUp();
        Type(QStringLiteral("Quarterly"));
        Key(Qt::Key_Insert);
        Type(QStringLiteral("Budget"));
        Key(Qt::Key_Insert);
        Type(QStringLiteral("Taxes"));
        Key(Qt::Key_Escape);
    }

    QString PrintToPdf(int nResolution, double rScale)
    {
        // The resolution is part of the name, so prints at 300 and 1200 don't overwrite each
        // other. A second print at the same resolution does replace the first.
        const QString strFile = Path(QStringLiteral("print-%1.pdf").arg(nResolution));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(strFile);
        printer.setResolution(nResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        PrintMap(*Window()->view(), printer, rScale);
        return strFile;
    }

    QString ExportPdf()
    {
        // The answer has to be ready before the menu item is triggered, because the file dialog is
        // modal.
        ModalAnswers answers;
        answers.File(Path(QStringLiteral("export.pdf")));
        Trigger({"&File", "&Export PDF..."});
        EXPECT_TRUE(answers.Done());
        return Path(QStringLiteral("export.pdf"));
    }
};

TEST_F(PrintMatchesPdf, TextsHaveThePdfsSizeAtEveryResolution)
{
    const std::map<QString, double> exported = WordHeights(ExportPdf());
    // Without this check an empty export would pass, as the loop over its words would compare
    // nothing.
    ASSERT_EQ(exported.size(), 3u);
    // The two resolutions differ by a factor of four, so a text sized in printer dots instead of
    // points would miss the 3 percent tolerance by far.
    for (const int nResolution : {300, 1200}) {
        SCOPED_TRACE(nResolution);
        const std::map<QString, double> printed = WordHeights(PrintToPdf(nResolution, 1.0));
        ASSERT_EQ(printed.size(), exported.size());
        for (const auto& [strWord, rHeight] : exported) {
            // at() throws for a missing word, so its presence is asserted first.
            ASSERT_TRUE(printed.count(strWord)) << strWord.toStdString();
            EXPECT_NEAR(printed.at(strWord) / rHeight, 1.0, 0.03) << strWord.toStdString();
        }
    }
}

TEST_F(PrintMatchesPdf, ALargeScaleSpreadsTheMapOverPages)
{
    const QString strFile = PrintToPdf(300, 8.0);
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {strFile});
    process.waitForFinished(30000);
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                                              .match(QString::fromUtf8(process.readAllStandardOutput()));
    ASSERT_TRUE(pages.hasMatch());
    EXPECT_GT(pages.captured(1).toInt(), 1);
    // This overwrites print-300.pdf, which pdfinfo has already read. WordHeights sees only the
    // first page, so scale 0 has to bring all three words onto it.
    EXPECT_EQ(WordHeights(PrintToPdf(300, 0)).size(), 3u);
}

} // namespace
} // namespace Quenmar::Savric::Support
