/*
 * Holds the model in its picture state for as long as the object lives, and draws it through a
 * painter driver. The constructor toggles the theme's flow direction, updates the layout and
 * measures the bounds; the destructor toggles back. Draw sets up each page and calls Paint, which
 * lends the driver to the document's model for one painting.
 */
#include "drivers/MapPicture.h"

#include "drivers/DrawProgress.h"
#include "drivers/QTPaintDevicePainter.h"
#include "io/IProgress.h"
#include "model/Document.h"
#include "model/TreeWalk.h"
#include "style/Theme.h"
#include "view/Model.h"

using namespace Quenmar::Savric;

namespace {

// Calls come in pairs, the second undoing the first.
void ToggleFlow(Model& model)
{
    if (Document* pDocument = model.GetDocument())
        if (Theme* pTheme = pDocument->Theme())
            pTheme->ToggleFlowDirection();
    model.UpdateLayout();
}

} // namespace

MapPicture::MapPicture(Model& model) : model_(model)
{
    model_.BeginPicture();
    ToggleFlow(model_);
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    // The bounds depend on the layout, so they are measured after the toggle.
    model_.MapBounds(nX, nY, nWidth, nHeight);
    bounds_ = QRect(nX, nY, nWidth, nHeight);
    if (Document* pDocument = model_.GetDocument())
        for (Node* pRoot : pDocument->Roots())
            WalkTree(pRoot, [&](Node* pNode, int) {
                // Remembers the nodes still dirty after the layout, folded branches included, for
                // the destructor to mark again; they must outlive the picture.
                if (pNode->IsDirty())
                    vChanged_.push_back(pNode);
                return WalkStep::Descend;
            });
}

MapPicture::~MapPicture()
{
    for (Node* pNode : vChanged_)
        pNode->SetDirty(true);
    ToggleFlow(model_);
    model_.EndPicture();
}

void MapPicture::Draw(QPaintDevice& device, const std::vector<QTransform>& pages, QTPainter& nodePainter,
                      const QColor& background, IProgress* pProgress)
{
    QTPaintDevicePainter painter(&device, &nodePainter, &model_);
    const qint64 nShown = pProgress ? ShownNodes(model_) : 0;
    // With 3 pages and 100 shown nodes the total is 300, and the second page counts from 100 to
    // 200.
    const qint64 nTotal = nShown * qint64(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The painter begins on the first page, so a new one is asked for only between pages; a
        // refusal drops the rest.
        if (i > 0 && !painter.NewPage())
            break;
        painter.SetTransform(pages[i], background);
        DrawProgress progress(pProgress, nTotal, nShown * qint64(i));
        painter.SetProgress(&progress);
        Paint(painter);
        // A page shows only some of the nodes.
        if (pProgress)
            pProgress->Advance(nShown * qint64(i + 1), nTotal);
    }
}

void MapPicture::Paint(PainterDriver& driver)
{
    Document* pDocument = model_.GetDocument();
    if (!pDocument)
        return;
    // The driver may be a local of the caller, as in Draw, so the document must not keep it after
    // the painting.
    PainterDriver* pPrevious = pDocument->Driver();
    model_.SetPainterDriver(&driver);
    model_.Paint();
    model_.SetPainterDriver(pPrevious);
}
