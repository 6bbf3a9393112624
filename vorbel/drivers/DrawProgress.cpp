#include "drivers/DrawProgress.h"

#include "io/IProgress.h"
#include "model/Document.h"
#include "model/TreeWalk.h"
#include "view/Model.h"

#include <algorithm>

using namespace Quenmar::Savric;

namespace {

// Nodes draw fast: the progress hears of them in groups.
constexpr qint64 kNodesPerReport = 64;

} // namespace

DrawProgress::DrawProgress(IProgress* pProgress, qint64 nTotal, qint64 nDone)
    : pProgress_(pProgress), nTotal_(nTotal), nDone_(nDone)
{
}

void DrawProgress::NodeDrawn()
{
    // Never beyond the total, whatever a page draws.
    if (pProgress_ && ++nDrawn_ % kNodesPerReport == 0)
        pProgress_->Advance(std::min(nDone_ + nDrawn_, nTotal_), nTotal_);
}

qint64 ShownNodes(Model& model)
{
    qint64 nNodes = 0;
    if (const Document* pDocument = model.GetDocument())
        for (Node* pRoot : pDocument->Roots())
            WalkTree(pRoot, [&](Node* pNode, int) {
                ++nNodes;
                return pNode->IsFolded() ? WalkStep::Skip : WalkStep::Descend;
            });
    return nNodes;
}
