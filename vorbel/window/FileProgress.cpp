/*
 * Turns progress reports into a status bar display and gives the window chances to repaint. Start
 * resets the clocks, Advance acts once the delay has passed, and Finish hides the bar. Without a
 * status bar just the busy flag works.
 */
#include "window/FileProgress.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

namespace {

// The bar counts in thousandths: fine enough for any map.
constexpr int kSteps = 1000;
// Events are handled about as often as a screen shows frames.
constexpr int kEventsEveryMs = 16;

} // namespace

FileProgress::FileProgress(QStatusBar* pStatusBar, int nDelayMs) : pStatusBar_(pStatusBar), nDelayMs_(nDelayMs)
{
    if (!pStatusBar_)
        return;
    pBar_ = new QProgressBar;
    pBar_->setRange(0, kSteps);
    pBar_->setMaximumWidth(200);
    pStatusBar_->addPermanentWidget(pBar_);
    pBar_->hide();
}

FileProgress::~FileProgress()
{
    // The status bar may have deleted its child already; the QPointer is then null and this does
    // nothing.
    delete pBar_;
}

void FileProgress::Start()
{
    bBusy_ = true;
    started_.start();
    lastEvents_.invalidate();
    lastMoved_.invalidate();
    if (pBar_)
        pBar_->setValue(0);
}

void FileProgress::Advance(qint64 nDone, qint64 nTotal)
{
    if (!bBusy_ || !pBar_ || started_.elapsed() < nDelayMs_)
        return;
    if (lastEvents_.isValid() && lastEvents_.elapsed() < kEventsEveryMs)
        return;
    if (!lastMoved_.isValid() || lastMoved_.elapsed() >= kBarEveryMs) {
        // Clamped first, so a count beyond the total stays at 1000; 3 of 4 gives 750.
        if (nTotal > 0)
            pBar_->setValue(static_cast<int>(std::clamp<qint64>(nDone, 0, nTotal) * kSteps / nTotal));
        pBar_->show();
        lastMoved_.start();
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    lastEvents_.start();
}

void FileProgress::Finish()
{
    bBusy_ = false;
    if (pBar_)
        pBar_->hide();
}
