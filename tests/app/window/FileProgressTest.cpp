#include "window/FileProgress.h"
#include "support/AppTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class FileProgressTest : public Quenmar::Savric::Support::AppTest {
protected:
    void SetUp() override
    {
        pStatusBar_ = std::make_unique<QStatusBar>();
        pStatusBar_->resize(400, 30);
        pStatusBar_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pStatusBar_.get()));
    }
    QProgressBar* Bar() const { return pStatusBar_->findChild<QProgressBar*>(); }
    // Whether an event posted now is handled by the next Advance.
    bool EventsHandledBy(FileProgress& progress, qint64 nDone, qint64 nTotal)
    {
        bool bHandled = false;
        QTimer::singleShot(0, pStatusBar_.get(), [&bHandled] { bHandled = true; });
        progress.Advance(nDone, nTotal);
        const bool bResult = bHandled;
        QApplication::processEvents(); // the event does not stay for the next case
        return bResult;
    }

    std::unique_ptr<QStatusBar> pStatusBar_;
};

} // namespace

TEST_F(FileProgressTest, ShortWorkShowsNothing)
{
    FileProgress progress(pStatusBar_.get(), 60000);
    progress.Start();
    EXPECT_TRUE(progress.IsBusy());
    EXPECT_FALSE(EventsHandledBy(progress, 50, 100));
    ASSERT_NE(Bar(), nullptr);
    EXPECT_FALSE(Bar()->isVisible());
    progress.Finish();
    EXPECT_FALSE(progress.IsBusy());
}

TEST_F(FileProgressTest, LongWorkShowsHowFarItCameAndKeepsHandlingEvents)
{
    FileProgress progress(pStatusBar_.get(), 0);
    progress.Start();
    EXPECT_TRUE(EventsHandledBy(progress, 250, 1000));
    ASSERT_NE(Bar(), nullptr);
    EXPECT_TRUE(Bar()->isVisible());
    EXPECT_EQ(Bar()->value() * 4, Bar()->maximum());
    QTest::qWait(FileProgress::kBarEveryMs + 10); // the bar moves a few times a second
    EXPECT_TRUE(EventsHandledBy(progress, 1000, 1000));
    EXPECT_EQ(Bar()->value(), Bar()->maximum());
    progress.Finish();
    EXPECT_FALSE(Bar()->isVisible());
    // Nothing is told after the work ended.
    EXPECT_FALSE(EventsHandledBy(progress, 10, 1000));
    EXPECT_FALSE(Bar()->isVisible());
    // The next work starts from nothing.
    progress.Start();
    EXPECT_EQ(Bar()->value(), 0);
    progress.Finish();
}

// Each value the bar takes draws the window again: work reporting all the
// time moves it a few times a second, while events go on being handled
// about once a frame.
TEST_F(FileProgressTest, TheBarMovesAFewTimesASecondWhileEventsAreHandledEachFrame)
{
    FileProgress progress(pStatusBar_.get(), 0);
    progress.Start();
    ASSERT_NE(Bar(), nullptr);
    int nValues = 0;
    QObject::connect(Bar(), &QProgressBar::valueChanged, [&nValues] { ++nValues; });
    int nHandled = 0;
    QElapsedTimer timer;
    timer.start();
    for (qint64 nDone = 1; timer.elapsed() < 5 * FileProgress::kBarEveryMs; ++nDone) {
        nHandled += EventsHandledBy(progress, nDone, 1000) ? 1 : 0;
        QTest::qSleep(1);
    }
    EXPECT_GE(nValues, 3);
    EXPECT_LE(nValues, 6);
    EXPECT_GE(nHandled, 4 * nValues);
    progress.Finish();
}

TEST_F(FileProgressTest, TheBarGoesWithIt)
{
    {
        FileProgress progress(pStatusBar_.get(), 0);
        EXPECT_NE(Bar(), nullptr);
    }
    EXPECT_EQ(Bar(), nullptr);
}
