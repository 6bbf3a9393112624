// Long reads and writes in the window: the status bar shows how far they
// have come while the window goes on repainting, and nothing the user does
// meanwhile starts other work on the map.
#include "ProgressWatch.h"
#include "WindowTestSupport.h"
#include "support/RecordingProgress.h"
#include "window/MapPrinter.h"

#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>

#include <algorithm>

namespace Quenmar::Savric::Support {
namespace {

// Drawing this many nodes as a picture takes well over the moment after
// which the bar shows.
constexpr int kBigPictureNodes = 100000;

class Progress : public WindowTest {
protected:
    QProgressBar* Bar() { return Window()->statusBar()->findChild<QProgressBar*>(); }

    static void ExpectPaintedAdvancing(const ProgressWatch& watch)
    {
        EXPECT_GT(watch.nLooksWithBar, 0);
        ASSERT_GE(watch.paintedValues.size(), 2u);
        EXPECT_TRUE(std::is_sorted(watch.paintedValues.begin(), watch.paintedValues.end()));
        EXPECT_LT(watch.paintedValues.front(), watch.paintedValues.back());
    }
};

// The user enlarges the window and drops another map onto the view while a
// big one opens: the view repaints at its new size, the drop is refused with
// a word (a read is on the stack), and the big map opens whole.
TEST_F(Progress, OpeningABigMapShowsItsProgressWhileTheWindowRepaints)
{
    const QString strBig = Path(QStringLiteral("big.vrb"));
    ASSERT_TRUE(WriteBigMap(strBig, kSlowReadNodes));
    const QString strOther = Path(QStringLiteral("other.vrb"));
    ASSERT_TRUE(WriteBigMap(strOther, 100));

    ProgressWatch watch;
    int nFrames = 0;
    bool bNamed = false;
    bool bRefused = false;
    watch.onBar = [&](Vorbel& window) {
        QObject::connect(window.view(), &GLWidget::frameShown, &watch, [&nFrames] { ++nFrames; });
        window.resize(window.size() + QSize(40, 30));
        emit window.view()->mapFileDropped(strOther);
    };
    watch.whileBar = [&](Vorbel& window) {
        const QString strMessage = window.statusBar()->currentMessage();
        bNamed = bNamed || strMessage == QStringLiteral("Opening big.vrb...");
        bRefused = bRefused || strMessage.startsWith(QStringLiteral("Wait until the map"));
    };
    ModalAnswers answers;
    answers.File(strBig);
    Trigger({"&File", "&Open..."});
    EXPECT_TRUE(answers.Done());

    ExpectPaintedAdvancing(watch);
    EXPECT_GT(nFrames, 0);
    QApplication::processEvents();
    EXPECT_EQ(Window()->currentFileName(), strBig);
    EXPECT_EQ(Text(Root()), QStringLiteral("Big map"));
    EXPECT_EQ(Root()->Children().size(), 100u);
    EXPECT_TRUE(bNamed);
    EXPECT_TRUE(bRefused);
    EXPECT_FALSE(Window()->statusBar()->currentMessage().startsWith(QStringLiteral("Opening")));
    ASSERT_NE(Bar(), nullptr);
    EXPECT_FALSE(Bar()->isVisible());
}

// A big map dropped onto the view opens as File ▸ Open opens it, with its progress.
TEST_F(Progress, ABigMapDroppedOntoTheViewShowsItsProgress)
{
    const QString strBig = Path(QStringLiteral("big.vrb"));
    ASSERT_TRUE(WriteBigMap(strBig, kSlowReadNodes));
    ProgressWatch watch;
    emit View()->mapFileDropped(strBig);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Window()->currentFileName() == strBig; }, 120000));
    ExpectPaintedAdvancing(watch);
    EXPECT_EQ(Root()->Children().size(), 100u);
}

// A picture lays the map out for paper while it is drawn: a resize meanwhile
// (which paints the view even with its updates off) must not paint the map
// through the picture's driver, which would draw it into the picture twice.
TEST_F(Progress, APictureOfABigMapShowsItsProgressAndIsDrawnOnce)
{
    const QString strBig = Path(QStringLiteral("big.vrb"));
    ASSERT_TRUE(WriteBigMap(strBig, kBigPictureNodes));
    ASSERT_TRUE(Window()->load(strBig));

    ProgressWatch watch;
    bool bViewFrozen = false;
    watch.onBar = [&](Vorbel& window) {
        bViewFrozen = !window.view()->updatesEnabled();
        window.resize(window.size() + QSize(40, 30));
    };
    const QString strSvg = Path(QStringLiteral("big.svg"));
    ModalAnswers answers;
    answers.File(strSvg);
    Trigger({"&File", "E&xport...", "&SVG image"});
    EXPECT_TRUE(answers.Done());

    ExpectPaintedAdvancing(watch);
    EXPECT_TRUE(bViewFrozen);
    EXPECT_TRUE(View()->updatesEnabled());
    QFile svg(strSvg);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_EQ(svg.readAll().count("<g class=\"node\""), kBigPictureNodes + 1);
}

// The PDF export draws through the printer: its progress shows as well, and
// the file is whole.
TEST_F(Progress, APdfOfABigMapShowsItsProgress)
{
    const QString strBig = Path(QStringLiteral("big.vrb"));
    ASSERT_TRUE(WriteBigMap(strBig, kBigPictureNodes));
    ASSERT_TRUE(Window()->load(strBig));

    ProgressWatch watch;
    const QString strPdf = Path(QStringLiteral("big.pdf"));
    ModalAnswers answers;
    answers.File(strPdf);
    Trigger({"&File", "&Export PDF..."});
    EXPECT_TRUE(answers.Done());

    ExpectPaintedAdvancing(watch);
    EXPECT_TRUE(View()->updatesEnabled());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {strPdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    EXPECT_EQ(info.exitCode(), 0);
    const QString strInfo = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(strInfo.contains(QRegularExpression(QStringLiteral("Pages: +1\n")))) << strInfo.toStdString();
}

// Printing tells how far it has come page after page, never going back, up
// to about the whole.
TEST_F(Progress, PrintedPagesTellTheirProgressInOrder)
{
    const QString strMap = Path(QStringLiteral("pages.vrb"));
    ASSERT_TRUE(WriteBigMap(strMap, 3000));
    ASSERT_TRUE(Window()->load(strMap));
    const QString strPdf = Path(QStringLiteral("pages.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(strPdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    RecordingProgress progress;
    progress.Start();
    PrintMap(*View(), printer, 1.0, &progress);
    progress.Finish();

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {strPdf});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages: +(\\d+)\n")).match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(pages.hasMatch());
    const int nPages = pages.captured(1).toInt();
    EXPECT_GT(nPages, 2);
    EXPECT_GE(progress.nAdvances, nPages);
    EXPECT_EQ(progress.nWrong + progress.nOutside, 0);
    EXPECT_TRUE(progress.NearlyWhole()) << progress.nToldDone << " of " << progress.nToldTotal;
}

} // namespace
} // namespace Quenmar::Savric::Support
