/*
 * Searches the map's nodes while the user types and steps through the hits. Typing and the check
 * boxes lead to search, the buttons and Return to step; both fill hits_ and nCurrent_ from the
 * index and end in showHit, which selects the node and brings it into view. A change of the map
 * only marks the index stale, and the next search or step rebuilds it. nCurrent_ is -1 exactly
 * when there is no hit, so it must be set anew whenever hits_ is.
 */
#include "window/FindBar.h"

#include "base/Assert.h"
#include "model/Node.h"
#include "states/SceneState.h"
#include "view/GLWidget.h"
#include "view/Model.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

using Quenmar::Savric::Node;

FindBar::FindBar(GLWidget* pView, QWidget* pParent) : QWidget(pParent), pView_(pView)
{
    SAVRIC_CHECK(pView_);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(6, 2, 6, 2);
    pLayout->addWidget(new QLabel(tr("Find:"), this));
    pField_ = new QLineEdit(this);
    pField_->setObjectName(QStringLiteral("findField"));
    pField_->setClearButtonEnabled(true);
    pField_->setPlaceholderText(tr("Text in a node"));
    // The filter sees the field's keys before the field does, which lets Return and Escape work
    // the bar.
    pField_->installEventFilter(this);
    pLayout->addWidget(pField_, 1);
    const struct {
        QString strText;
        QString strTip;
        void (FindBar::*pSlot)();
    } buttons[] = {
        {tr("Previous"), tr("Go to the previous node found"), &FindBar::findPrevious},
        {tr("Next"), tr("Go to the next node found"), &FindBar::findNext},
    };
    for (const auto& b : buttons) {
        auto* pButton = new QToolButton(this);
        pButton->setText(b.strText);
        pButton->setToolTip(b.strTip);
        connect(pButton, &QToolButton::clicked, this, b.pSlot);
        pLayout->addWidget(pButton);
    }
    pCounter_ = new QLabel(this);
    pCounter_->setObjectName(QStringLiteral("findCounter"));
    // Room for "No matches" is kept even while the label is empty, so the field does not change
    // width when that text comes and goes.
    pCounter_->setMinimumWidth(fontMetrics().horizontalAdvance(tr("No matches")) + 12);
    pLayout->addWidget(pCounter_);
    pMatchCase_ = new QCheckBox(tr("Match case"), this);
    pMatchAccents_ = new QCheckBox(tr("Match accents"), this);
    pSearchNotes_ = new QCheckBox(tr("In notes"), this);
    pSearchNotes_->setObjectName(QStringLiteral("findInNotes"));
    pSearchNotes_->setToolTip(tr("Find the text in the nodes' notes too"));
    for (QCheckBox* pBox : {pMatchCase_, pMatchAccents_, pSearchNotes_}) {
        // The map gets the focus back, not a box, when the bar closes.
        pBox->setFocusPolicy(Qt::ClickFocus);
        // The options go into the index, not into the lookup, so a toggled box has to mark the
        // index stale before searching.
        connect(pBox, &QCheckBox::toggled, this, [this] {
            markStale();
            search();
        });
        pLayout->addWidget(pBox);
    }
    auto* pClose = new QToolButton(this);
    pClose->setText(tr("Close"));
    pClose->setAutoRaise(true);
    connect(pClose, &QToolButton::clicked, this, &FindBar::closeBar);
    pLayout->addWidget(pClose);

    // textEdited reports the user's changes only; text set by code starts no search.
    connect(pField_, &QLineEdit::textEdited, this, &FindBar::search);
    if (Model* pModel = pView_ ? pView_->document() : nullptr)
        connect(pModel, &Model::mapChanged, this, &FindBar::markStale);
    hide();
}

QString FindBar::counterText() const
{
    return pCounter_->text();
}

MapSearch::Options FindBar::options() const
{
    return MapSearch::Options{pMatchCase_->isChecked(), pMatchAccents_->isChecked(), pSearchNotes_->isChecked()};
}

void FindBar::indexIfStale()
{
    if (!bStale_)
        return;
    search_.Index(pView_->document()->Root(), options());
    bStale_ = false;
}

void FindBar::open()
{
    // Taken before search moves the selection to a hit. Each further letter then searches from the
    // same place instead of from the hit of the letter before.
    pStart_ = pView_->document()->ActiveNode();
    show();
    pField_->setFocus(Qt::ShortcutFocusReason);
    pField_->selectAll();
    // The index stays while the map does: reading a large map's texts again
    // at every opening would keep the user waiting.
    search();
}

// The hits of the text, the current one the first at or after the node
// active when the bar opened.
void FindBar::search()
{
    indexIfStale();
    std::size_t nFirst = 0;
    hits_ = search_.Find(pField_->text(), pStart_, &nFirst);
    nCurrent_ = hits_.empty() ? -1 : int(nFirst);
    showHit();
}

void FindBar::findNext()
{
    step(1);
}

void FindBar::findPrevious()
{
    step(-1);
}

void FindBar::step(int nDirection)
{
    // With the bar closed or the field empty there is nothing to step through: the command opens
    // the bar, which already shows the first hit.
    if (!isVisible() || pField_->text().isEmpty()) {
        open();
        return;
    }
    if (bStale_) {
        // The map changed: find again, going on from the node at hand.
        Node* pCurrent = nCurrent_ >= 0 ? hits_[std::size_t(nCurrent_)] : nullptr;
        indexIfStale();
        hits_ = search_.Find(pField_->text());
        // Compared by address only: the change may have removed the node, so pCurrent must not be
        // followed. If it is no longer a hit, the first hit is shown without a step.
        const auto found = std::find(hits_.begin(), hits_.end(), pCurrent);
        nCurrent_ = found != hits_.end() ? int(found - hits_.begin()) : (hits_.empty() ? -1 : 0);
        if (found == hits_.end()) {
            showHit();
            return;
        }
    }
    if (hits_.empty())
        return;
    const int nCount = int(hits_.size());
    // Wraps at both ends. The count is added because % keeps the sign in C++: from hit 0 of 3 a
    // step back gives -1, then 2, the last hit.
    nCurrent_ = ((nCurrent_ + nDirection) % nCount + nCount) % nCount;
    showHit();
}

void FindBar::showHit()
{
    updateCounter();
    if (nCurrent_ < 0)
        return;
    Node* pHit = hits_[std::size_t(nCurrent_)];
    Model* pModel = pView_->document();
    // Starts at the parent, so a fold on the hit itself stays. The layout is updated after the
    // unfolding and before ensureVisible, which needs the hit's new place.
    for (Node* pAbove = pHit->Parent(); pAbove; pAbove = pAbove->Parent())
        if (pAbove->IsFolded())
            pAbove->SetFolded(false);
    pModel->UpdateLayout();
    pModel->SetSelectedNodes({pHit});
    GLWidget::setSceneState(SelectionSceneState::Instance(), pModel);
    pView_->ensureVisible(pHit);
}

void FindBar::updateCounter()
{
    // Asked first, since an empty field would otherwise read "No matches". nCurrent_ counts from
    // 0: index 2 of 17 hits shows "3 of 17".
    if (pField_->text().isEmpty())
        pCounter_->clear();
    else if (hits_.empty())
        pCounter_->setText(tr("No matches"));
    else
        pCounter_->setText(tr("%1 of %2").arg(nCurrent_ + 1).arg(hits_.size()));
}

void FindBar::closeBar()
{
    hide();
    pView_->setFocus(Qt::OtherFocusReason);
}

// The field keeps the keys it types and edits with and the ones the bar
// answers: no map shortcut (Return makes a node, Delete removes one, Shift
// with Space folds) fires while it has focus.
bool FindBar::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Qt sends ShortcutOverride before it looks for a shortcut; accepting it makes the key arrive
    // as an ordinary KeyPress. Return takes this way to the switch below.
    if (pWatched == pField_ && pEvent->type() == QEvent::ShortcutOverride) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        // Shift and the keypad flag still count as plain, for capitals and the keypad's Enter;
        // Ctrl, Alt and Meta do not.
        const bool bPlain = !(pKey->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        // Function keys (F3 finds again) stay with the window.
        if (bPlain && (!pKey->text().isEmpty() || pKey->key() == Qt::Key_Delete || pKey->key() == Qt::Key_Insert)) {
            pEvent->accept();
            return true;
        }
    }
    if (pWatched == pField_ && pEvent->type() == QEvent::KeyPress) {
        const auto* pKey = static_cast<QKeyEvent*>(pEvent);
        switch (pKey->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            step(pKey->modifiers() & Qt::ShiftModifier ? -1 : 1);
            return true;
        case Qt::Key_Escape:
            closeBar();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
