/*
 * Keeps the text field and the active node's note in step, both ways. Model signals lead to
 * follow(), which loads a note into the field; typing leads to noteEdited(), which turns the field
 * into markup and hands it to the model. pShown_ and qstrShown_ record what the field stands for,
 * so either direction can tell an echo from a real change, and bLoading_ silences the typing path
 * during a load. The undo step ends when the field loses the focus or another node is shown.
 */
#include "notes/NotePanel.h"

#include "model/Node.h"
#include "notes/NoteEditor.h"
#include "notes/NoteHtml.h"
#include "view/Model.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

using Quenmar::Savric::Node;

namespace {

// Ends the note's undo step when the field loses the focus.
class FocusWatch : public QObject {
public:
    FocusWatch(QObject* pParent, std::function<void()> onFocusOut)
        : QObject(pParent), onFocusOut_(std::move(onFocusOut))
    {
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::FocusOut)
            onFocusOut_();
        // Passed on, so the editor still handles its own loss of focus.
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<void()> onFocusOut_;
};

} // namespace

NotePanel::NotePanel(Model* pModel, QWidget* pParent) : QDockWidget(tr("Note"), pParent), pModel_(pModel)
{
    setObjectName(QStringLiteral("notePanel"));
    auto* pContent = new QWidget(this);
    auto* pLayout = new QVBoxLayout(pContent);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    // Made before the bar, since makeFormatBar() connects the buttons to it.
    pEditor_ = new NoteEditor(pContent);
    pEditor_->setObjectName(QStringLiteral("noteEditor"));
    pEditor_->setPlaceholderText(tr("No note"));
    pLayout->addWidget(makeFormatBar(), 0);
    pLayout->addWidget(pEditor_, 1);
    setWidget(pContent);

    pEditor_->installEventFilter(new FocusWatch(this, [this] { endStep(); }));
    connect(pEditor_, &QTextEdit::textChanged, this, &NotePanel::noteEdited);
    // The node comes with the signal: the model makes it active after telling.
    connect(pModel_, &Model::activeNodeChanged, this, &NotePanel::follow);
    connect(pModel_, &Model::mapChanged, this, [this] { follow(pModel_->ActiveNode()); });
    follow(pModel_->ActiveNode());
}

QWidget* NotePanel::makeFormatBar()
{
    // Buttons, not a tool bar: the window's tool bars are its own.
    auto* pBar = new QWidget(this);
    auto* pRow = new QHBoxLayout(pBar);
    pRow->setContentsMargins(2, 2, 2, 2);
    pRow->setSpacing(2);
    const auto addButton = [&](const QString& qstrText) {
        auto* pAction = new QAction(qstrText, pBar);
        auto* pButton = new QToolButton(pBar);
        pButton->setDefaultAction(pAction);
        pButton->setAutoRaise(true);
        // A click must not take the focus from the field: that would end the undo step in the
        // middle of an edit.
        pButton->setFocusPolicy(Qt::NoFocus);
        pRow->addWidget(pButton);
        return pAction;
    };
    const struct {
        QString qstrText;
        void (NoteEditor::*pToggle)();
    } styles[] = {
        {tr("Bold"), &NoteEditor::toggleBold},
        {tr("Italic"), &NoteEditor::toggleItalic},
        {tr("Underline"), &NoteEditor::toggleUnderline},
    };
    // In the order of styles: the lambda below picks the buttons by index. Its setChecked() emits
    // no triggered signal, so showing a format does not toggle it again.
    QList<QAction*> styleActions;
    for (const auto& a : styles) {
        QAction* pAction = addButton(a.qstrText);
        pAction->setCheckable(true);
        connect(pAction, &QAction::triggered, pEditor_, a.pToggle);
        styleActions.append(pAction);
    }
    connect(addButton(tr("Link...")), &QAction::triggered, this, &NotePanel::editLink);
    pRow->addSpacing(8);
    connect(addButton(tr("Bullet List")), &QAction::triggered, this, [this] { toggleList(false); });
    connect(addButton(tr("Numbered List")), &QAction::triggered, this, [this] { toggleList(true); });
    pRow->addStretch(1);
    // The buttons show the format where the caret is.
    connect(pEditor_, &QTextEdit::currentCharFormatChanged, this, [styleActions](const QTextCharFormat& format) {
        styleActions[0]->setChecked(format.fontWeight() >= QFont::Bold);
        styleActions[1]->setChecked(format.fontItalic());
        styleActions[2]->setChecked(format.fontUnderline());
    });
    return pBar;
}

void NotePanel::editLink()
{
    bool bOk = false;
    const QString qstrAddress = QInputDialog::getText(this, tr("Link"), tr("Address of the link (empty: no link):"),
                                                      QLineEdit::Normal, pEditor_->currentLink(), &bOk)
                                    .trimmed();
    if (bOk)
        pEditor_->setLink(qstrAddress);
}

// Goes by the list at the caret: in a bullet list the bullet button takes the paragraph out, while
// the numbered button falls through to createList() and makes a decimal list.
void NotePanel::toggleList(bool bOrdered)
{
    QTextCursor cursor = pEditor_->textCursor();
    const QTextListFormat::Style style = bOrdered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc;
    if (QTextList* pList = cursor.currentList(); pList && pList->format().style() == style) {
        // The same list again takes the paragraph out of it.
        QTextBlockFormat format = cursor.blockFormat();
        // remove() adds the list's indent to the paragraph's own, so the format copied before is
        // written back with indent 0. That copy still names the list, hence the object index -1.
        pList->remove(cursor.block());
        format.setIndent(0);
        format.setObjectIndex(-1);
        cursor.setBlockFormat(format);
        return;
    }
    cursor.createList(style);
}

void NotePanel::follow(const Node* pNode)
{
    const QString qstrNote = pNode ? QString::fromStdU16String(pNode->Note()) : QString();
    if (pNode == pShown_ && qstrNote == qstrShown_)
        return;
    if (pNode != pShown_)
        endStep();
    // Moving between nodes without notes leaves the empty field as it is:
    // loading it anew lays out and repaints the panel on every key.
    const bool bStaysEmpty = qstrNote.isEmpty() && qstrShown_.isEmpty() && pEditor_->document()->isEmpty();
    pShown_ = pNode;
    qstrShown_ = qstrNote;
    // White space alone is stored as an empty note, so both texts can be empty while the field is
    // not; it is then loaded anew to clear it.
    if (!bStaysEmpty) {
        // setHtml() emits textChanged; without the flag, merely showing a note could write it back
        // to the map.
        bLoading_ = true;
        pEditor_->setHtml(qstrNote);
        pEditor_->moveCursor(QTextCursor::End);
        bLoading_ = false;
    }
    pEditor_->setReadOnly(!pNode);
}

void NotePanel::noteEdited()
{
    if (bLoading_)
        return;
    Node* pNode = pModel_->ActiveNode();
    if (!pNode || pNode != pShown_) {
        follow(pNode);
        return;
    }
    const QString qstrNote = NoteHtml(*pEditor_->document());
    // A space typed into an empty field ends here: the markup is still empty.
    if (qstrNote == qstrShown_)
        return;
    // Set before the call: should the model answer with mapChanged, follow() finds nothing new and
    // does not reload the field, which would move the caret to the end.
    qstrShown_ = qstrNote;
    pModel_->ChangeNote(pNode, qstrNote.toStdU16String());
}

void NotePanel::endStep()
{
    pModel_->EndEditStep();
}
