#pragma once

#include "io/IProgress.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressBar;
class QStatusBar;

// Shows how far a long read or write of a map has come: a progress bar in
// the status bar appears once the work has taken longer than a moment, and
// between its steps the window handles what is not the user's input, so it
// keeps repainting. The user's input waits until the work is done.
class FileProgress : public IProgress {
public:
    // Work shorter than this shows nothing.
    static constexpr int kDelayMs = 500;
    // The bar moves at most this often: each new value draws the whole
    // window again, the map view's surface composed in, which far more
    // often costs the work itself noticeable time.
    static constexpr int kBarEveryMs = 100;

    explicit FileProgress(QStatusBar* pStatusBar, int nDelayMs = kDelayMs);
    ~FileProgress() override;
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    void Start() override;
    void Advance(qint64 nDone, qint64 nTotal) override;
    void Finish() override;
    // A read or write is going on: the window must not close meanwhile.
    bool IsBusy() const { return bBusy_; }

private:
    QPointer<QStatusBar> pStatusBar_;
    QPointer<QProgressBar> pBar_; // a child of the status bar
    QElapsedTimer started_;
    QElapsedTimer lastEvents_; // since events were last handled
    QElapsedTimer lastMoved_;  // since the bar last took a value
    int nDelayMs_;
    bool bBusy_ = false;
};
