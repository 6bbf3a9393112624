#pragma once

#include "base/Types.h"
#include "model/Glyph.h"
#include "model/GlyphContent.h"
#include "model/NodeMarks.h"
#include "painter/Painter.h"
#include "style/Style.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Quenmar::Savric {

class ChildColumns;
class Connector;
class Document;
class GlyphTopology;
class GlyphDecorator;
class GlyphContent;
class Character;
class Layout;

// The side of the root a first-level branch lies on. A branch without a side
// is given one by the root's arrangement, by its place among the root's
// children at that moment, and keeps it from then on.
enum class BranchSide : std::uint8_t { Unset, Right, Left };

// A map node. The tree only links: the glyph factory owns every node, content
// element, connector and decorator, so unlinked nodes survive for undo.
class Node : public Glyph {
public:
    using NodeList = std::vector<Node*>;
    using ContentList = std::vector<GlyphContent*>;
    using DecoratorList = std::vector<GlyphDecorator*>;

    explicit Node(int nX = 0, int nY = 0);
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    ISelectable* HitTest(int nX, int nY) override;
    // Makes this node the document's active node.
    void Select() override;
    bool Paint(Painter* pPainter, bool bFlag) override;
    int Accept(GlyphVisitor* pVisitor, bool bRecursive) override;
    int Traverse(GlyphVisitor* pVisitor, bool bRecursive) override;
    // Measures the node from its rows (see the layout notes in Node.cpp).
    void GetBounds(int& nX, int& nY, int& nWidth, int& nHeight) override;

    // The place on the map. The node keeps its offset from its parent, so a
    // move carries the whole subtree at once; the map place is worked out
    // from the ancestors' offsets and kept until some subtree moves. Moving
    // a node or linking it elsewhere keeps the places of its descendants
    // relative to it, and linking keeps the node's own place.
    int X() const final;
    int Y() const final;
    void SetPosition(int nX, int nY) final;
    // The offset from the parent (for a node without one, its place); setting
    // it moves the subtree.
    int OffsetX() const { return nX_; }
    int OffsetY() const { return nY_; }
    void SetOffset(int nDx, int nDy);

    // Links.
    Node* Parent() const { return pParent_; }
    // Sets the parent link only (the theme's child sample uses it).
    void SetParent(Node* pParent)
    {
        pParent_ = pParent;
        nPlaceStamp_.store(0, std::memory_order_relaxed);
        Relinked();
    }
    Connector* GetConnector() const { return pConnector_; }
    void SetConnector(Connector* pConnector) { pConnector_ = pConnector; }
    Document* GetDocument() const { return pDocument_; }
    void SetDocument(Document* pDocument);
    GlyphTopology* Topology() const { return pTopology_; }
    void SetTopology(GlyphTopology* pTopology);

    // The number of ancestors; kept like the map place, so that asking the
    // nodes of a deep branch one after the other costs the same at any depth.
    int Level() const;
    bool AddChild(Node* pGlyph);
    bool InsertChild(Node* pInsertGlyph, Node* pPrevious);
    bool RemoveChild(Node* pGlyph);
    Node* FirstChild() const;
    Node* LastChild() const;
    bool HasChildren() const { return !children_.empty(); }
    // Whether the children are on the map: a folded node's are not, and
    // take no room there.
    bool ShowsChildren() const { return !bFolded_ && !children_.empty(); }
    Node* PreviousSibling() const;
    Node* NextSibling() const;
    int ChildIndex() const;
    bool IsAncestor(const Node* pNode) const;
    bool IsSibling(const Node* pNode) const;
    bool HasFolder() const;
    void AddDecorator(GlyphDecorator* pDecorator);
    const NodeList& Children() const { return children_; }
    const ContentList& Contents() const { return contents_; }
    const DecoratorList& Decorators() const { return decorators_; }

    // Geometry.
    // Arranges the node's subtree with its topology.
    bool Arrange(Layout* pLayout);
    // A rigid move of the subtree; costs the same at any size.
    void Translate(int nDx, int nDy) { SetOffset(nX_ + nDx, nY_ + nDy); }
    // The box of the node and all its shown descendants; a folded node's box
    // also holds its folder button. Kept between calls and worked out again
    // only for the subtrees a move, a resize, a fold or a change of children
    // touched since.
    void SubtreeBounds(int& nX, int& nY, int& nWidth, int& nHeight);
    // Of a node with many children stacked in order, the child drawn next
    // above (bUp) or below pChild in its column, into pNeighbour (null when
    // there is none); false when the node keeps no columns in order.
    bool ColumnNeighbour(const Node* pChild, bool bUp, Node*& pNeighbour);
    // Of a node with many children stacked in order, the few children of
    // a column whose boxes are nearest the map row nY, in the children's
    // order, into vNear; false when the node keeps no columns in order.
    bool ColumnNearRow(bool bRight, int nY, NodeList& vNear);
    // Keeps vNodes in step with the rectangle: the subtree's shown nodes it
    // no longer touches leave the list, the ones it touches now join at the
    // end in map order; the others keep their places.
    void SelectInRect(int nX1, int nY1, int nX2, int nY2, NodeList& vNodes);
    void CopyFrom(const Node& other);

    // Whether the node's children must be placed again: its size, children
    // or steps changed since it was last arranged, or a child changed what
    // this node's arrangement reads of it. Marking lists the node with its
    // document; the ancestors are not marked, as the arrangement of changes
    // goes up from the marked nodes only as far as places change.
    bool NeedsArrangement() const { return bNeedsArrangement_; }
    void MarkForArrangement();
    // The bottom and top edge of the node's subtree, from the node's own
    // place, as its parent's last arrangement read them.
    void SetReadExtent(int nBottom, int nTop)
    {
        nReadBottom_ = nBottom;
        nReadTop_ = nTop;
    }
    bool HasReadExtent(int nBottom, int nTop) const { return nReadBottom_ == nBottom && nReadTop_ == nTop; }
    // The nearest node, this one or an ancestor, whose parent's arrangement
    // reads the height of its subtree, through ancestors that each are the
    // only child in their parent's column (whose places do not depend on
    // their subtrees' heights); null when no arrangement reads it. Kept
    // until the children or columns of any node change.
    Node* ExtentReadAt();
    // Every kept answer of ExtentReadAt is out of date (new steps).
    static void ForgetExtentReaders();
    // Whether the node's own size may have changed since it was last
    // arranged; an unmarked or merely marked node keeps its measured size.
    bool IsResized() const { return bResized_; }
    // Whether the node's children went right at its last arrangement.
    bool ArrangedOuterRight() const { return bArrangedOuterRight_; }
    // Records the node's arrangement with the steps of the given revision
    // and clears its marks.
    void SetArranged(bool bOuterRight, std::uint32_t nStepsRevision)
    {
        bArrangedOuterRight_ = bOuterRight;
        bNeedsArrangement_ = false;
        bResized_ = false;
        nArrangedSteps_ = nStepsRevision;
    }
    // The revision of the steps the node was last arranged with (0: never).
    // Nodes that new steps did not reach, as a fold hid them or they were
    // off the map, are arranged whole when they come back: their marks do
    // not tell what the new steps change.
    std::uint32_t ArrangedSteps() const { return nArrangedSteps_; }

    // Flags and style.
    bool IsSelected() const { return bSelected_; }
    void SetSelected(bool bSelected) { bSelected_ = bSelected; }
    bool IsActive() const { return bActive_; }
    void SetActive(bool bActive) { bActive_ = bActive; }
    bool IsFolded() const { return bFolded_; }
    // Folding changes the room the node's subtree takes on the map. Hidden
    // nodes keep their places from before until they are shown again.
    void SetFolded(bool bFolded);
    // Meaningful for first-level nodes only; deeper nodes follow their parent.
    BranchSide Side() const { return side_; }
    void SetSide(BranchSide side);
    // The side, or for a branch without one the side of its place.
    BranchSide PlacedSide() const { return side_ != BranchSide::Unset ? side_ : SideOfPlace(ChildIndex()); }
    // The side the root's arrangement gives a branch without one at a place
    // among the root's children: even places right, odd ones left.
    static BranchSide SideOfPlace(std::size_t nIndex) { return nIndex % 2 == 0 ? BranchSide::Right : BranchSide::Left; }
    std::uint8_t LineSpacing() const { return nLineSpacing_; }
    void SetLineSpacing(std::uint8_t nSpacing)
    {
        nLineSpacing_ = nSpacing;
        nMeasuredEpoch_ = 0;
        MarkResized();
    }
    // A text that ends in a line break ends with an empty row, a line as high
    // as that break (0 for any other text).
    int EmptyLastRowHeight() const;
    std::uint32_t StyleChanges() const { return nStyleChanges_; }
    void RaiseStyleChanges() { ++nStyleChanges_; }
    // Never below 0.
    void LowerStyleChanges();
    ShapeStyle& Border() { return border_; }
    const ShapeStyle& Border() const { return border_; }
    FontSpec& Font() { return font_; }
    const FontSpec& Font() const { return font_; }

    // Link and icons; changing them changes the node's size.
    const NodeMarks& Marks() const;
    void SetMarks(NodeMarks marks);
    const WString& Link() const { return Marks().strLink; }
    const std::vector<WString>& Icons() const { return Marks().vIcons; }
    // The side of an icon and of the link marker, in map units.
    int MarkSize() const;
    // Where the content starts right of the node's left edge: the padding
    // and the icons.
    int ContentLeft() const;
    // The left edge of the icon at the index, from the node's left edge;
    // icons and the link marker are centred in the node's height.
    int IconX(std::size_t nIcon) const;
    // The link marker's box in the node's own frame (x from the left edge,
    // y down from the top edge); empty without a link.
    void LinkMarkBox(int& nX, int& nY, int& nSize) const;
    // The note: longer rich text behind the node, as note markup (see
    // formats/NoteMarkup.h); empty when the node has none.
    const WString& Note() const;
    bool HasNote() const { return pNote_ != nullptr; }
    // An empty note removes it.
    void SetNote(WString strNote);

    // Content: positions are indices between elements, 0 .. ContentCount().
    std::uint32_t SelectionStart() const { return nSelectionStart_; }
    std::uint32_t SelectionEnd() const { return nSelectionEnd_; }
    std::uint32_t ContentCount() const { return static_cast<std::uint32_t>(contents_.size()); }
    bool HasContent() const { return !contents_.empty(); }
    bool AddContent(GlyphContent* pContent);
    bool AddContents(const ContentList& vContents);
    bool InsertContent(std::uint32_t nIndex, GlyphContent* pContent);
    bool RemoveContent(GlyphContent* pContent);
    // Same effect, searching from the end of the list (undo of an insertion).
    bool RemoveContentFromEnd(GlyphContent* pContent);
    void ClearContent();
    GlyphContent* ContentAt(bool bBefore) const;
    Character* FirstCharacter() const;
    void SetSelection(std::uint32_t nStart, std::uint32_t nEnd);
    void CollectText(WString& strOut, bool bRecursive, int nDepth) const;
    // The rows of the content.
    CompositeGlyphContent* Composition() const { return &glyphContentsComposition_; }
    // Breaks the content into rows again, at the document's wrap width; every
    // content change does it, a change of sizes or of the width needs it.
    void RebuildRows();

protected:
    void GeometryChanged() override { ForgetSubtreeBox(); }

private:
    void Place(int& nX, int& nY) const;
    // Links the node under pParent (or under none) where it is on the map.
    void LinkTo(Node* pParent);
    // The node's kept level is out of date, and with children so are all
    // kept levels (their subtree may be among them).
    void Relinked();
    // A child was linked or unlinked: the parent's arrangement reads whether
    // this node has children, and columns may have changed.
    void ChildrenChanged(const Node* pChild, std::size_t nBefore);
    // Measures the node again if its size may have changed.
    void Measure();
    // Marks the node for arrangement and for measuring again.
    void MarkResized();
    // The kept boxes of this node and its ancestors are out of date. A kept
    // box implies kept boxes in the whole shown subtree, so the walk up ends
    // at the first node without one.
    void ForgetSubtreeBox()
    {
        for (Node* pNode = this; pNode && pNode->bBoxKept_; pNode = pNode->pParent_)
            pNode->bBoxKept_ = false;
    }
    // Works out the boxes of the subtree's shown nodes that have none kept.
    void KeepSubtreeBoxes();
    // The emptied columns to keep the children's boxes in when there are
    // many shown children; otherwise drops them and answers null.
    ChildColumns* ColumnsToKeep();
    // The children a paint of the band visits, into vPicks; false: every
    // child is visited.
    bool PickChildren(const PaintBand& band, std::vector<std::uint32_t>& vPicks) const;
    // Widens the folded node's kept box to its folder button.
    void KeepFolderInBox();
    void InsertAtCaret(GlyphContent* pContent);
    // The room the icons take before the content and the marker after it.
    int IconsWidth() const;
    int LinkMarkWidth() const;
    void MeasureRows();
    // The first position of pChild among the children, or -1.
    std::ptrdiff_t PositionOf(const Node* pChild) const;
    // Where this node is among its parent's children, or -1.
    std::ptrdiff_t ListedPosition() const { return pParent_ ? pParent_->PositionOf(this) : -1; }

    bool bSelected_ = false;
    bool bActive_ = false;
    std::uint32_t nSelectionStart_ = 0;
    std::uint32_t nSelectionEnd_ = 0;
    // The size of the rows, valid while nMeasuredEpoch_ equals the element
    // size epoch (0: never). Content changes reset it.
    std::uint32_t nMeasuredEpoch_ = 0;
    int nRowsWidth_ = 0;
    int nRowsHeight_ = 0;
    // The kept subtree box, from the node's own place (valid while bBoxKept_).
    int nBoxLeft_ = 0;
    int nBoxBottom_ = 0;
    int nBoxRight_ = 0;
    int nBoxTop_ = 0;
    // The map place worked out last, valid while nPlaceStamp_ equals the
    // places' epoch, which changes whenever a node with children moves.
    // Atomic so that painters on several threads may read places at once.
    mutable std::atomic<int> nPlaceX_{0};
    mutable std::atomic<int> nPlaceY_{0};
    mutable std::atomic<std::uint32_t> nPlaceStamp_{0};
    // The level worked out last, valid while nLevelStamp_ equals the levels'
    // epoch, which changes whenever a node with children is linked elsewhere.
    mutable std::atomic<int> nLevel_{0};
    mutable std::atomic<std::uint32_t> nLevelStamp_{0};
    // See ExtentReadAt; valid while nReaderStamp_ equals the columns' epoch.
    Node* pExtentReadAt_ = nullptr;
    std::uint32_t nReaderStamp_ = 0;
    int nReadBottom_ = 0;
    int nReadTop_ = 0;
    Node* pParent_ = nullptr;
    // The children lists holding this node, and its position in its parent's
    // as last found. New nodes are styled and given their connector before
    // they are listed, and a node held by no list needs no search; a node
    // held once by its parent is checked at the position found before.
    // Positions are searched again only after the list changed around them.
    std::uint32_t nListings_ = 0;
    mutable std::size_t nPositionHint_ = 0;
    Connector* pConnector_ = nullptr;
    std::uint8_t nLineSpacing_ = 20;
    bool bFolded_ = false;
    // A new node has never been arranged.
    bool bNeedsArrangement_ = true;
    bool bResized_ = true;
    bool bArrangedOuterRight_ = true;
    bool bBoxKept_ = false;
    BranchSide side_ = BranchSide::Unset;
    std::uint32_t nStyleChanges_ = 0;
    std::uint32_t nArrangedSteps_ = 0;
    ShapeStyle border_;
    FontSpec font_;
    Document* pDocument_ = nullptr;
    GlyphTopology* pTopology_ = nullptr;
    // Held apart, as most nodes have no note; null when there is none.
    std::unique_ptr<WString> pNote_;
    NodeList children_;
    ContentList contents_;
    // Null while the node has neither link nor icons, as most nodes.
    std::unique_ptr<NodeMarks> pMarks_;
    // The children's boxes of a node with many children, valid while its
    // own box is kept; null for most nodes.
    std::unique_ptr<ChildColumns> pColumns_;
    DecoratorList decorators_;
    // Held in the node itself: measuring reads it at every arrangement level.
    mutable CompositeGlyphContent glyphContentsComposition_;
};

} // namespace Quenmar::Savric
