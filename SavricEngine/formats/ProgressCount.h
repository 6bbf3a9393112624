#pragma once

#include "formats/IExportImport.h"

#include <cstddef>

namespace Quenmar::Savric {

// Counts the steps of a long read or write whose number is known and tells
// the progress (may be empty) every so often, so that following the work
// costs next to nothing per step.
class ProgressCount {
public:
    static constexpr std::size_t kStepsPerReport = 256;

    // nTotal steps in all, of which nDone were done before this count began
    // (a parse before the map is built).
    ProgressCount(const ImportProgress& progress, std::size_t nTotal, std::size_t nDone = 0);

    void Step()
    {
        if (progress_ && ++nSteps_ % kStepsPerReport == 0)
            progress_(nDone_ + nSteps_, nTotal_);
    }
    // Every step is done: told even when the last ones made no report.
    void Finish();

private:
    const ImportProgress& progress_;
    std::size_t nTotal_;
    std::size_t nDone_;
    std::size_t nSteps_ = 0;
};

// The nodes of every tree of the document: the steps of a write that visits
// each once. Zero, without walking, when no progress is followed.
std::size_t NodesToCount(const Document& document, const ImportProgress& progress);

} // namespace Quenmar::Savric
