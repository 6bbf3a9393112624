/*
 * Pastes text either as elements inside the active node or as new nodes below it. The first
 * execute creates the elements or nodes; a redo puts the same ones back, so pointers to them stay
 * valid. bExecuted_ tells these two cases apart, and together with bApplied_ it decides what the
 * destructor must destroy.
 */
#include "commands/PasteCommand.h"

#include "base/Assert.h"
#include "model/Document.h"

namespace Quenmar::Savric {

PasteCommand::PasteCommand(Document* pDocument, Node* pActive, const WString& strText, bool bAsText)
    : pDocument_(pDocument), pActive_(pActive), strText_(strText), bAsText_(bAsText)
{
}

PasteCommand::~PasteCommand()
{
    // Applied content belongs to the map now, and before bExecuted_ is set there is nothing to
    // destroy.
    if (bApplied_ || !bExecuted_)
        return;
    for (GlyphContent* pContent : vPasted_)
        pDocument_->DestroyContent(pContent);
    // A redo that failed half-way left some on the map.
    for (Node* pTop : vTopNodes_)
        if (!pTop->Parent())
            pDocument_->DestroySubtree(pTop);
}

Node* PasteCommand::Execute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pActive_))
        return nullptr;
    Node* pResult = bAsText_ ? ExecuteAsText() : ExecuteAsNodes();
    bApplied_ = pResult != nullptr;
    return pResult;
}

Node* PasteCommand::ExecuteAsText()
{
    if (!bExecuted_) {
        vPasted_ = pDocument_->MakeTextElements(pActive_, strText_);
        if (vPasted_.empty())
            return nullptr;
        // The old elements and the caret are saved before AddContents changes them; undo rebuilds
        // the node from this copy.
        vSavedContents_ = pActive_->Contents();
        nSavedStart_ = pActive_->SelectionStart();
        nSavedEnd_ = pActive_->SelectionEnd();
        bExecuted_ = true;
    } else {
        // A redo pastes where the first execute pasted, wherever the caret went since.
        pDocument_->SelectContent(pActive_, nSavedStart_, nSavedEnd_);
    }
    if (!pActive_->AddContents(vPasted_))
        return nullptr;
    pDocument_->UpdateLayout();
    return pActive_;
}

Node* PasteCommand::ExecuteAsNodes()
{
    if (!bExecuted_) {
        pPasteGlyph_ = pDocument_->ImportText(pActive_, strText_, &vTopNodes_);
        if (!pPasteGlyph_)
            return nullptr;
        bExecuted_ = true;
    } else {
        // Attaching each node after the current last child keeps their order: A, then B, ends as
        // A, B behind the existing children.
        for (Node* pTop : vTopNodes_)
            if (!pDocument_->AttachNode(pTop, pActive_, pActive_->LastChild()))
                return nullptr;
    }
    pActive_->SetSelected(false);
    pActive_->SetActive(false);
    pPasteGlyph_->SetSelected(true);
    pDocument_->UpdateLayout();
    return pPasteGlyph_;
}

Node* PasteCommand::Unexecute()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pActive_))
        return nullptr;
    if (bAsText_) {
        pActive_->ClearContent();
        if (!vSavedContents_.empty())
            pActive_->AddContents(vSavedContents_);
        // The saved positions refer to the old contents, so these must be back in place first.
        pDocument_->SelectContent(pActive_, nSavedStart_, nSavedEnd_);
    } else {
        if (!SAVRIC_CHECK(pPasteGlyph_))
            return nullptr;
        // The nodes are only detached; vTopNodes_ keeps them for a redo or for the destructor.
        for (Node* pTop : vTopNodes_)
            pDocument_->DetachNode(pTop);
        pDocument_->UpdateLayout();
    }
    pActive_->SetSelected(true);
    bApplied_ = false;
    return pActive_;
}

} // namespace Quenmar::Savric
