// Dropping dragged nodes on the view: where they would go, the markers that
// show it, and the move itself.
#include "view/GLWidget.h"

#include "base/Assert.h"
#include "drivers/OpenGLPainter.h"
#include "model/Node.h"
#include "view/Model.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

#include <GL/gl.h>

using namespace Quenmar::Savric;

namespace {

// Packed as alpha, red, green, blue from the high byte down: the leading B4 is the alpha of 180,
// so the node under the marker shows through.
constexpr Color kDropFill = 0xB450FF50;    // (80, 255, 80, 180)
constexpr Color kDropOutline = 0xFF32C832; // (50, 200, 50, 255)
constexpr int kDropBarWidth = 150;
constexpr int kDropBarHeight = 20;

// A node's rectangle in map units. Map y grows upward, so x and y are the left and bottom edges
// and y + h is the top.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};

Box BoundsOf(Node* pNode)
{
    Box box;
    pNode->GetBounds(box.x, box.y, box.w, box.h);
    return box;
}

// The root never lies right of its parent.
bool RightOfParent(Node* pNode)
{
    // Compares left edges, so a node level with its parent counts as left of it.
    return pNode->Parent() && BoundsOf(pNode).x > BoundsOf(pNode->Parent()).x;
}

} // namespace

void GLWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (!SAVRIC_CHECK(event) || !SAVRIC_CHECK(pModel_))
        return;
    // Dragged files and addresses come first because they need no selected node, which the check
    // below demands.
    if (takeUrlDrag(event, false))
        return;
    if (pModel_->SelectedNodes().empty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

// Hit-tests in view pixels, then asks the model for parent and sibling in map units. The sibling
// is written only on success, so after a null result the caller holds null in both.
Node* GLWidget::dropTargetAt(int x, int y, Node** ppPrevious)
{
    *ppPrevious = nullptr;
    auto* pNode = dynamic_cast<Node*>(pModel_->GlyphAt(x, y, pOpenGLPainter_.get()));
    if (!pNode)
        return nullptr;
    int nMapX = 0, nMapY = 0;
    mapFromView(x, y, nMapX, nMapY);
    Node* pPrevious = nullptr;
    Node* pParent = pModel_->FindDropTarget(nMapX, nMapY, pNode, &pPrevious);
    if (!pParent)
        return nullptr;
    // One selected node that may not move there refuses the whole drop.
    for (Node* pSelected : pModel_->SelectedNodes())
        if (!pModel_->CanMove(pSelected, pParent, pPrevious))
            return nullptr;
    *ppPrevious = pPrevious;
    return pParent;
}

void GLWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (!SAVRIC_CHECK(event) || !SAVRIC_CHECK(pModel_))
        return;
    if (takeUrlDrag(event, false))
        return;
    const QPoint pos = event->position().toPoint();
    pDragNode_ = nullptr;
    // Kept in members because drawDropMarkers reads them; a refused position clears both, and the
    // markers go.
    pDropParent_ = dropTargetAt(pos.x(), pos.y(), &pDropBefore_);
    if (pDropParent_) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        pDragNode_ = pModel_->ActiveNode();
    } else {
        event->ignore();
    }
    update();
}

void GLWidget::dropEvent(QDropEvent* event)
{
    if (!SAVRIC_CHECK(event) || !SAVRIC_CHECK(pModel_))
        return;
    if (takeUrlDrag(event, true))
        return;
    const QPoint pos = event->position().toPoint();
    Node* pPrevious = nullptr;
    // The target is worked out again at the release point, by the same rules as while hovering.
    Node* pParent = dropTargetAt(pos.x(), pos.y(), &pPrevious);
    if (!pParent) {
        event->ignore();
        return;
    }
    if (pModel_->GlyphAt(pos.x(), pos.y(), pOpenGLPainter_.get())) {
        int nMapX = 0, nMapY = 0;
        mapFromView(pos.x(), pos.y(), nMapX, nMapY);
        // Beside the root the pointer's side of it is the branches' new side.
        const BranchSide side = pModel_->DropSide(pParent, nMapX);
        // A copy, so the loop's list stays fixed whatever the moves do to the selection.
        const Node::NodeList vNodes = pModel_->SelectedNodes();
        // Each node goes after the one moved before it, so the dropped
        // nodes keep their selection order.
        for (Node* pMoved : vNodes) {
            // Tested again because each move changes the tree and the sibling to follow: with A
            // and B dropped after S, B is tested after A.
            if (pModel_->CanMove(pMoved, pParent, pPrevious))
                pModel_->MoveNode(pMoved, pParent, pPrevious, side);
            pPrevious = pMoved;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
    pDragNode_ = nullptr;
    pDropParent_ = nullptr;
    pDropBefore_ = nullptr;
    update();
}

void GLWidget::drawDropMarkers()
{
    if (!pDropParent_)
        return;
    auto marker = [this](int x, int y, int w, int h) {
        pOpenGLPainter_->FillRect(x, y, w, h, kDropOutline, kDropFill);
    };
    glLineWidth(3.0f);
    const Box parent = BoundsOf(pDropParent_);
    marker(parent.x, parent.y, parent.w, parent.h);
    const bool bParentRight = RightOfParent(pDropParent_);
    if (!pDropBefore_) {
        if (Node* pFirst = pDropParent_->FirstChild()) {
            const Box child = BoundsOf(pFirst);
            // Bars line up with the siblings' edge nearer the parent: the left edge on the right
            // side, the right edge on the left.
            const int x0 = bParentRight ? child.x : child.x + child.w - kDropBarWidth;
            marker(x0, child.y + child.h, kDropBarWidth, kDropBarHeight);
        } else {
            // Without children the bar stands 80 units off the parent on either side; on the left,
            // 230 is that gap plus the bar's width of 150.
            const int x0 = bParentRight ? parent.x + parent.w + 80 : parent.x - 230;
            const int nMiddle = parent.y + parent.h / 2;
            marker(x0, nMiddle - 10, kDropBarWidth, kDropBarHeight);
        }
    } else {
        const Box before = BoundsOf(pDropBefore_);
        if (Node* pNext = pDropBefore_->NextSibling()) {
            const Box next = BoundsOf(pNext);
            // The next sibling lies below, so the gap runs from its top up to the bottom of the
            // one before. With a gap from 100 to 140, y0 is 100 + 20 - 15 = 105 and the bar
            // reaches 125.
            const int y0 = next.y + next.h + (before.y - next.y - next.h) / 2 - 15;
            const int x0 = RightOfParent(pNext) ? before.x : next.x + next.w - kDropBarWidth;
            marker(x0, y0, kDropBarWidth, kDropBarHeight);
        } else {
            const int x0 = RightOfParent(pDropBefore_) ? before.x : before.x + before.w - kDropBarWidth;
            // After the last sibling the bar hangs directly under it.
            marker(x0, before.y - kDropBarHeight, kDropBarWidth, kDropBarHeight);
        }
    }
    // Line width is state of the GL context and would otherwise carry over to later lines.
    glLineWidth(1.0f);
}
