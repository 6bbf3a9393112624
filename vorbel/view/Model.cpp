/*
 * Stands between the Qt side and the engine's document: most calls check that there is a document
 * and pass on to it. What it adds is the bookkeeping around them. Activate and Deselect keep the
 * active node's own flag, the document's pointer and the signals in step, and EmitUndoRedoState
 * announces what an edit or history step changed. The modified state is worked out from a flag and
 * the command history together. A character still being composed is remembered here, so that
 * RemovePreedit can take it out again.
 */
#include "view/Model.h"

#include "base/Assert.h"
#include "commands/Command.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "style/CharFormatState.h"
#include "style/Preferences.h"
#include "view/CommandNames.h"

#include <algorithm>

using namespace Quenmar::Savric;

// The document is given the addresses of converter_ and bounds_. The class declares both ahead of
// pDocument_, so they are built before it and outlive it; keep that order.
Model::Model(Preferences* pPreferences, Template* pTemplate)
    : pPreferences_(pPreferences), pTemplate_(pTemplate),
      pDocument_(std::make_unique<Document>(pPreferences_, pTemplate, &converter_, &bounds_))
{
}

Model::~Model()
{
    // The composed character goes first, while its node and the document that destroys it still
    // exist.
    if (pDocument_ && ActiveNode())
        RemovePreedit();
    if (pDocument_)
        pDocument_->Clear();
    pDocument_.reset();
}

bool Model::IsModified() const
{
    // Either source is enough. After SetModified(true) the map stays modified even when undo
    // reaches the saved position; without the flag the history alone decides.
    return bModified_ || !pDocument_->History().IsAtSavedPosition();
}

void Model::SetModified(bool bModified)
{
    bModified_ = bModified;
    // The present history position becomes the saved one, so undoing from here makes the map
    // modified again.
    if (!bModified)
        pDocument_->History().MarkSaved();
    emit mapChanged();
    EmitModification();
}

void Model::GetFontFamily(Int16 nIndex, WString& strFamily) const
{
    strFamily.clear();
    if (!SAVRIC_CHECK(pDocument_))
        return;
    pDocument_->FontFamily(nIndex, strFamily);
}

Model::Node* Model::ActiveNode() const
{
    return pDocument_ ? pDocument_->ActiveNode() : nullptr;
}

Model::Node* Model::Root() const
{
    if (!SAVRIC_CHECK(pDocument_) || pDocument_->Roots().empty())
        return nullptr;
    return pDocument_->Roots().front();
}

const Model::NodeList& Model::SelectedNodes() const
{
    // This is a reference, so a caller that needs the old list after changing the selection copies
    // it first, as selectWithModifiers does.
    return pDocument_->SelectedNodes();
}

void Model::SetPainterDriver(PainterDriver* pDriver)
{
    pDriver_ = pDriver;
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->SetDriver(pDriver);
}

void Model::Paint()
{
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->Paint();
}

void Model::UpdateLayout()
{
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->UpdateLayout();
}

void Model::MapBounds(int& nX, int& nY, int& nWidth, int& nHeight)
{
    // Zeroed first, so without a document the caller gets an empty rectangle rather than unset
    // values.
    nX = nY = nWidth = nHeight = 0;
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->Bounds(nX, nY, nWidth, nHeight);
}

void Model::TranslateMap(int nDx, int nDy)
{
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->Translate(nDx, nDy);
}

ISelectable* Model::GlyphAt(int x, int y, PainterDriver* pPainter)
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pPainter))
        return nullptr;
    return pDocument_->HitTest(x, y, pPainter);
}

ISelectable* Model::HitSelection(int x, int y)
{
    if (!SAVRIC_CHECK(pDocument_))
        return nullptr;
    const NodeList& vSelected = pDocument_->SelectedNodes();
    // With fewer than two nodes selected there is no group to protect, and the press takes the
    // ordinary path through GlyphAt.
    if (vSelected.size() < 2)
        return nullptr;
    for (Node* pNode : vSelected)
        if (ISelectable* pHit = pNode->HitTest(x, y))
            return pHit;
    return nullptr;
}

bool Model::CanMove(Node* pSource, Node* pTarget, Node* pPrevious)
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    return pDocument_->CanMove(pSource, pTarget, pPrevious);
}

Model::Node* Model::FindDropTarget(int x, int y, Node* pNode, Node** ppPreviousNode)
{
    if (!SAVRIC_CHECK(pDocument_))
        return nullptr;
    // Reversed: a drop on the half with the larger y inserts before the node.
    return pDocument_->FindDropTarget(x, y, pNode, ppPreviousNode, true);
}

void Model::SetWrapWidth(int nWidth)
{
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->SetWrapWidth(nWidth);
}

int Model::WrapWidth() const
{
    return pDocument_ ? pDocument_->WrapWidth() : 0;
}

BranchSide Model::DropSide(Node* pTarget, int x) const
{
    if (!SAVRIC_CHECK(pDocument_))
        return BranchSide::Unset;
    return pDocument_->DropSide(pTarget, x);
}

void Model::SetCharFormatState(ICharFormatState* pCharFormatState)
{
    if (SAVRIC_CHECK(pPreferences_))
        pPreferences_->SetCharFormatState(pCharFormatState);
}

// Typing stays one undo step until the edit ends.
void Model::NotifySceneStateChanged(const SceneState* pSceneState)
{
    if (pDocument_ && pSceneState != EditingSceneState::Instance())
        pDocument_->History().EndStep();
    emit sceneStateChanged(pSceneState);
}

bool Model::CanUndo() const
{
    return pDocument_ && pDocument_->CanUndo();
}

bool Model::CanRedo() const
{
    return pDocument_ && pDocument_->CanRedo();
}

QString Model::UndoText() const
{
    const Command* pCommand = pDocument_ ? pDocument_->History().NextUndo() : nullptr;
    return pCommand ? CommandNames::Name(pCommand->Kind()) : QString();
}

QString Model::RedoText() const
{
    const Command* pCommand = pDocument_ ? pDocument_->History().NextRedo() : nullptr;
    return pCommand ? CommandNames::Name(pCommand->Kind()) : QString();
}

// The signals go out before anything changes, so a slot that asks for ActiveNode() still gets the
// old node. They are sent even if pNode is active already, which refreshes the listeners. The old
// node loses its active flag but is not deselected here.
void Model::Activate(Node* pNode)
{
    if (!SAVRIC_CHECK(pDocument_))
        return;
    Node* pOldActive = ActiveNode();
    emit activeNodeChanged(pNode);
    bool bHasContent = false;
    if (pNode) {
        pDocument_->UpdateLayout();
        bHasContent = pNode->HasContent();
    }
    emit copyAvailable(bHasContent);
    // Nothing to switch; the character format, which the user may have changed since, is left
    // alone as well.
    if (pNode == pOldActive)
        return;
    if (pOldActive)
        pOldActive->SetActive(false);
    if (pNode) {
        pNode->SetSelected(true);
        pNode->SetActive(true);
        UpdateCharFormat(pNode);
    }
    pDocument_->SetActiveNode(pNode);
}

void Model::UpdateCharFormat(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    Character* pChar = pNode->FirstCharacter();
    // A node without characters has no format to show, so the current one stays.
    if (!pChar)
        return;
    WString strFamily;
    GetFontFamily(pChar->FontFamily(), strFamily);
    // The state is a shared instance, so the pointer handed to the preferences stays valid after
    // this method returns.
    UserSelectedFormatState& state = UserSelectedFormatState::Instance();
    // A family the factory does not know leaves the current state alone.
    if (state.Set(strFamily.c_str(), pChar->FontHeight(), pChar->Style(), pChar->GetColor(), pChar->BackColor()))
        SetCharFormatState(&state);
}

void Model::Deselect()
{
    Node* pActive = ActiveNode();
    emit activeNodeChanged(nullptr);
    emit copyAvailable(false);
    // No active node, possibly because there is no document; past this test pDocument_ is known to
    // be set.
    if (!pActive)
        return;
    pActive->SetActive(false);
    pDocument_->SetActiveNode(nullptr);
}

void Model::EmitUndoRedoState()
{
    emit undoAvailable(CanUndo());
    emit redoAvailable(CanRedo());
    emit mapChanged();
    EmitModification();
}

void Model::EmitModification()
{
    const bool bModified = IsModified();
    // Only a change is announced: a first edit after a save emits true, a second emits nothing,
    // and undoing both emits false.
    if (bModified == bAnnouncedModified_)
        return;
    bAnnouncedModified_ = bModified;
    emit modificationChanged(bModified);
}

bool Model::Commit(Node* pNode)
{
    if (pNode)
        Activate(pNode);
    EmitUndoRedoState();
    return pNode != nullptr;
}

void Model::RemovePreedit()
{
    if (!pPreeditChar_)
        return;
    Character* pChar = pPreeditChar_;
    // Forgotten before the checks below, so no early return leaves a pointer that a later call
    // would use again.
    pPreeditChar_ = nullptr;
    Node* pNode = pChar->GetNode();
    if (!SAVRIC_CHECK(pNode))
        return;
    const Node::ContentList& vContents = pNode->Contents();
    const auto position = std::find(vContents.begin(), vContents.end(), pChar);
    if (position == vContents.end())
        return;
    // The index is taken before the removal, which changes the list that the iterator points into.
    const auto nIndex = static_cast<std::uint32_t>(position - vContents.begin());
    pDocument_->RemoveContent(pNode, pChar);
    pDocument_->DestroyContent(pChar);
    // The caret stood behind the composed character; it goes back with it.
    std::uint32_t nCaret = pNode->SelectionEnd();
    // With contents a, b, X, c the composed X has index 2. A caret at 3 moves back to 2, while one
    // at 1 stays, as nothing before it was removed.
    if (nIndex < nCaret)
        --nCaret;
    pNode->SetSelection(nCaret, nCaret);
}
