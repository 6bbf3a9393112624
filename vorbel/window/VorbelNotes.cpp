// The note panel beside the map, View ▸ Note Panel and Node ▸ Edit Note.
#include "notes/NoteEditor.h"
#include "notes/NotePanel.h"
#include "notes/NoteTip.h"
#include "view/GLWidget.h"
#include "window/Vorbel.h"

#include <QAction>
#include <QMenu>

// Builds the docked note panel on the right, attaches a NoteTip to the map view, and adds the
// panel's toggle to one menu and the edit command to the other.
void Vorbel::setupNotes(QMenu* pViewMenu, QMenu* pNodeMenu)
{
    pNotePanel_ = new NotePanel(model(), this);
    addDockWidget(Qt::RightDockWidgetArea, pNotePanel_);
    new NoteTip(widget_);

    QAction* pToggle = pNotePanel_->toggleViewAction();
    pToggle->setText(tr("&Note Panel"));
    pToggle->setObjectName(QStringLiteral("notePanelToggle"));
    pViewMenu->addSeparator();
    pViewMenu->addAction(pToggle);

    pNodeMenu->addSeparator();
    QAction* pEdit = pNodeMenu->addAction(tr("Edit No&te"));
    pEdit->setObjectName(QStringLiteral("editNote"));
    pEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    connect(pEdit, &QAction::triggered, this, [this] {
        // A hidden dock cannot take the focus, so the panel is shown first; raising it brings it
        // forward when it is tabbed with other docks.
        pNotePanel_->show();
        pNotePanel_->raise();
        pNotePanel_->editor()->setFocus(Qt::ShortcutFocusReason);
    });
}
