#pragma once

#include "io/IProgress.h"

namespace Quenmar::Savric::Support {

// Records what a read or write tells of its progress.
class RecordingProgress : public IProgress {
public:
    void Start() override { ++nStarts; }
    void Advance(qint64 nDone, qint64 nTotal) override
    {
        if (nStarts == nFinishes)
            ++nOutside;
        if (nDone < nLastDone || nDone > nTotal || nTotal <= 0)
            ++nWrong;
        nLastDone = nDone;
        nToldDone = nDone;
        nToldTotal = nTotal;
        ++nAdvances;
    }
    void Finish() override
    {
        ++nFinishes;
        nLastDone = 0;
    }

    int nStarts = 0;
    int nFinishes = 0;
    int nAdvances = 0;
    int nOutside = 0; // advances outside a start and its finish
    int nWrong = 0;   // going back, beyond the total or without one
    qint64 nLastDone = 0;
    // What the last advance told, after the finish too.
    qint64 nToldDone = 0;
    qint64 nToldTotal = 0;
    // The last advance told of nearly the whole: the total is right.
    bool NearlyWhole() const { return nToldTotal > 0 && nToldDone * 10 >= nToldTotal * 9; }
};

} // namespace Quenmar::Savric::Support
