// The view's mouse, key and input-method handling: presses select, drags
// move nodes, select by rectangle or pan, keys and text go to the scene state.
#include "view/GLWidget.h"

#include "base/Assert.h"
#include "base/Utf.h"
#include "drivers/OpenGLPainter.h"
#include "model/Node.h"
#include "states/MouseInputStrategy.h"
#include "states/SceneState.h"
#include "view/Model.h"

#include <QApplication>
#include <QDrag>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

using namespace Quenmar::Savric;

namespace {

// Pixels of mouse movement per camera-distance unit of panning.
constexpr float kPanFactor = 1500.0f;
// Milliseconds a press on empty space has to last, without reaching the start-drag distance, to
// pan the map instead of opening a selection rectangle.
constexpr int kLongPressMs = 300;

} // namespace

// Called by the long-press timer that mousePressEvent starts. Nothing cancels that timer: a
// release, or the start of a rectangle, clears bScrollPending_ instead, and a timer that fires
// afterwards returns at the first test.
void GLWidget::determineMouseScrolling()
{
    if (!bScrollPending_)
        return;
    SAVRIC_CHECK(!pMouseInputStrategy_);
    pMouseInputStrategy_ = std::make_unique<ScrollingStrategy>(pModel_.get(), this, &eye_);
    pMouseInputStrategy_->Begin(nPressX_, nPressY_);
    bScrollPending_ = false;
    setCursor(Qt::ClosedHandCursor);
    update();
}

// The tests run from the most specific press to the least: panning, a press inside edited text, a
// press with modifiers, a node of a multiple selection, a glyph, and last the empty space.
void GLWidget::mousePressEvent(QMouseEvent* event)
{
    if (!SAVRIC_CHECK(event) || !SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pOpenGLPainter_))
        return;
    if (event->button() == Qt::MiddleButton) {
        beginPan(event->position());
        return;
    }
    if (event->button() != Qt::LeftButton || pressInEditedNode(event))
        return;
    const QPoint pos = event->position().toPoint();
    nPressX_ = pos.x();
    nPressY_ = pos.y();
    // Set before selectWithModifiers, which clears it again when the click follows a link; set
    // afterwards, it would let a drag start from that click.
    bMousePressed_ = true;
    if (event->modifiers() != Qt::NoModifier) {
        selectWithModifiers(pos, event->modifiers());
        return;
    }

    int nMapX = 0, nMapY = 0;
    mapFromView(pos.x(), pos.y(), nMapX, nMapY);
    // A press on one of several selected nodes leaves the selection whole for a drag that may
    // follow; if none does, the release reduces it to that node. This test takes map coordinates,
    // GlyphAt below takes view coordinates.
    if (pModel_->HitSelection(nMapX, nMapY))
        return;
    if (ISelectable* pSelectable = pModel_->GlyphAt(pos.x(), pos.y(), pOpenGLPainter_.get())) {
        pSelectable->Select();
        Node* pActive = pModel_->ActiveNode();
        pModel_->SetActiveNode(pActive);
        update();
        if (pActive && pModel_->HitsLinkMark(pActive, nMapX, nMapY)) {
            // The marker is a button: no drag starts from it.
            bMousePressed_ = false;
            emit linkClicked(pActive);
        }
        return;
    }
    QTimer::singleShot(kLongPressMs, this, &GLWidget::determineMouseScrolling);
    // Besides arming the timer's slot, the flag tells mouseMoveEvent that this press began on
    // empty space, so a node still active from before is not dragged.
    bScrollPending_ = true;
}

void GLWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!SAVRIC_CHECK(event) || !SAVRIC_CHECK(pModel_))
        return;
    if (continuePan(event->position()) || !bMousePressed_)
        return;
    const QPoint pos = event->position().toPoint();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier) {
        // The step grows with the camera distance, so the map keeps pace with the pointer at any
        // zoom. With eye_.z at 3000, moving 10 pixels right gives -10 * 3000 / 1500, so eye_.x
        // drops by 20. The y sign is the opposite one: 10 pixels down raise eye_.y by 20.
        eye_.x += (nPressX_ - pos.x()) * eye_.z / kPanFactor;
        eye_.y -= (nPressY_ - pos.y()) * eye_.z / kPanFactor;
        // The reference point follows the pointer; otherwise the next move would add this distance
        // again.
        nPressX_ = pos.x();
        nPressY_ = pos.y();
        setCursor(Qt::ClosedHandCursor);
        update();
        return;
    }
    if (modifiers != Qt::NoModifier)
        return;
    // A running strategy gets its moves before the distance test, so a rectangle can also shrink
    // back towards its start.
    if (pMouseInputStrategy_) {
        pMouseInputStrategy_->Move(pos.x(), pos.y());
        update();
        return;
    }
    // Moves shorter than the start-drag distance leave a click a click.
    const bool bBeyondDragDistance =
        (pos - QPoint(nPressX_, nPressY_)).manhattanLength() >= QApplication::startDragDistance();
    Node* pActive = pModel_->ActiveNode();
    // A root has no parent to be moved away from, so it stays where it is.
    if (pActive && !bScrollPending_) {
        if (!bBeyondDragDistance || !pActive->Parent())
            return;
        startNodeDrag(pActive);
        update();
        return;
    }
    if (!bBeyondDragDistance)
        return;
    // Cleared before the strategy is made, or the timer would replace the rectangle with panning.
    bScrollPending_ = false;
    pMouseInputStrategy_ = std::make_unique<MultiSelectStrategy>(pModel_.get(), this);
    pMouseInputStrategy_->Begin(pos.x(), pos.y());
}

void GLWidget::startNodeDrag(Node* pNode)
{
    WString strText;
    pNode->CollectText(strText, false, 0);
    auto* pMimeData = new QMimeData;
    pMimeData->setText(QString::fromStdU16String(WithLineFeeds(strText)));
    auto* pDrag = new QDrag(this);
    pDrag->setMimeData(pMimeData);
    // exec runs its own event loop and returns when the drag is over. Qt takes over the drag
    // object and its data, so neither is deleted here.
    const Qt::DropAction action = pDrag->exec(Qt::MoveAction);
    // The drag loop took the release.
    bMousePressed_ = false;
    if (action == Qt::MoveAction)
        ensureVisible(pNode);
}

void GLWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!SAVRIC_CHECK(event) || !SAVRIC_CHECK(pModel_) || !SAVRIC_CHECK(pOpenGLPainter_))
        return;
    if (endPan(event->button()) || releaseAfterEditClick())
        return;
    const QPoint pos = event->position().toPoint();
    bMousePressed_ = false;
    bScrollPending_ = false;
    setCursor(Qt::ArrowCursor);
    if (pMouseInputStrategy_) {
        // End comes first, then the look at the strategy's type, then the reset, since the type
        // cannot be asked once the object is gone.
        pMouseInputStrategy_->End(pos.x(), pos.y());
        // The nodes a rectangle caught are ready for node commands.
        const bool bCaught = dynamic_cast<MultiSelectStrategy*>(pMouseInputStrategy_.get()) && pModel_->ActiveNode();
        pMouseInputStrategy_.reset();
        setSceneState(bCaught ? static_cast<SceneState*>(SelectionSceneState::Instance())
                              : NavigationSceneState::Instance(),
                      pModel_.get());
    } else if (ISelectable* pHit = pModel_->GlyphAt(pos.x(), pos.y(), pOpenGLPainter_.get()); !pHit) {
        // A release on empty space, with neither a long press nor a rectangle, drops the active
        // node.
        pModel_->SetActiveNode(nullptr);
        setSceneState(NavigationSceneState::Instance(), pModel_.get());
    } else {
        // A plain click on one of several selected nodes selects it alone.
        if (event->modifiers() == Qt::NoModifier && pModel_->SelectedNodes().size() > 1)
            pHit->Select();
        Node* pActive = pModel_->ActiveNode();
        pModel_->SetActiveNode(pActive);
        if (pActive)
            setSceneState(SelectionSceneState::Instance(), pModel_.get());
        else
            setSceneState(NavigationSceneState::Instance(), pModel_.get());
    }
    update();
}

void GLWidget::keyPressEvent(QKeyEvent* event)
{
    if (!SAVRIC_CHECK(event) || !SAVRIC_CHECK(pSceneState_) || !SAVRIC_CHECK(pModel_))
        return;
    if (openMenuFromKeyboard(event) || caretByRows(event))
        return;
    pSceneState_->KeyPress(event, pModel_.get());
    restartCaret();
    // The base class ignores the key, so it travels on to the parent widget even when the state
    // has used it. Tab does not come this way: takeKeyEvent stops it.
    QWidget::keyPressEvent(event);
}

void GLWidget::inputMethodEvent(QInputMethodEvent* event)
{
    if (!SAVRIC_CHECK(event) || !SAVRIC_CHECK(pSceneState_) || !SAVRIC_CHECK(pModel_))
        return;
    // Text still being composed arrives as preedit and is passed as provisional. Once the preedit
    // is empty the commit string is passed as final, even if it is empty too.
    bool bPreedit = true;
    QString text = event->preeditString();
    if (text.isEmpty()) {
        text = event->commitString();
        bPreedit = false;
    }
    pSceneState_->InputText(text, pModel_.get(), bPreedit);
    update();
}
