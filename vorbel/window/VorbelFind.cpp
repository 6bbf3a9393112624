// The find bar under the map and the Edit menu's commands that drive it.
#include "view/GLWidget.h"
#include "window/FindBar.h"
#include "window/Vorbel.h"

#include <QAction>
#include <QMenu>
#include <QVBoxLayout>

// Builds the window's centre, the map view with the find bar below it, and the menu entries that
// drive that bar. setupCentre() has to run before setupFindActions(), which connects its actions
// to the bar created here. The view's stretch of 1 gives it the spare height.
void Vorbel::setupCentre()
{
    auto* pCentre = new QWidget(this);
    auto* pLayout = new QVBoxLayout(pCentre);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(widget_, 1);
    pFindBar_ = new FindBar(widget_, pCentre);
    pLayout->addWidget(pFindBar_);
    setCentralWidget(pCentre);
}

void Vorbel::setupFindActions(QMenu* pMenu)
{
    const struct {
        QString strText;
        QKeySequence::StandardKey key;
        void (FindBar::*pSlot)();
    } actions[] = {
        {tr("&Find..."), QKeySequence::Find, &FindBar::open},
        {tr("Find &Next"), QKeySequence::FindNext, &FindBar::findNext},
        {tr("Find Pre&vious"), QKeySequence::FindPrevious, &FindBar::findPrevious},
    };
    pMenu->addSeparator();
    for (const auto& a : actions) {
        QAction* pAction = pMenu->addAction(a.strText);
        // A standard key can stand for several shortcuts on a platform, and setShortcuts() takes
        // them all.
        pAction->setShortcuts(a.key);
        connect(pAction, &QAction::triggered, pFindBar_, a.pSlot);
    }
}
