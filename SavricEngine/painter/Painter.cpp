/*
 * Stands between glyphs that ask to be drawn and the driver that draws them. Painter checks the
 * pointers it needs, then forwards the request or splits it into several driver calls, while
 * PainterDriver's defaults let a driver override just what it supports. DrawNode draws the frame,
 * marks and content, and DrawNodeOverlay then closes the node and adds what lies on top.
 * PlaceContent is where layout happens: it sets each element's position just before painting it.
 */
#include "painter/Painter.h"

#include "base/Assert.h"
#include "model/Connector.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/Node.h"

#include <algorithm>

namespace Quenmar::Savric {

// By default the nodes of a subtree are drawn one by one.
bool PainterDriver::BeginSubtree(Node*, int, int, int, int)
{
    return true;
}

// The band is left untouched, and false tells the caller to use no band.
bool PainterDriver::CullBand(PaintBand&) const
{
    return false;
}

bool PainterDriver::BeginGlyph(Glyph*)
{
    return true;
}

void PainterDriver::EndGlyph(Glyph*) {}

void PainterDriver::ForgetNode(Node*) {}

bool PainterDriver::BeginConnector(Connector*)
{
    return true;
}

void PainterDriver::EndConnector(Connector*) {}
void PainterDriver::DrawNodeFrame(Node*) {}
void PainterDriver::DrawActiveMark(Node*) {}
void PainterDriver::DrawSelectionMark(Node*) {}
void PainterDriver::DrawNoteMark(Node*) {}
void PainterDriver::DrawElbowConnector(Node*, Connector*) {}
void PainterDriver::DrawCurveConnector(Node*, Connector*) {}
void PainterDriver::DrawCharacter(Glyph*, Character*) {}
void PainterDriver::DrawImage(Glyph*, Image*) {}
void PainterDriver::DrawFolder(Node*, Folder*) {}
void PainterDriver::DrawCaret(Glyph*, GlyphContent*) {}
void PainterDriver::DrawMarks(Node*) {}

bool Painter::BeginGlyph(Glyph* pGlyph, bool)
{
    if (!SAVRIC_CHECK(pDriver_) || !SAVRIC_CHECK(pGlyph))
        return false;
    return pDriver_->BeginGlyph(pGlyph);
}

bool Painter::BeginSubtree(Node* pTop, bool)
{
    if (!SAVRIC_CHECK(pDriver_) || !SAVRIC_CHECK(pTop))
        return false;
    // The driver gets the box of the whole subtree, not of pTop alone, so it can turn down all of
    // it with one answer.
    int nX = 0, nY = 0, nWidth = 0, nHeight = 0;
    pTop->SubtreeBounds(nX, nY, nWidth, nHeight);
    return pDriver_->BeginSubtree(pTop, nX, nY, nWidth, nHeight);
}

bool Painter::CullBand(PaintBand& band) const
{
    // A missing driver is no error here: it answers false without a report, the same as a driver
    // that does not cull.
    return pDriver_ && pDriver_->CullBand(band);
}

void Painter::DrawConnector(Connector* pConnector, bool)
{
    if (!SAVRIC_CHECK(pDriver_) || !SAVRIC_CHECK(pConnector))
        return;
    // The line is drawn toward its end node, the child.
    Node* pParent = pConnector->EndNode();
    if (!SAVRIC_CHECK(pParent))
        return;
    if (!pDriver_->BeginConnector(pConnector)) {
        // A refused connector is still closed, so a driver must expect EndConnector after
        // answering false.
        pDriver_->EndConnector(pConnector);
        return;
    }
    const std::uint8_t nKind = pConnector->EdgeType();
    if (nKind == 0)
        return;
    // Every kind other than 0 and 4 is drawn as a curve, for example the 9 that themes start from.
    if (nKind == 4)
        pDriver_->DrawElbowConnector(pParent, pConnector);
    else
        pDriver_->DrawCurveConnector(pParent, pConnector);
    pDriver_->EndConnector(pConnector);
}

void Painter::DrawNode(Node* pGlyph, bool bFlag)
{
    if (!SAVRIC_CHECK(pDriver_) || !SAVRIC_CHECK(pGlyph))
        return;
    pDriver_->DrawNodeFrame(pGlyph);
    if (!pGlyph->Marks().IsEmpty())
        pDriver_->DrawMarks(pGlyph);
    PlaceContent(pGlyph, bFlag);
}

void Painter::DrawNodeOverlay(Node* pGlyph, bool bFlag)
{
    if (!SAVRIC_CHECK(pDriver_) || !SAVRIC_CHECK(pGlyph))
        return;
    // The node is closed before its overlay, so decorators and marks reach the driver after
    // EndGlyph and cannot count on what it ends.
    pDriver_->EndGlyph(pGlyph);
    for (GlyphDecorator* pDecorator : pGlyph->Decorators())
        if (pDecorator)
            pDecorator->Paint(this, bFlag);
    // The active mark covers the selection mark.
    if (pGlyph->IsActive())
        pDriver_->DrawActiveMark(pGlyph);
    else if (pGlyph->IsSelected())
        pDriver_->DrawSelectionMark(pGlyph);
    if (pGlyph->HasNote())
        pDriver_->DrawNoteMark(pGlyph);
}

void Painter::DrawImage(Glyph* pGlyph, Image* pImage)
{
    if (!SAVRIC_CHECK(pDriver_) || !SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pImage))
        return;
    pDriver_->DrawImage(pGlyph, pImage);
}

void Painter::DrawCharacter(Glyph* pGlyph, Character* pChar)
{
    if (!SAVRIC_CHECK(pDriver_) || !SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pChar))
        return;
    pDriver_->DrawCharacter(pGlyph, pChar);
}

void Painter::DrawCaret(Glyph* pGlyph, GlyphContent* pCaret, bool bVisible)
{
    if (!SAVRIC_CHECK(pDriver_) || !SAVRIC_CHECK(pCaret))
        return;
    // A hidden caret is a valid request that draws nothing.
    if (bVisible)
        pDriver_->DrawCaret(pGlyph, pCaret);
}

void Painter::DrawFolder(Node* pGlyph, Folder* pFolder, int)
{
    if (!SAVRIC_CHECK(pDriver_) || !SAVRIC_CHECK(pFolder))
        return;
    pDriver_->DrawFolder(pGlyph, pFolder);
}

// Walks the rows from last to first while nYOffset sums what lies below the current row. A row's
// height is known only after its elements are measured, so it is kept in nPrevHeight and added
// when the next row up starts. The bottom row therefore has offset 0.
void Painter::PlaceContent(Node* pGlyph, bool bFlag)
{
    if (!SAVRIC_CHECK(pGlyph))
        return;
    int nNodeX = 0, nNodeY = 0, nNodeWidth = 0, nNodeHeight = 0;
    pGlyph->GetBounds(nNodeX, nNodeY, nNodeWidth, nNodeHeight);
    const int nContentLeft = pGlyph->ContentLeft();
    const int nPaddingTop = pGlyph->PaddingTop();
    const int nSpacing = pGlyph->LineSpacing();
    CompositeGlyphContent* pRows = pGlyph->Composition();
    if (!pRows)
        return;

    // Rows are laid from the bottom up; an element's y is its row's bottom edge.
    int nYOffset = 0;
    int nPrevHeight = 0;
    int nPrevTextHeight = 0;
    const GlyphContent::ContentList& vRows = pRows->Elements();
    for (auto itRow = vRows.rbegin(); itRow != vRows.rend(); ++itRow) {
        const GlyphContent::ContentList& vElements = (*itRow)->Elements();
        if (vElements.empty()) {
            // The empty last row of a text that ends in a line break.
            nPrevHeight = pGlyph->EmptyLastRowHeight();
            nPrevTextHeight = nPrevHeight;
            continue;
        }
        // Line spacing is a percentage of the tallest text, so a tall image does not widen the
        // gap. At spacing 50, a row with a 50 high image and 20 high text adds 50 + 20 * 50 / 100
        // = 60.
        nYOffset += nPrevHeight + nPrevTextHeight * nSpacing / 100;
        nPrevHeight = 0;
        nPrevTextHeight = 0;

        int nX = nContentLeft;
        for (GlyphContent* pElement : vElements) {
            if (!pElement)
                continue;
            int nEx = 0, nEy = 0, nW = 0, nH = 0;
            // Measured with this painter, so sizes are those of the paint in progress.
            pElement->GetBounds(nEx, nEy, nW, nH, this);
            nPrevHeight = std::max(nPrevHeight, nH);
            if (pElement->IsText())
                nPrevTextHeight = std::max(nPrevTextHeight, nH);
            // A line break gives its row a height but takes no room in it;
            // its place says where the row ends.
            pElement->SetPosition(nX, nNodeHeight - nYOffset - nPaddingTop);
            // Tested after the height and position are set, because an invisible element needs
            // both. It leaves nX alone, so the next element starts at the same place.
            if (!pElement->IsVisible())
                continue;
            // Paint gets copies of the size, so nNodeHeight, from which later positions are
            // computed, stays as it was.
            int nWidth = nNodeWidth;
            int nHeight = nNodeHeight;
            pElement->Paint(nNodeX, nNodeY, nWidth, nHeight, this, bFlag);
            nX += nW;
        }
    }
}

} // namespace Quenmar::Savric
