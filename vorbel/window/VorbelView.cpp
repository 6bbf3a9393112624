// How the main window follows the view, the model and the clipboard: action
// states, the active node's format, zoom and full-screen mode.
#include "base/Assert.h"
#include "model/GlyphContent.h"
#include "model/Node.h"
#include "notes/NotePanel.h"
#include "states/SceneState.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontComboBox>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>

using Quenmar::Savric::Character;
using Quenmar::Savric::Node;

bool Vorbel::clipboardHasText() const
{
    const QClipboard* pClipboard = QApplication::clipboard();
    return pClipboard && !pClipboard->text().isEmpty();
}

// Asking the clipboard is a round trip to the X server: it is asked when it
// changes, not on every change of the scene state.
void Vorbel::clipboardDataChanged()
{
    bClipboardHasText_ = clipboardHasText();
    if (actionPaste)
        actionPaste->setEnabled(bClipboardHasText_);
}

// Node commands act in the selection state only; pasting needs a node being
// selected or edited.
void Vorbel::sceneStateChanged(const SceneState* pSceneState)
{
    if (!SAVRIC_CHECK(pSceneState))
        return;
    const bool bSelection = pSceneState == SelectionSceneState::Instance();
    const bool bEditing = pSceneState == EditingSceneState::Instance();
    enableNodeActions(bSelection);
    if (actionPaste)
        actionPaste->setEnabled((bSelection || bEditing) && bClipboardHasText_);
}

void Vorbel::enableNodeActions(bool b)
{
    if (!SAVRIC_CHECK(actionNewNode) || !SAVRIC_CHECK(actionBeforeNewNode) || !SAVRIC_CHECK(actionInsertChildNode) ||
        !SAVRIC_CHECK(actionDeleteNode))
        return;
    actionNewNode->setEnabled(b);
    actionBeforeNewNode->setEnabled(b);
    actionInsertChildNode->setEnabled(b);
    actionDeleteNode->setEnabled(b);
}

// Shows the format of the node's first character, or the node's own font when
// it has no text.
void Vorbel::activeNodeChanged(const Node* pGlyph)
{
    if (!pGlyph) {
        enableFormatControls(false);
        return;
    }
    Model* pModel = model();
    if (!pModel || !SAVRIC_CHECK(comboFont) || !SAVRIC_CHECK(comboSize))
        return;
    enableFormatControls(true);

    QString strFamily;
    int nHeight = 0;
    int nStyle = 0;
    QColor color;
    if (const Character* pChar = pGlyph->FirstCharacter()) {
        Quenmar::Savric::WString strName;
        pModel->GetFontFamily(pChar->FontFamily(), strName);
        strFamily = QString::fromStdU16String(strName);
        nHeight = pChar->FontHeight();
        nStyle = pChar->Style();
        color = QColor::fromRgba(pChar->GetColor());
    } else {
        const Quenmar::Savric::FontSpec& font = pGlyph->Font();
        strFamily = QString::fromStdU16String(font.family);
        nHeight = font.height;
        nStyle = font.style;
        color = QColor::fromRgba(font.color);
    }

    showFamily(strFamily);
    colorChanged(color);
    const QString strHeight = QString::number(nHeight);
    const int nIndex = comboSize->findText(strHeight);
    if (nIndex >= 0)
        comboSize->setCurrentIndex(nIndex);
    else
        comboSize->setEditText(strHeight);
    nodeStyleChanged(static_cast<Quenmar::Savric::Int16>(nStyle));
    widget_->ensureVisible(pGlyph);
}

// A family that is not installed is drawn in the font Qt falls back to: the
// box shows that one, while the node keeps the family it names.
void Vorbel::showFamily(const QString& strFamily)
{
    strNodeFamily_ = strFamily;
    strShownFallback_.clear();
    int nIndex = comboFont->findText(strFamily, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (nIndex < 0 && !strFamily.isEmpty()) {
        strShownFallback_ = QFontInfo(QFont(strFamily)).family();
        nIndex = comboFont->findText(strShownFallback_, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }
    comboFont->setCurrentIndex(nIndex);
    comboFont->setToolTip(strShownFallback_.isEmpty()
                              ? QString()
                              : tr("%1 is not installed; drawn in %2").arg(strFamily, strShownFallback_));
}

void Vorbel::enableFormatControls(bool b)
{
    for (QWidget* pWidget : {static_cast<QWidget*>(comboFont), static_cast<QWidget*>(comboSize)})
        if (pWidget)
            pWidget->setEnabled(b);
    for (QAction* pAction :
         {actionTextBold, actionTextItalic, actionTextUnderline, actionTextColor, actionImage, actionFolding})
        if (pAction)
            pAction->setEnabled(b);
}

void Vorbel::nodeStyleChanged(Quenmar::Savric::Int16 nStyle)
{
    if (!SAVRIC_CHECK(actionTextBold) || !SAVRIC_CHECK(actionTextItalic) || !SAVRIC_CHECK(actionTextUnderline))
        return;
    actionTextBold->setChecked(nStyle & 1);
    actionTextItalic->setChecked(nStyle & 2);
    actionTextUnderline->setChecked(nStyle & 4);
}

void Vorbel::fullscreen()
{
    if (!SAVRIC_CHECK(actionFullscreen))
        return;
    if (isFullScreen())
        toNormalscreen();
    else
        toFullscreen();
}

// Only the map and the View Actions bar stay; Escape (and F11 when that bar
// floats away from the window) return to the normal window.
void Vorbel::toFullscreen()
{
    // Modality may only change while the window is hidden; the window system
    // keeps the list of modal windows by it.
    hide();
    setWindowFlags(Qt::Window);
    setWindowState(windowState() | Qt::WindowFullScreen);
    setWindowModality(Qt::ApplicationModal);
    menuBar()->hide();
    statusBar()->hide();
    for (QToolBar* pToolBar : {pFileToolBar_, pEditToolBar_, pFormatToolBar_, pNodeToolBar_, pFontToolBar_})
        pToolBar->hide();
    bNotesBeforeFullscreen_ = !pNotePanel_->isHidden();
    pNotePanel_->hide();
    pViewToolBar_->show();
    show();
    actionFullscreen->setChecked(true);

    delete pShortcutF11_;
    pShortcutF11_ = nullptr;
    delete pShortcutEscape_;
    if (pViewToolBar_->isFloating()) {
        pShortcutF11_ = new QShortcut(QKeySequence(Qt::Key_F11), this);
        connect(pShortcutF11_, &QShortcut::activated, this, &Vorbel::toNormalscreen);
    }
    pShortcutEscape_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(pShortcutEscape_, &QShortcut::activated, this, &Vorbel::toNormalscreen);
}

void Vorbel::toNormalscreen()
{
    hide();
    setWindowModality(Qt::NonModal);
    setWindowState(windowState() & ~Qt::WindowFullScreen);
    setWindowFlags(Qt::Window);
    menuBar()->show();
    statusBar()->show();
    pViewToolBar_->hide();
    for (QToolBar* pToolBar : {pFileToolBar_, pEditToolBar_, pFormatToolBar_, pNodeToolBar_, pFontToolBar_})
        pToolBar->show();
    pNotePanel_->setVisible(bNotesBeforeFullscreen_);
    show();
    actionFullscreen->setChecked(false);

    // The shortcuts may be what called this: let them go once the event is done.
    for (QShortcut* pShortcut : {pShortcutF11_, pShortcutEscape_})
        if (pShortcut)
            pShortcut->deleteLater();
    pShortcutF11_ = nullptr;
    pShortcutEscape_ = nullptr;
}
