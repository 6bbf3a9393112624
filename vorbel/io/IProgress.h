#pragma once

#include <QtGlobal>

// Told how far a long read or write of a map has come, so that the window can
// show it while the user waits.
class IProgress {
public:
    virtual ~IProgress() = default;

    // A read or write begins.
    virtual void Start() = 0;
    // nDone of nTotal parts of it are done (bytes of the file read, nodes
    // written). Called often; the receiver decides what to show when.
    virtual void Advance(qint64 nDone, qint64 nTotal) = 0;
    // It ended, successfully or not.
    virtual void Finish() = 0;
};

// A read or write told to the progress (if any) from start to finish.
class ProgressSpan {
public:
    explicit ProgressSpan(IProgress* pProgress) : pProgress_(pProgress)
    {
        if (pProgress_)
            pProgress_->Start();
    }
    ~ProgressSpan()
    {
        if (pProgress_)
            pProgress_->Finish();
    }
    ProgressSpan(const ProgressSpan&) = delete;
    ProgressSpan& operator=(const ProgressSpan&) = delete;

private:
    IProgress* pProgress_;
};
