#include "model/Node.h"

#include "base/Assert.h"
#include "layout/SubtreeArrangement.h"
#include "layout/Topology.h"
#include "model/ChildColumns.h"
#include "model/Connector.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "model/GlyphDecorator.h"
#include "model/GlyphVisitor.h"
#include "model/TreeWalk.h"
#include "painter/Painter.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace Quenmar::Savric {

namespace {

// Raised whenever a node with children moves, which moves its descendants:
// every kept map place is then out of date. Never 0, the stamp of none.
std::atomic<std::uint32_t>& PlacesEpoch()
{
    static std::atomic<std::uint32_t> nEpoch{1};
    return nEpoch;
}

// Moves an epoch on, skipping 0 when it wraps.
void Raise(std::atomic<std::uint32_t>& nEpoch)
{
    if (nEpoch.fetch_add(1, std::memory_order_relaxed) + 1 == 0)
        nEpoch.store(1, std::memory_order_relaxed);
}

void DescendantsMoved()
{
    Raise(PlacesEpoch());
}

// Raised whenever a node with children is linked elsewhere, which changes the
// levels of its descendants. Never 0, the stamp of none.
std::atomic<std::uint32_t>& LevelsEpoch()
{
    static std::atomic<std::uint32_t> nEpoch{1};
    return nEpoch;
}

// Raised whenever which arrangement reads a subtree's height may change: a
// column gains or loses a second child, a side, steps or links of a node
// with children change. Never 0, the stamp of none.
std::atomic<std::uint32_t>& ColumnsEpoch()
{
    static std::atomic<std::uint32_t> nEpoch{1};
    return nEpoch;
}

void ColumnsChanged()
{
    Raise(ColumnsEpoch());
}

} // namespace

Node::Node(int nX, int nY) : Glyph(nX, nY), glyphContentsComposition_(this) {}

Node::~Node() = default;

void Node::SetDocument(Document* pDocument)
{
    if (!SAVRIC_CHECK(pDocument))
        return;
    pDocument_ = pDocument;
    // Marked before it had a document (a copy of a sample).
    if (bNeedsArrangement_)
        pDocument_->ListForArrangement(this);
}

// Measuring runs at every ancestor level during arrangement. The size of the
// rows is kept until the content, the line spacing or the size of some element
// changes; working it out walks the rows in place and allocates nothing.
void Node::GetBounds(int& nX, int& nY, int& nWidth, int& nHeight)
{
    Place(nX, nY);
    Measure();
    nWidth = nWidth_;
    nHeight = nHeight_;
}

void Node::Measure()
{
    if (!bDirty_)
        return;
    int nW = font_.height;
    int nH = font_.height;
    if (!contents_.empty()) {
        if (nMeasuredEpoch_ != GlyphContent::SizeEpoch())
            MeasureRows();
        nW = nRowsWidth_;
        nH = nRowsHeight_;
    }
    if (pMarks_)
        nH = std::max(nH, MarkSize());
    nW += 2 * nPaddingLeft_ + IconsWidth() + LinkMarkWidth();
    nH += 2 * nPaddingTop_;
    if (nW != nWidth_ || nH != nHeight_) {
        nWidth_ = nW;
        nHeight_ = nH;
        ForgetSubtreeBox();
    }
}

int Node::X() const
{
    int nX = 0, nY = 0;
    Place(nX, nY);
    return nX;
}

int Node::Y() const
{
    int nX = 0, nY = 0;
    Place(nX, nY);
    return nY;
}

// Sums the offsets up to the first ancestor whose place is kept (or the
// root), then keeps the place of every node on the way, so that a walk from
// the top works out each place from its parent's.
void Node::Place(int& nX, int& nY) const
{
    if (!pParent_) {
        nX = nX_;
        nY = nY_;
        return;
    }
    const std::uint32_t nEpoch = PlacesEpoch().load(std::memory_order_relaxed);
    if (nPlaceStamp_.load(std::memory_order_acquire) == nEpoch) {
        nX = nPlaceX_.load(std::memory_order_relaxed);
        nY = nPlaceY_.load(std::memory_order_relaxed);
        return;
    }
    int nSumX = 0, nSumY = 0;
    const Node* pKnown = this;
    for (; pKnown->pParent_ && pKnown->nPlaceStamp_.load(std::memory_order_acquire) != nEpoch;
         pKnown = pKnown->pParent_) {
        nSumX += pKnown->nX_;
        nSumY += pKnown->nY_;
    }
    if (pKnown->pParent_) {
        nX = pKnown->nPlaceX_.load(std::memory_order_relaxed) + nSumX;
        nY = pKnown->nPlaceY_.load(std::memory_order_relaxed) + nSumY;
    } else {
        nX = pKnown->nX_ + nSumX;
        nY = pKnown->nY_ + nSumY;
    }
    int nPathX = nX, nPathY = nY;
    for (const Node* pNode = this; pNode != pKnown; pNode = pNode->pParent_) {
        pNode->nPlaceX_.store(nPathX, std::memory_order_relaxed);
        pNode->nPlaceY_.store(nPathY, std::memory_order_relaxed);
        pNode->nPlaceStamp_.store(nEpoch, std::memory_order_release);
        nPathX -= pNode->nX_;
        nPathY -= pNode->nY_;
    }
}

void Node::SetPosition(int nX, int nY)
{
    int nParentX = 0, nParentY = 0;
    if (pParent_)
        pParent_->Place(nParentX, nParentY);
    SetOffset(nX - nParentX, nY - nParentY);
}

// The subtree moves as a whole: the kept boxes inside it stay, the
// ancestors' boxes are worked out again.
void Node::SetOffset(int nDx, int nDy)
{
    if (nDx == nX_ && nDy == nY_)
        return;
    nX_ = nDx;
    nY_ = nDy;
    nPlaceStamp_.store(0, std::memory_order_relaxed);
    if (!children_.empty())
        DescendantsMoved();
    if (pParent_)
        pParent_->ForgetSubtreeBox();
}

void Node::LinkTo(Node* pParent)
{
    int nX = 0, nY = 0;
    Place(nX, nY);
    int nParentX = 0, nParentY = 0;
    if (pParent)
        pParent->Place(nParentX, nParentY);
    pParent_ = pParent;
    nX_ = nX - nParentX;
    nY_ = nY - nParentY;
    Relinked();
}

int Node::EmptyLastRowHeight() const
{
    const GlyphContent::ContentList& rows = glyphContentsComposition_.Elements();
    if (rows.size() < 2 || !rows.back()->Elements().empty() || rows[rows.size() - 2]->Elements().empty())
        return 0;
    int nX = 0, nY = 0, nW = 0, nH = 0;
    rows[rows.size() - 2]->Elements().back()->GetBounds(nX, nY, nW, nH, nullptr);
    return nH;
}

// The widest row gives the width; with several rows each adds its height and
// its spacing (a share of its tallest text, images excluded). Elements that
// are not drawn (line breaks, tabs) take no width but give their row its
// height, so that an empty line between two lines, or after the last, is as
// high as a line, as the painter places it.
void Node::MeasureRows()
{
    int nW = 0;
    int nH = 0;
    const GlyphContent::ContentList& rows = glyphContentsComposition_.Elements();
    const bool bSeveralRows = rows.size() > 1;
    for (GlyphContent* pRow : rows) {
        const GlyphContent::ContentList& elements = pRow->Elements();
        if (elements.empty()) {
            // Only the last row after a break can be empty.
            const int nLine = EmptyLastRowHeight();
            nH += nLineSpacing_ * nLine / 100 + nLine;
            break;
        }
        int nRowWidth = 0;
        int nRowHeight = 0;
        int nTextHeight = 0;
        for (GlyphContent* pElement : elements) {
            int nEx = 0, nEy = 0, nEw = 0, nEh = 0;
            pElement->GetBounds(nEx, nEy, nEw, nEh, nullptr);
            if (pElement->IsVisible())
                nRowWidth += nEw;
            nRowHeight = std::max(nRowHeight, nEh);
            if (pElement->IsText())
                nTextHeight = std::max(nTextHeight, nEh);
        }
        nW = std::max(nW, nRowWidth);
        if (bSeveralRows)
            nH += nLineSpacing_ * nTextHeight / 100 + nRowHeight;
        else
            nH = nRowHeight;
    }
    nRowsWidth_ = nW;
    nRowsHeight_ = nH;
    nMeasuredEpoch_ = GlyphContent::SizeEpoch();
}

ISelectable* Node::HitTest(int nX, int nY)
{
    ISelectable* pHit = nullptr;
    WalkTree(this, [&](Node* pNode, int) {
        int nBx = 0, nBy = 0, nBw = 0, nBh = 0;
        pNode->GetBounds(nBx, nBy, nBw, nBh);
        if (nBx <= nX && nX <= nBx + nBw && nBy <= nY && nY <= nBy + nBh) {
            pHit = pNode;
            return WalkStep::Stop;
        }
        if (pNode->pParent_) {
            for (GlyphDecorator* pDecorator : pNode->decorators_) {
                pHit = pDecorator->HitTest(nX, nY);
                if (pHit)
                    return WalkStep::Stop;
            }
        }
        // Hidden nodes keep stale places.
        return pNode->bFolded_ ? WalkStep::Skip : WalkStep::Descend;
    });
    return pHit;
}

void Node::Select()
{
    if (!SAVRIC_CHECK(pDocument_))
        return;
    pDocument_->SetActiveNode(this);
}

// The answer of the last VisitNode, which is also the last call of a
// recursive visit.
int Node::Accept(GlyphVisitor* pVisitor, bool bRecursive)
{
    if (!SAVRIC_CHECK(pVisitor))
        return -1;
    int nResult = 0;
    WalkTree(this, [&](Node* pNode, int) {
        nResult = pVisitor->VisitNode(pNode);
        return bRecursive ? WalkStep::Descend : WalkStep::Skip;
    });
    return nResult;
}

int Node::Traverse(GlyphVisitor* pVisitor, bool bRecursive)
{
    if (!SAVRIC_CHECK(pVisitor))
        return -1;
    int nResult = 0;
    WalkTree(
        this,
        [&](Node* pNode, int) {
            pVisitor->EnterNode(pNode);
            return bRecursive ? WalkStep::Descend : WalkStep::Skip;
        },
        [&](Node* pNode, int nLevel) {
            const int nLeave = pVisitor->LeaveNode(pNode);
            if (nLevel == 0)
                nResult = nLeave;
        });
    return nResult;
}

// Counts up to the first ancestor whose level is kept (or the root), then
// keeps the level of every node on the way.
int Node::Level() const
{
    const std::uint32_t nEpoch = LevelsEpoch().load(std::memory_order_relaxed);
    int nSteps = 0;
    const Node* pKnown = this;
    for (; pKnown->pParent_ && pKnown->nLevelStamp_.load(std::memory_order_acquire) != nEpoch;
         pKnown = pKnown->pParent_)
        ++nSteps;
    const int nKnown = pKnown->pParent_ ? pKnown->nLevel_.load(std::memory_order_relaxed) : 0;
    int nLevel = nKnown + nSteps;
    for (const Node* pNode = this; pNode != pKnown; pNode = pNode->pParent_, --nLevel) {
        pNode->nLevel_.store(nLevel, std::memory_order_relaxed);
        pNode->nLevelStamp_.store(nEpoch, std::memory_order_release);
    }
    return nKnown + nSteps;
}

void Node::Relinked()
{
    nLevelStamp_.store(0, std::memory_order_relaxed);
    nReaderStamp_ = 0;
    if (children_.empty())
        return;
    Raise(LevelsEpoch());
    ColumnsChanged();
}

// A first child or the last one going changes only this node's column, which
// holds the child alone: the kept readers of other nodes stay. The parent
// places a node with children otherwise than a leaf.
void Node::ChildrenChanged(const Node* pChild, std::size_t nBefore)
{
    MarkForArrangement();
    const bool bFirstOrLast = nBefore + children_.size() == 1;
    if (!bFirstOrLast || !pParent_ || pChild->HasChildren())
        ColumnsChanged();
    if (bFirstOrLast && pParent_)
        pParent_->MarkForArrangement();
}

void Node::ForgetExtentReaders()
{
    ColumnsChanged();
}

// Walks up through the nodes alone in their parents' columns to the first
// one whose height is read (or a kept answer), then keeps the answer on
// the way.
Node* Node::ExtentReadAt()
{
    const std::uint32_t nEpoch = ColumnsEpoch().load(std::memory_order_relaxed);
    Node* pFound = nullptr;
    Node* pLast = this;
    for (;; pLast = pLast->pParent_) {
        if (pLast->nReaderStamp_ == nEpoch) {
            pFound = pLast->pExtentReadAt_;
            break;
        }
        if (!pLast->pParent_)
            break;
        if (ReadsSubtreeHeight(pLast->pParent_, pLast)) {
            pFound = pLast;
            break;
        }
    }
    for (Node* pOnWay = this;; pOnWay = pOnWay->pParent_) {
        pOnWay->pExtentReadAt_ = pFound;
        pOnWay->nReaderStamp_ = nEpoch;
        if (pOnWay == pLast)
            break;
    }
    return pFound;
}

bool Node::AddChild(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    pGlyph->LinkTo(this);
    children_.push_back(pGlyph);
    pGlyph->nPositionHint_ = children_.size() - 1;
    ++pGlyph->nListings_;
    SetFolded(false);
    ForgetSubtreeBox();
    ChildrenChanged(pGlyph, children_.size() - 1);
    return true;
}

bool Node::InsertChild(Node* pInsertGlyph, Node* pPrevious)
{
    if (!SAVRIC_CHECK(pInsertGlyph))
        return false;
    SetFolded(false);
    pInsertGlyph->LinkTo(this);
    std::size_t nPosition = 0;
    if (pPrevious) {
        const std::ptrdiff_t nPrevious = PositionOf(pPrevious);
        if (nPrevious < 0)
            SAVRIC_FAIL("0");
        else
            nPosition = static_cast<std::size_t>(nPrevious) + 1;
    }
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(nPosition), pInsertGlyph);
    pInsertGlyph->nPositionHint_ = nPosition;
    ++pInsertGlyph->nListings_;
    ForgetSubtreeBox();
    ChildrenChanged(pInsertGlyph, children_.size() - 1);
    return true;
}

bool Node::RemoveChild(Node* pGlyph)
{
    if (!SAVRIC_CHECK(pGlyph))
        return false;
    const std::ptrdiff_t nPosition = PositionOf(pGlyph);
    if (nPosition < 0)
        return false;
    children_.erase(children_.begin() + nPosition);
    ForgetSubtreeBox();
    --pGlyph->nListings_;
    pGlyph->LinkTo(nullptr);
    ChildrenChanged(pGlyph, children_.size() + 1);
    return true;
}

Node* Node::FirstChild() const
{
    return children_.empty() ? nullptr : children_.front();
}

Node* Node::LastChild() const
{
    return children_.empty() ? nullptr : children_.back();
}

Node* Node::PreviousSibling() const
{
    const std::ptrdiff_t nPosition = ListedPosition();
    if (nPosition <= 0)
        return nullptr;
    return pParent_->children_[static_cast<std::size_t>(nPosition) - 1];
}

Node* Node::NextSibling() const
{
    const std::ptrdiff_t nPosition = ListedPosition();
    if (nPosition < 0 || static_cast<std::size_t>(nPosition) + 1 == pParent_->children_.size())
        return nullptr;
    return pParent_->children_[static_cast<std::size_t>(nPosition) + 1];
}

int Node::ChildIndex() const
{
    const std::ptrdiff_t nPosition = ListedPosition();
    return nPosition < 0 ? 0 : static_cast<int>(nPosition);
}

std::ptrdiff_t Node::PositionOf(const Node* pChild) const
{
    if (pChild->nListings_ == 0)
        return -1;
    // Held by one list only, and that one is this node's: the hint, if it
    // still holds, is the only place the child can be.
    const bool bOwnOnly = pChild->pParent_ == this && pChild->nListings_ == 1;
    if (bOwnOnly && pChild->nPositionHint_ < children_.size() && children_[pChild->nPositionHint_] == pChild)
        return static_cast<std::ptrdiff_t>(pChild->nPositionHint_);
    const auto position = std::find(children_.begin(), children_.end(), pChild);
    if (position == children_.end())
        return -1;
    if (pChild->pParent_ == this)
        pChild->nPositionHint_ = static_cast<std::size_t>(position - children_.begin());
    return position - children_.begin();
}

bool Node::IsAncestor(const Node* pNode) const
{
    if (!pNode)
        return false;
    for (const Node* pAncestor = pParent_; pAncestor; pAncestor = pAncestor->pParent_)
        if (pAncestor == pNode)
            return true;
    return false;
}

bool Node::IsSibling(const Node* pNode) const
{
    return pNode && pNode->pParent_ == pParent_;
}

bool Node::HasFolder() const
{
    CheckFolderDecoratorVisitor visitor;
    for (GlyphDecorator* pDecorator : decorators_) {
        pDecorator->Accept(&visitor);
        if (visitor.Found())
            return true;
    }
    return false;
}

void Node::AddDecorator(GlyphDecorator* pDecorator)
{
    if (!SAVRIC_CHECK(pDecorator))
        return;
    pDecorator->SetParent(this);
    decorators_.push_back(pDecorator);
}

bool Node::Arrange(Layout* pLayout)
{
    if (!SAVRIC_CHECK(pTopology_))
        return false;
    return pTopology_->Arrange(this, pLayout);
}

void Node::MarkForArrangement()
{
    if (bNeedsArrangement_)
        return;
    bNeedsArrangement_ = true;
    if (pDocument_)
        pDocument_->ListForArrangement(this);
}

// Its size is measured again at the next arrangement.
void Node::MarkResized()
{
    bResized_ = true;
    MarkForArrangement();
}

// The children come onto the map or leave it: the node places them again,
// and its parent places a node with shown children otherwise than a leaf.
void Node::SetFolded(bool bFolded)
{
    if (bFolded == bFolded_)
        return;
    bFolded_ = bFolded;
    ForgetSubtreeBox();
    if (children_.empty())
        return;
    MarkForArrangement();
    if (pParent_)
        pParent_->MarkForArrangement();
}

// The side decides where the whole branch goes.
void Node::SetSide(BranchSide side)
{
    if (side == side_)
        return;
    side_ = side;
    // The root places the branch; the branch's subtree follows it there.
    MarkForArrangement();
    if (pParent_)
        pParent_->MarkForArrangement();
    ColumnsChanged();
}

void Node::SetTopology(GlyphTopology* pTopology)
{
    // Other steps may read the children's heights otherwise.
    if (pTopology != pTopology_ && !children_.empty())
        ColumnsChanged();
    pTopology_ = pTopology;
    MarkResized();
}

void Node::SubtreeBounds(int& nX, int& nY, int& nWidth, int& nHeight)
{
    if (!bBoxKept_)
        KeepSubtreeBoxes();
    Place(nX, nY);
    nX += nBoxLeft_;
    nY += nBoxBottom_;
    nWidth = nBoxRight_ - nBoxLeft_;
    nHeight = nBoxTop_ - nBoxBottom_;
}

// Children before their parent; subtrees with a kept box are not entered,
// nor are hidden ones. Measuring a node here can only forget boxes that are
// not kept yet. Boxes are kept from each node's own place, so no map place is
// needed.
void Node::KeepSubtreeBoxes()
{
    WalkTree(
        this, [](Node* pNode, int) { return pNode->bBoxKept_ || pNode->bFolded_ ? WalkStep::Skip : WalkStep::Descend; },
        [](Node* pNode, int) {
            if (pNode->bBoxKept_)
                return;
            pNode->Measure();
            int nLeft = 0, nBottom = 0, nRight = pNode->nWidth_, nTop = pNode->nHeight_;
            // The columns are filled in the same pass: a million children
            // are each read once.
            ChildColumns* pColumns = pNode->ColumnsToKeep();
            if (!pNode->bFolded_)
                for (const Node* pChild : pNode->children_) {
                    const int nChildBottom = pChild->nY_ + pChild->nBoxBottom_;
                    const int nChildTop = pChild->nY_ + pChild->nBoxTop_;
                    nLeft = std::min(nLeft, pChild->nX_ + pChild->nBoxLeft_);
                    nBottom = std::min(nBottom, nChildBottom);
                    nRight = std::max(nRight, pChild->nX_ + pChild->nBoxRight_);
                    nTop = std::max(nTop, nChildTop);
                    if (pColumns)
                        pColumns->Add(pChild->nX_ >= 0, nChildBottom, nChildTop);
                }
            if (pColumns)
                pColumns->Finish();
            pNode->nBoxLeft_ = nLeft;
            pNode->nBoxBottom_ = nBottom;
            pNode->nBoxRight_ = nRight;
            pNode->nBoxTop_ = nTop;
            pNode->bBoxKept_ = true;
            if (pNode->bFolded_ && !pNode->children_.empty())
                pNode->KeepFolderInBox();
        });
}

// The button stands out beside the node, where the hidden children would
// be; without it in the box, culling and exported pictures would cut it off.
// Only sideways: the button is centred on the node, and the box's height is
// the room the node takes in its parent's column.
void Node::KeepFolderInBox()
{
    if (!pParent_)
        return;
    for (GlyphDecorator* pDecorator : decorators_) {
        int nX = 0, nY = 0, nW = 0, nH = 0;
        if (!pDecorator->GetBounds(nX, nY, nW, nH, nullptr))
            continue;
        nX -= X();
        nBoxLeft_ = std::min(nBoxLeft_, nX);
        nBoxRight_ = std::max(nBoxRight_, nX + nW);
    }
}

// Shown nodes only: what a folded branch hides is not caught. Subtrees whose
// kept box the rectangle misses are not entered, and the list is merged
// through a set, so that a rectangle over a large map costs what it covers.
void Node::SelectInRect(int nX1, int nY1, int nX2, int nY2, NodeList& vNodes)
{
    const int nLeft = std::min(nX1, nX2), nRight = std::max(nX1, nX2);
    const int nBottom = std::min(nY1, nY2), nTop = std::max(nY1, nY2);
    const auto Touches = [&](int nX, int nY, int nW, int nH) {
        return nRight >= nX && nX + nW >= nLeft && nTop >= nY && nY + nH >= nBottom;
    };
    NodeList vCaught;
    WalkTree(this, [&](Node* pNode, int) {
        int nX = 0, nY = 0, nW = 0, nH = 0;
        pNode->SubtreeBounds(nX, nY, nW, nH);
        if (!Touches(nX, nY, nW, nH))
            return WalkStep::Skip;
        pNode->GetBounds(nX, nY, nW, nH);
        if (Touches(nX, nY, nW, nH))
            vCaught.push_back(pNode);
        return pNode->bFolded_ ? WalkStep::Skip : WalkStep::Descend;
    });
    // Nodes caught before keep their places; nodes of other trees stay.
    std::unordered_set<const Node*> fresh(vCaught.begin(), vCaught.end());
    NodeList vKept;
    vKept.reserve(vNodes.size() + vCaught.size());
    for (Node* pNode : vNodes)
        if (fresh.erase(pNode) != 0 || (pNode != this && !pNode->IsAncestor(this)))
            vKept.push_back(pNode);
    for (Node* pNode : vCaught)
        if (fresh.count(pNode) != 0)
            vKept.push_back(pNode);
    vNodes = std::move(vKept);
}

void Node::CopyFrom(const Node& other)
{
    if (&other == this)
        return;
    CopyGlyphFrom(other);
    nPlaceStamp_.store(0, std::memory_order_relaxed);
    bSelected_ = other.bSelected_;
    bActive_ = other.bActive_;
    nSelectionStart_ = other.nSelectionStart_;
    nSelectionEnd_ = other.nSelectionEnd_;
    pParent_ = other.pParent_;
    Relinked();
    pConnector_ = other.pConnector_;
    nLineSpacing_ = other.nLineSpacing_;
    bFolded_ = other.bFolded_;
    side_ = other.side_;
    nStyleChanges_ = other.nStyleChanges_;
    border_ = other.border_;
    font_ = other.font_;
    SetNote(other.Note());
    pDocument_ = other.pDocument_;
    pTopology_ = other.pTopology_;
    for (Node* pChild : children_)
        --pChild->nListings_;
    children_ = other.children_;
    for (Node* pChild : children_)
        ++pChild->nListings_;
    contents_ = other.contents_;
    decorators_ = other.decorators_;
    pMarks_ = other.pMarks_ ? std::make_unique<NodeMarks>(*other.pMarks_) : nullptr;
    // The copy measures and paints from rows of its own.
    RebuildRows();
    bDirty_ = other.bDirty_;
    bNeedsArrangement_ = false;
    MarkResized();
    bBoxKept_ = false;
}

const WString& Node::Note() const
{
    static const WString strNone;
    return pNote_ ? *pNote_ : strNone;
}

void Node::SetNote(WString strNote)
{
    if (strNote.empty())
        pNote_.reset();
    else if (pNote_)
        *pNote_ = std::move(strNote);
    else
        pNote_ = std::make_unique<WString>(std::move(strNote));
}

namespace {

const NodeMarks& NoMarks()
{
    static const NodeMarks none;
    return none;
}

// Space between icons, and between them and the content.
constexpr int kMarkGap = 2;
constexpr int kSmallestMark = 10;

} // namespace

const NodeMarks& Node::Marks() const
{
    return pMarks_ ? *pMarks_ : NoMarks();
}

void Node::SetMarks(NodeMarks marks)
{
    if (marks.IsEmpty())
        pMarks_.reset();
    else if (pMarks_)
        *pMarks_ = std::move(marks);
    else
        pMarks_ = std::make_unique<NodeMarks>(std::move(marks));
    bDirty_ = true;
}

// As tall as the node's text.
int Node::MarkSize() const
{
    return std::max<int>(kSmallestMark, font_.height);
}

int Node::IconsWidth() const
{
    const std::size_t nIcons = pMarks_ ? pMarks_->vIcons.size() : 0;
    return static_cast<int>(nIcons) * (MarkSize() + kMarkGap);
}

int Node::LinkMarkWidth() const
{
    return pMarks_ && !pMarks_->strLink.empty() ? MarkSize() + kMarkGap : 0;
}

int Node::IconX(std::size_t nIcon) const
{
    return nPaddingLeft_ + static_cast<int>(nIcon) * (MarkSize() + kMarkGap);
}

int Node::ContentLeft() const
{
    return nPaddingLeft_ + IconsWidth();
}

void Node::LinkMarkBox(int& nX, int& nY, int& nSize) const
{
    nSize = LinkMarkWidth() > 0 ? MarkSize() : 0;
    nX = nWidth_ - nPaddingLeft_ - nSize;
    nY = (nHeight_ - nSize) / 2;
}

void Node::LowerStyleChanges()
{
    if (nStyleChanges_ > 0)
        --nStyleChanges_;
}

} // namespace Quenmar::Savric
