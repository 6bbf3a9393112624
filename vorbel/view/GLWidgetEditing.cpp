// Editing with the mouse and the caret on screen: a double-click edits a
// node with the caret where it was clicked, a click in the edited node moves
// the caret (Shift extends the selection), and the caret blinks while
// editing, shown again at every key.
#include "view/GLWidget.h"

#include "base/Assert.h"
#include "drivers/CaretGeometry.h"
#include "drivers/OpenGLPainter.h"
#include "model/Node.h"
#include "states/MouseInputStrategy.h"
#include "states/SceneState.h"
#include "view/Model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

using namespace Quenmar::Savric;

// The caret shows and blinks only where keys go, as in any text field: not
// while another widget or program has the focus (nor do its frames cost
// anything there). A blink that cannot change the picture, the edited text
// being out of view or too small to read, draws no frame.
void GLWidget::restartCaret()
{
    bCaretShown_ = true;
    const int nFlash = QApplication::cursorFlashTime();
    if (pSceneState_ == EditingSceneState::Instance() && nFlash > 0 && hasFocus()) {
        if (!pCaretTimer_) {
            pCaretTimer_ = new QTimer(this);
            connect(pCaretTimer_, &QTimer::timeout, this, [this] {
                bCaretShown_ = !bCaretShown_;
                Node* pEdited = pModel_ ? pModel_->ActiveNode() : nullptr;
                if (pEdited && pOpenGLPainter_ && pOpenGLPainter_->ShowsText(pEdited))
                    update();
            });
        }
        pCaretTimer_->start(nFlash / 2);
    } else if (pCaretTimer_) {
        pCaretTimer_->stop();
    }
    update();
}

void GLWidget::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    restartCaret();
}

void GLWidget::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    restartCaret();
}

Node* GLWidget::nodeAt(QPoint pos)
{
    return dynamic_cast<Node*>(pModel_->GlyphAt(pos.x(), pos.y(), pOpenGLPainter_.get()));
}

void GLWidget::placeCaret(Node* pNode, QPoint pos, bool bExtend)
{
    // Loaded text is split into one element a character first; the paint
    // then gives the new elements their places.
    if (pModel_->SplitActiveText())
        renderFrame();
    int nMapX = 0, nMapY = 0;
    mapFromView(pos.x(), pos.y(), nMapX, nMapY);
    const std::uint32_t nIndex = CaretGeometry::IndexAt(pNode, nMapX, nMapY);
    pModel_->SelectText(bExtend ? pNode->SelectionStart() : nIndex, nIndex);
    restartCaret();
}

bool GLWidget::pressInEditedNode(QMouseEvent* event)
{
    if (pSceneState_ != EditingSceneState::Instance() || event->button() != Qt::LeftButton ||
        (event->modifiers() & ~Qt::ShiftModifier))
        return false;
    Node* pActive = pModel_->ActiveNode();
    const QPoint pos = event->position().toPoint();
    if (!pActive || nodeAt(pos) != pActive)
        return false;
    placeCaret(pActive, pos, event->modifiers().testFlag(Qt::ShiftModifier));
    bEditClick_ = true;
    return true;
}

bool GLWidget::releaseAfterEditClick()
{
    if (!bEditClick_)
        return false;
    bEditClick_ = false;
    bMousePressed_ = false;
    bScrollPending_ = false;
    return true;
}

void GLWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!SAVRIC_CHECK(event) || !SAVRIC_CHECK(pModel_) || event->button() != Qt::LeftButton ||
        event->modifiers() != Qt::NoModifier)
        return;
    const QPoint pos = event->position().toPoint();
    Node* pNode = nodeAt(pos);
    if (!pNode)
        return;
    if (pMouseInputStrategy_)
        pMouseInputStrategy_.reset();
    pModel_->SetSelectedNodes({pNode});
    if (pSceneState_ != EditingSceneState::Instance())
        setSceneState(EditingSceneState::Instance(), pModel_.get());
    placeCaret(pNode, pos, false);
    // The release that ends the double-click keeps the editing.
    bEditClick_ = true;
}

QVariant GLWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    Node* pActive = pModel_ ? pModel_->ActiveNode() : nullptr;
    if (query != Qt::ImCursorRectangle || !pActive)
        return QWidget::inputMethodQuery(query);
    QRectF box;
    if (pSceneState_ == EditingSceneState::Instance()) {
        const CaretGeometry::Line caret = CaretGeometry::CaretLine(pActive, pActive->SelectionEnd());
        box = QRectF(caret.x, caret.nBottom, 0, caret.nTop - caret.nBottom);
    } else {
        int x = 0, y = 0, w = 0, h = 0;
        pActive->GetBounds(x, y, w, h);
        box = QRectF(x, y, w, h);
    }
    const QPointF topLeft = Camera::ToView(eye_, QPointF(box.left(), box.bottom()), nViewWidth_, nViewHeight_);
    const QPointF bottomRight = Camera::ToView(eye_, QPointF(box.right(), box.top()), nViewWidth_, nViewHeight_);
    return QRectF(topLeft, bottomRight).toAlignedRect().adjusted(0, 0, 1, 0);
}

bool GLWidget::openMenuFromKeyboard(QKeyEvent* event)
{
    const bool bMenuKey = event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier;
    const bool bShiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    if (!bMenuKey && !bShiftF10)
        return false;
    const QRect cursor = inputMethodQuery(Qt::ImCursorRectangle).toRect();
    emit customContextMenuRequested(rect().contains(cursor.center()) ? cursor.center() : rect().center());
    event->accept();
    return true;
}

// Up and Down take the caret to the position nearest its column in the row
// above or below, from the first or the last row to the start or the end of
// the text; Home and End to the edges of its row, as in any text field (with
// Control the scene state takes them: the start or end of the text). Shift
// extends the selected text.
bool GLWidget::caretByRows(QKeyEvent* event)
{
    const int nKey = event->key();
    const bool bEdge = nKey == Qt::Key_Home || nKey == Qt::Key_End;
    if (pSceneState_ != EditingSceneState::Instance() || (!bEdge && nKey != Qt::Key_Up && nKey != Qt::Key_Down) ||
        (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)))
        return false;
    Node* pActive = pModel_->ActiveNode();
    if (!pActive)
        return false;
    // The elements' places come from the last paint, which may be older
    // than the keys typed (or the split of a loaded text) just before. The
    // frame is drawn here and now, off screen: a repaint waits while the
    // window is not exposed, and a busy window system can keep it so.
    pModel_->SplitActiveText();
    renderFrame();
    const std::uint32_t nCaret = pActive->SelectionEnd();
    std::uint32_t nIndex = 0;
    if (bEdge) {
        nIndex = CaretGeometry::RowEdge(pActive, nCaret, nKey == Qt::Key_Home);
    } else {
        if (caretColumn_.pNode != pActive || caretColumn_.nIndex != nCaret)
            caretColumn_.x = CaretGeometry::CaretLine(pActive, nCaret).x;
        nIndex = CaretGeometry::IndexInNextRow(pActive, nCaret, caretColumn_.x, nKey == Qt::Key_Up);
        caretColumn_.pNode = pActive;
        caretColumn_.nIndex = nIndex;
    }
    pModel_->SelectText(event->modifiers().testFlag(Qt::ShiftModifier) ? pActive->SelectionStart() : nIndex, nIndex);
    restartCaret();
    event->accept();
    return true;
}

void GLWidget::editNode()
{
    if (!SAVRIC_CHECK(pModel_) || !pModel_->ActiveNode())
        return;
    setSceneState(EditingSceneState::Instance(), pModel_.get());
}
