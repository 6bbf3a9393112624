/*
 * Places, hit-tests, draws and toggles the fold button beside a node. Hit-testing works out the
 * button's box afresh from the node's current place, and a hit hands back the button itself as the
 * thing to select. Selecting it then flips the node's folding.
 */
#include "model/GlyphDecorator.h"

#include "base/Assert.h"
#include "model/Document.h"
#include "model/GlyphVisitor.h"
#include "model/Node.h"
#include "painter/Painter.h"

namespace Quenmar::Savric {

GlyphDecorator::GlyphDecorator(Node* pParent) : pParent_(pParent) {}

ISelectable* GlyphDecorator::HitTest(int, int)
{
    return nullptr;
}

void GlyphDecorator::Select() {}

bool GlyphDecorator::GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, Painter*)
{
    nX = nX_;
    nY = nY_;
    nWidth = nWidth_;
    nHeight = nHeight_;
    return true;
}

Folder::Folder(Node* pParent, std::uint8_t nButtonWidth, std::uint8_t nButtonHeight, std::uint8_t nButtonGap)
    : GlyphDecorator(pParent), nButtonWidth(nButtonWidth), nButtonHeight(nButtonHeight), nButtonGap(nButtonGap)
{
}

// Beside the node's outer side (away from the node's parent), vertically centred.
bool Folder::GetBounds(int& nX, int& nY, int& nWidth, int& nHeight, Painter*)
{
    if (!SAVRIC_CHECK(pParent_))
        return false;
    Node* pGrandParent = pParent_->Parent();
    // A root has no outer side, so there is no box for it; Node::HitTest and Node::KeepFolderInBox
    // pass over a root's decorators beforehand.
    if (!SAVRIC_CHECK(pGrandParent))
        return false;
    int nNx = 0, nNy = 0, nNw = 0, nNh = 0;
    pParent_->GetBounds(nNx, nNy, nNw, nNh);
    nWidth_ = nButtonWidth;
    nHeight_ = nButtonHeight;
    // Both x values are map places. With gap 4 and button width 10, a node at x 100 and 60 wide,
    // right of its parent, gets its button at 100 + 4 + 60 = 164; one at -100, left of its parent,
    // at -100 - 4 - 10 = -114.
    nX_ = nNx < pGrandParent->X() ? nNx - nButtonGap - nWidth_ : nNx + nButtonGap + nNw;
    nY_ = nNy + (nNh - nHeight_) / 2;
    return GlyphDecorator::GetBounds(nX, nY, nWidth, nHeight, nullptr);
}

ISelectable* Folder::HitTest(int nX, int nY)
{
    int nBx = 0, nBy = 0, nBw = 0, nBh = 0;
    if (!GetBounds(nBx, nBy, nBw, nBh, nullptr))
        return nullptr;
    if (nBx <= nX && nX <= nBx + nBw && nBy <= nY && nY <= nBy + nBh)
        return this;
    return nullptr;
}

// What folding hides leaves the selection.
void Folder::Select()
{
    if (!SAVRIC_CHECK(pParent_))
        return;
    pParent_->SetFolded(!pParent_->IsFolded());
    // Read after the flip, so unfolding leaves the selection alone.
    if (Document* pDocument = pParent_->GetDocument(); pDocument && pParent_->IsFolded())
        pDocument->KeepSelectionShown({pParent_});
}

bool Folder::Paint(Painter* pPainter, bool)
{
    if (!SAVRIC_CHECK(pPainter) || !SAVRIC_CHECK(pParent_))
        return false;
    // A root or a leaf is no error: nothing is drawn and the answer is still true.
    if (pParent_->Parent() && pParent_->HasChildren())
        pPainter->DrawFolder(pParent_, this, 0);
    return true;
}

int Folder::Accept(GlyphDecoratorVisitor* pVisitor)
{
    if (!SAVRIC_CHECK(pVisitor))
        return -1;
    pVisitor->VisitFolder(this);
    return 0;
}

} // namespace Quenmar::Savric
