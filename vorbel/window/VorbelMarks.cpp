// The Node menu's links and icons: setting and removing links, following
// them (web addresses and files through the desktop, maps in the editor,
// nodes in the view) and going back, and adding and removing icons.
#include "drivers/MarkArtwork.h"
#include "io/IMapFormat.h"
#include "io/MapFormats.h"
#include "model/Node.h"
#include "model/NodeMarks.h"
#include "states/SceneState.h"
#include "view/GLWidget.h"
#include "view/Model.h"
#include "window/Vorbel.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

using namespace Quenmar::Savric;

namespace {

// Programs and desktop entries would run rather than open.
bool IsRunnable(const QFileInfo& file)
{
    // The isFile() test keeps folders out, since they commonly carry the executable permission
    // too. A desktop entry counts even without that permission.
    return file.isFile() &&
           (file.isExecutable() || file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0);
}

} // namespace

// Turns an icon's internal name into the text shown in the menu: numbered families are built from
// their prefix, the others come from the table.
QString Vorbel::iconTitle(const QString& qstrIcon)
{
    // The static table is filled once and holds untranslated text; QT_TR_NOOP marks it for
    // translation, and tr() below translates at each call.
    static const QHash<QString, const char*> titles = {
        {QStringLiteral("yes"), QT_TR_NOOP("Yes")},
        {QStringLiteral("no"), QT_TR_NOOP("No")},
        {QStringLiteral("question"), QT_TR_NOOP("Question")},
        {QStringLiteral("warning"), QT_TR_NOOP("Warning")},
        {QStringLiteral("idea"), QT_TR_NOOP("Idea")},
        {QStringLiteral("flag-red"), QT_TR_NOOP("Red Flag")},
        {QStringLiteral("flag-green"), QT_TR_NOOP("Green Flag")},
        {QStringLiteral("flag-blue"), QT_TR_NOOP("Blue Flag")},
        {QStringLiteral("flag-yellow"), QT_TR_NOOP("Yellow Flag")},
        {QStringLiteral("star"), QT_TR_NOOP("Star")},
        {QStringLiteral("stop"), QT_TR_NOOP("Stop")},
        {QStringLiteral("attention"), QT_TR_NOOP("Attention")},
    };
    // Both prefixes are nine characters long, so mid(9) leaves the rest: "priority-1" becomes
    // "Priority 1".
    if (qstrIcon.startsWith(QLatin1String("priority-")))
        return tr("Priority %1").arg(qstrIcon.mid(9));
    if (qstrIcon.startsWith(QLatin1String("progress-")))
        return tr("Progress %1 %").arg(qstrIcon.mid(9));
    // An icon missing from the table yields a null pointer and is shown under its own name.
    const char* pszTitle = titles.value(qstrIcon);
    return pszTitle ? tr(pszTitle) : qstrIcon;
}

// Fills the link and icon menus and adds the icon button to the node tool bar. The tool bar and
// the map view must exist by now, as both are used without a check. The menu commands ask for the
// model when triggered, not here.
void Vorbel::setupMarkActions(QMenu* pNodeMenu)
{
    QMenu* pLinkMenu = pLinkMenu_ = pNodeMenu->addMenu(tr("&Link"));
    QAction* pSet = pLinkMenu->addAction(tr("&Set Link..."), this, &Vorbel::editLink);
    pSet->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    pLinkMenu->addAction(tr("Link to &Active Node"), this, &Vorbel::linkToActiveNode);
    pLinkMenu->addAction(tr("&Remove Link"), this, [this] {
        if (Model* pModel = model())
            pModel->SetLink(QString());
    });
    pLinkMenu->addSeparator();
    QAction* pFollow = pLinkMenu->addAction(tr("&Follow Link"), this, [this] {
        if (Model* pModel = model())
            followLink(pModel->ActiveNode());
    });
    pFollow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    QAction* pBack = pLinkMenu->addAction(tr("&Back"), this, &Vorbel::goBack);
    pBack->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));

    QMenu* pIconMenu = pIconMenu_ = pNodeMenu->addMenu(tr("&Icons"));
    for (const WString& strIcon : BuiltInIcons()) {
        const QString qstrIcon = QString::fromStdU16String(strIcon);
        // The name is captured by value, because the action outlives this turn of the loop.
        pIconMenu->addAction(MarkArtwork::MenuIcon(qstrIcon), iconTitle(qstrIcon), this, [this, qstrIcon] {
            if (Model* pModel = model())
                pModel->AddIcon(qstrIcon);
        });
    }
    pIconMenu->addSeparator();
    pIconMenu->addAction(tr("&Emoji..."), this, &Vorbel::addEmoji);
    pIconMenu->addSeparator();
    QAction* pRemoveLast = pIconMenu->addAction(tr("Remove &Last Icon"), this, [this] {
        if (Model* pModel = model())
            pModel->RemoveIcons(false);
    });
    pIconMenu->addAction(tr("Remove &All Icons"), this, [this] {
        if (Model* pModel = model())
            pModel->RemoveIcons(true);
    });

    // On the node bar, so it shows and hides with the node commands.
    QToolBar* pToolBar = pNodeToolBar_;
    pToolBar->addSeparator();
    auto* pButton = new QToolButton(pToolBar);
    // The button opens the same menu as the Node menu's entry, so the two offer the same icons.
    pButton->setMenu(pIconMenu);
    pButton->setPopupMode(QToolButton::InstantPopup);
    pButton->setIcon(MarkArtwork::MenuIcon(QStringLiteral("star")));
    pButton->setToolTip(tr("Add an icon"));
    pToolBar->addWidget(pButton);
    pToolBar->addAction(pRemoveLast);
    connect(widget_, &GLWidget::linkClicked, this, &Vorbel::followLink);
    // A map file dropped on the view takes the same delayed path as one dropped on the window.
    connect(widget_, &GLWidget::mapFileDropped, this, &Vorbel::openDroppedMap);
}

void Vorbel::editLink()
{
    Model* pModel = model();
    Node* pActive = pModel ? pModel->ActiveNode() : nullptr;
    if (!pActive)
        return;
    bool bOk = false;
    const QString qstrLink =
        QInputDialog::getText(this, tr("Set Link"), tr("Web address, file, or #ID_ and the number of a node:"),
                              QLineEdit::Normal, QString::fromStdU16String(pActive->Link()), &bOk);
    // The flag tells Cancel from an empty answer: Cancel leaves the link alone, while OK on an
    // empty field sets an empty link, just as Remove Link does.
    if (bOk)
        pModel->SetLink(qstrLink);
}

// The nodes selected besides the active one link to it.
void Vorbel::linkToActiveNode()
{
    Model* pModel = model();
    Node* pActive = pModel ? pModel->ActiveNode() : nullptr;
    // Two selected nodes are the least that works: one to link from and the active one to link to.
    if (!pActive || pModel->SelectedNodes().size() < 2) {
        statusBar()->showMessage(tr("Select the nodes to link from, then the node to link to."), 5000);
        return;
    }
    // The last selected node is taken to be the active one and left out: with A, B and C selected
    // and C active, the sources are A and B. The list is a copy because the loop below changes the
    // selection.
    const Model::NodeList vSources(pModel->SelectedNodes().begin(), pModel->SelectedNodes().end() - 1);
    const QString qstrLink = QString::fromStdU16String(NodeLink(pActive->Id()));
    for (Node* pSource : vSources) {
        // SetLink() is given no node, so each source is made the selection before its link is set.
        pModel->SetSelectedNodes({pSource});
        pModel->SetLink(qstrLink);
    }
    Model::NodeList vAll = vSources;
    // The active node goes back in last, which restores the order the selection had before the
    // loop.
    vAll.push_back(pActive);
    pModel->SetSelectedNodes(vAll);
    widget_->update();
}

void Vorbel::addEmoji()
{
    Model* pModel = model();
    if (!pModel || !pModel->ActiveNode())
        return;
    bool bOk = false;
    const QString qstrEmoji =
        QInputDialog::getText(this, tr("Add Emoji"), tr("Emoji:"), QLineEdit::Normal, QString(), &bOk).trimmed();
    if (!bOk || qstrEmoji.isEmpty())
        return;
    // The text was trimmed above, so surrounding spaces do not make an emoji fail this test. Names
    // of built-in icons are turned down here as well, since the kind has to be Emoji.
    if (IconKindOf(qstrEmoji.toStdU16String()) != IconKind::Emoji) {
        QMessageBox::warning(this, tr("Add Emoji"), tr("\"%1\" is not an emoji.").arg(qstrEmoji));
        return;
    }
    pModel->AddIcon(qstrEmoji);
}

void Vorbel::refuseLink(const QString& qstrLink, const QString& qstrReason)
{
    QMessageBox::warning(this, tr("Follow Link"),
                         tr("The link \"%1\" cannot be followed: %2").arg(qstrLink, qstrReason));
}

// Only ever on the user's click or command: opening a map never follows a link.
void Vorbel::followLink(Node* pNode)
{
    // Sorts a link by kind and hands it on: nodes to goToNode(), files and maps to
    // followFileLink(), addresses to the desktop. A missing node or an empty link ends quietly, so
    // callers may pass the active node unchecked.
    Model* pModel = model();
    if (!pModel || !pNode || pNode->Link().empty())
        return;
    const QString qstrLink = QString::fromStdU16String(pNode->Link());
    // Tested before the kinds are told apart, so one message serves every kind of broken link.
    if (pModel->LinkIsBroken(pNode)) {
        refuseLink(qstrLink, tr("its target no longer exists."));
        return;
    }
    switch (LinkKindOf(pNode->Link())) {
    case LinkKind::None:
        return;
    case LinkKind::Node:
        goToNode(pModel->LinkedNode(pNode));
        return;
    case LinkKind::Url: {
        const QUrl url(qstrLink);
        // Being a well-formed URL is not enough: the link must also pass IsWebAddress() before the
        // desktop gets it.
        if (!url.isValid() || !IsWebAddress(pNode->Link())) {
            refuseLink(qstrLink, tr("only web and mail addresses are opened."));
            return;
        }
        QDesktopServices::openUrl(url);
        return;
    }
    case LinkKind::File:
    case LinkKind::MapNode:
        followFileLink(pNode, qstrLink);
        return;
    }
}

void Vorbel::followFileLink(Node* pNode, const QString& qstrLink)
{
    Model* pModel = model();
    // The path and the node number are read before load() replaces the map that pNode belongs to;
    // pNode is not used after that.
    const QString qstrPath = pModel->LinkedPath(pNode);
    const int nNodeId = LinkedNodeId(pNode->Link());
    // A file that some format can read opens in this window, replacing the current map, instead of
    // going to the desktop.
    if (MapFormats::Standard().ForFile(qstrPath, IMapFormat::CanRead)) {
        // The user may cancel at the save question, and load() reports its own failure, so neither
        // case needs another message here.
        if (!maybeSave() || !load(qstrPath))
            return;
        // Zero means the link names no node, and opening the map was all it asked for.
        if (nNodeId == 0)
            return;
        // The number is looked up in the newly loaded map. If it is not found, that map stays open
        // and the user is told.
        if (Node* pTarget = model()->NodeWithId(nNodeId))
            goToNode(pTarget);
        else
            refuseLink(qstrLink, tr("the map holds no such node."));
        return;
    }
    // A node number makes sense only inside a map, so such a link is refused rather than opened
    // without its node.
    if (nNodeId != 0) {
        refuseLink(qstrLink, tr("the file is not a map."));
        return;
    }
    // This has to come before openUrl(), which leaves it to the desktop what to do with the file.
    if (IsRunnable(QFileInfo(qstrPath))) {
        refuseLink(qstrLink, tr("programs are not started from a map."));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(qstrPath));
}

void Vorbel::goToNode(Node* pTarget)
{
    // The model moves first; if it declines, the scene state and the view stay as they were.
    Model* pModel = model();
    if (!pModel || !pModel->GoToNode(pTarget))
        return;
    GLWidget::setSceneState(SelectionSceneState::Instance(), pModel);
    widget_->ensureVisible(pTarget);
    widget_->update();
}

void Vorbel::goBack()
{
    Model* pModel = model();
    if (!pModel || !pModel->GoBack())
        return;
    GLWidget::setSceneState(SelectionSceneState::Instance(), pModel);
    // GoBack() has already changed the active node, so this scrolls to the node returned to, not
    // the one left.
    widget_->ensureVisible(pModel->ActiveNode());
    widget_->update();
}
