/*
 * Sets up a progress count, reports its end and finds how many nodes a write will step through.
 */
#include "formats/ProgressCount.h"

#include "model/Document.h"
#include "model/TreeWalk.h"

namespace Quenmar::Savric {

// Only a reference to the callback is kept, so the callback must outlive this object.
ProgressCount::ProgressCount(const ImportProgress& progress, std::size_t nTotal, std::size_t nDone)
    : progress_(progress), nTotal_(nTotal), nDone_(nDone)
{
}

void ProgressCount::Finish()
{
    if (progress_)
        progress_(nTotal_, nTotal_);
}

std::size_t NodesToCount(const Document& document, const ImportProgress& progress)
{
    // Counting costs a full extra walk, hence the test for a callback first.
    std::size_t nNodes = 0;
    if (progress)
        for (Node* pRoot : document.Roots())
            WalkTree(pRoot, [&](Node*, int) {
                ++nNodes;
                return WalkStep::Descend;
            });
    return nNodes;
}

} // namespace Quenmar::Savric
