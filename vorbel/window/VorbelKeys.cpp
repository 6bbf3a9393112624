// The keyboard preferences of the main window.
#include "base/Assert.h"
#include "desktop/Settings.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

// Offers two exclusive ways for the arrow keys to move, and keeps the model and the stored
// settings in step with the choice. Setup reads the stored value, checks the matching entry and
// tells the model; later toggles update both.
const QString kArrowKeysKey = QStringLiteral("arrow-keys");
const QString kBySiblingOrder = QStringLiteral("by-sibling-order");
const QString kOnScreen = QStringLiteral("on-screen");

} // namespace

// The choice takes effect and is stored at once, like a preference dialog's.
void Vorbel::setupArrowKeyActions(QMenu* pNodeMenu)
{
    if (!SAVRIC_CHECK(pNodeMenu))
        return;
    QMenu* pMenu = pNodeMenu->addMenu(tr("&Arrow Keys"));
    auto* pGroup = new QActionGroup(pMenu);
    QAction* pOnScreen = pMenu->addAction(tr("On &Screen"));
    QAction* pByOrder = pMenu->addAction(tr("By Sibling &Order"));
    for (QAction* pAction : {pOnScreen, pByOrder}) {
        pAction->setCheckable(true);
        pGroup->addAction(pAction);
    }
    const ProgramSettings settings;
    // Anything but the sibling-order value, including a missing or unknown one, selects the
    // on-screen way.
    const bool bOnScreen = settings.value(kArrowKeysKey, kOnScreen).toString() != kBySiblingOrder;
    (bOnScreen ? pOnScreen : pByOrder)->setChecked(true);
    if (Model* pModel = model())
        pModel->SetArrowKeysOnScreen(bOnScreen);
    // Connected after the initial setChecked(), so starting up stores nothing. The group is
    // exclusive, so picking either entry toggles this one, and one connection covers both.
    connect(pOnScreen, &QAction::toggled, this, [this](bool bChecked) {
        if (Model* pModel = model())
            pModel->SetArrowKeysOnScreen(bChecked);
        ProgramSettings().setValue(kArrowKeysKey, bChecked ? kOnScreen : kBySiblingOrder);
    });
}
