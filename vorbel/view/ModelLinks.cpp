// The Model's links and icons: editing them, where a link leads, whether its
// target still exists, and going to linked nodes and back.
#include "view/Model.h"

#include "base/Assert.h"
#include "model/Document.h"
#include "model/NodeMarks.h"
#include "model/TreeWalk.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

using namespace Quenmar::Savric;

// Edits links and icons through Commit, resolves a node's link to a node, a path or a URL, and
// travels along links. LinkKindOf picks the route: LinkedNode serves links to nodes, LinkedPath
// those to files and to nodes of other maps, and LinkUrl and LinkIsBroken build on these. GoToNode
// pushes the node it leaves on vBack_ and GoBack pops it. Both check with IsInMap before Reveal
// shows the target.
bool Model::SetLink(const QString& qstrLink)
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    return Commit(pDocument_->SetLink(qstrLink.trimmed().toStdU16String()));
}

bool Model::AddIcon(const QString& qstrIcon)
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    return Commit(pDocument_->AddIcon(qstrIcon.toStdU16String()));
}

bool Model::RemoveIcons(bool bAll)
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    return Commit(pDocument_->RemoveIcons(bAll));
}

// Walks the tree from the root and stops at the first match. Ids of zero and below are not
// searched for and give null, as does an id that is not in the tree.
Node* Model::NodeWithId(int nId) const
{
    Node* pFound = nullptr;
    if (nId > 0 && Root())
        WalkTree(Root(), [&](Node* pNode, int) {
            if (pNode->Id() != nId)
                return WalkStep::Descend;
            pFound = pNode;
            return WalkStep::Stop;
        });
    return pFound;
}

Node* Model::LinkedNode(const Node* pNode) const
{
    if (!pNode || LinkKindOf(pNode->Link()) != LinkKind::Node)
        return nullptr;
    return NodeWithId(LinkedNodeId(pNode->Link()));
}

QString Model::LinkedPath(const Node* pNode) const
{
    if (!pNode)
        return QString();
    const LinkKind kind = LinkKindOf(pNode->Link());
    if (kind != LinkKind::File && kind != LinkKind::MapNode)
        return QString();
    const QString qstrFile = QString::fromStdU16String(LinkedFile(pNode->Link()));
    QString qstrPath = qstrFile;
    if (qstrFile.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(qstrFile);
        if (!url.isLocalFile())
            return QString();
        qstrPath = url.toLocalFile();
    }
    if (qstrPath.isEmpty())
        return QString();
    // A relative path starts in the map's folder (nowhere for a map in no file).
    if (QDir::isRelativePath(qstrPath)) {
        if (qstrMapFile_.isEmpty())
            return QString();
        // For a map in /home/maps, the link ../pics/b.png gives /home/maps/../pics/b.png, which
        // cleanPath shortens to /home/pics/b.png.
        qstrPath = QFileInfo(qstrMapFile_).dir().filePath(qstrPath);
    }
    return QDir::cleanPath(qstrPath);
}

QUrl Model::LinkUrl(const Node* pNode) const
{
    if (!pNode)
        return QUrl();
    // An address that IsWebAddress turns down gives an empty URL here and is not tried as a path.
    if (LinkKindOf(pNode->Link()) == LinkKind::Url)
        return IsWebAddress(pNode->Link()) ? QUrl(QString::fromStdU16String(pNode->Link())) : QUrl();
    const QString qstrPath = LinkedPath(pNode);
    return qstrPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(qstrPath);
}

// Addresses cannot be checked without going there; files and nodes can.
bool Model::LinkIsBroken(const Node* pNode) const
{
    if (!pNode)
        return false;
    switch (LinkKindOf(pNode->Link())) {
    case LinkKind::None:
    case LinkKind::Url:
        return false;
    case LinkKind::Node:
        return !LinkedNode(pNode);
    case LinkKind::File:
    case LinkKind::MapNode:
        break;
    }
    const QString qstrPath = LinkedPath(pNode);
    // An empty path counts as broken, which includes a relative link in a map that has no file
    // yet.
    return qstrPath.isEmpty() || !QFileInfo::exists(qstrPath);
}

bool Model::HitsLinkMark(const Node* pNode, int nMapX, int nMapY) const
{
    if (!pNode || pNode->Link().empty())
        return false;
    int nX = 0, nY = 0, nSize = 0;
    pNode->LinkMarkBox(nX, nY, nSize);
    // The box is in the node's frame, y down from its top edge; the map's y goes up.
    const int nLeft = pNode->X() + nX;
    // For a node at Y 100 with height 20 and nY 5, the mark's top is at 115; with size 10 it
    // reaches down to 105, both edges included.
    const int nTop = pNode->Y() + pNode->Height() - nY;
    return nLeft <= nMapX && nMapX <= nLeft + nSize && nTop - nSize <= nMapY && nMapY <= nTop;
}

bool Model::GoToNode(Node* pTarget)
{
    if (!pTarget || !IsInMap(pTarget))
        return false;
    // Going to the node that is already active adds no entry, so GoBack does not seem to stand
    // still.
    if (Node* pActive = ActiveNode(); pActive && pActive != pTarget)
        vBack_.push_back(pActive);
    Reveal(pTarget);
    return true;
}

bool Model::CanGoBack() const
{
    return !vBack_.empty();
}

// Nodes deleted since are passed over.
bool Model::GoBack()
{
    while (!vBack_.empty()) {
        Node* pNode = vBack_.back();
        // The node being left is not pushed, so repeated calls lead further back instead of
        // switching between two nodes.
        vBack_.pop_back();
        if (IsInMap(pNode)) {
            Reveal(pNode);
            return true;
        }
    }
    return false;
}

bool Model::IsInMap(const Node* pNode) const
{
    const Node* pRoot = Root();
    return pNode && pRoot && (pNode == pRoot || pNode->IsAncestor(pRoot));
}

void Model::Reveal(Node* pNode)
{
    // Opens the folded nodes above the target, but leaves the target's own fold alone.
    for (Node* pAncestor = pNode->Parent(); pAncestor; pAncestor = pAncestor->Parent())
        if (pAncestor->IsFolded())
            pAncestor->SetFolded(false);
    pDocument_->SetSelectedNodes({pNode});
    Activate(pNode);
    emit mapChanged();
}
