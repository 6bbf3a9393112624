#pragma once

#include "base/Types.h"
#include "commands/CommandHistory.h"
#include "model/Node.h"
#include "painter/Painter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quenmar::Savric {

class Preferences;
class Template;
class Theme;
class ICharacterConverter;
class IBounds;
class TetragonLayout;
class GlyphFactory;
class GlyphContent;
class Character;
class Image;
class ISelectable;

// The map being edited: root, node selection (its last element is the active
// node), command history, and every edit as a command or a primitive.
class Document {
public:
    using NodeList = Node::NodeList;

    Document(Preferences* pPreferences, Template* pTemplate, ICharacterConverter* pConverter, IBounds* pBounds);
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Queries.
    Node* Root();
    bool IsRoot(const Node* pNode) const;
    Node* ActiveNode() const;
    const NodeList& SelectedNodes() const { return selectedNodes_; }
    const NodeList& Roots() const { return roots_; }
    class Theme* Theme() const;
    bool FontFamily(Int16 nIndex, WString& strFamily) const;
    void SetDriver(PainterDriver* pDriver);
    PainterDriver* Driver() const { return painter_.Driver(); }
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    Node* Undo();
    Node* Redo();
    CommandHistory& History() { return history_; }
    const CommandHistory& History() const { return history_; }
    // Empties the map and its history, and gives back the memory of every
    // glyph made so far.
    void Clear();
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color color) { backgroundColor_ = color; }
    ICharacterConverter* Converter() const { return pConverter_; }
    IBounds* Bounds() const { return pBounds_; }
    GlyphFactory* Factory() const { return pGlyphFactory_.get(); }
    Preferences* GetPreferences() const { return pPreferences_; }
    // The preferences' wrap width (0: none).
    int WrapWidth() const;
    // Changes the wrap width and breaks every node's rows again.
    void SetWrapWidth(int nWidth);

    // Layout, painting and geometry. Arranges what changed since the last
    // arrangement, with the places a whole arrangement gives.
    void UpdateLayout();
    // Lists a node that has just been marked for arrangement (see
    // Node::MarkForArrangement); the next layout arranges from it.
    void ListForArrangement(Node* pNode) { vMarked_.push_back(pNode); }
    void Paint();
    void Translate(int nDx, int nDy);
    void Bounds(int& nX, int& nY, int& nWidth, int& nHeight);
    ISelectable* HitTest(int nX, int nY, PainterDriver* pDriver);
    void SelectInRect(int nX1, int nY1, int nX2, int nY2, NodeList& vNodes);

    // Selection.
    void SetActiveNode(Node* pNode);
    void SetSelectedNodes(const NodeList& vNodes);

    // Commands: each returns the command's result node, or null when it failed.
    Node* CreateNode();
    Node* CreateNodeBefore();
    Node* CreateChildNode();
    Node* DeleteNode();
    // A node moved under the root goes to the given side (see MoveNodeCommand).
    Node* MoveNode(Node* pNode, Node* pDestinationParent, Node* pPrevious, BranchSide side = BranchSide::Unset);
    Node* InsertCharacter(WChar nChar);
    Node* InsertImage(const WString& strPath, const unsigned char* pImageData, int nBytes, int nWidth, int nHeight);
    // Direction 1 removes backwards, 0 forwards.
    Node* RemoveContent(std::uint8_t nDirection);
    Node* Paste(const WString& strText, bool bAsText);
    // Pastes the nodes the builder makes under the active node (see PasteCommand).
    Node* PasteNodes(const std::function<Node*(Node*, NodeList*)>& build);
    Node* SetFont(const WString& strFamily, Int16 nHeight, Int16 nStyle, Color color, Color backColor);
    // The active node stays active (the root when none is).
    Node* ChangeBackgroundColor(Color color);
    // Folds (or unfolds) every selected node that has children, as one edit;
    // null when none has. Nodes a fold hides leave the selection; when the
    // active node is among them, the folded node above it becomes active.
    Node* FoldSelected(bool bFold);
    // Gives the active node the link (empty: none); null when it has it already.
    Node* SetLink(const WString& strLink);
    // Appends the icon to every selected node's icons, as one edit.
    Node* AddIcon(const WString& strIcon);
    // Takes the last icon (or, bAll, every icon) from each selected node
    // that has any, as one edit; null when none has.
    Node* RemoveIcons(bool bAll);
    // Gives the node the note (note markup; empty removes it), as one edit
    // that further note changes of the same node join until the step ends;
    // null when the note is already that.
    Node* ChangeNote(Node* pNode, const WString& strNote);

    // Primitives (no history).
    Node* NewNode(Node* pParent);
    Node* NewChild(Node* pParent) { return NewNode(pParent); }
    Character* NewCharacter(Node* pParent, WChar nChar);
    Image* NewImage(Node* pParent, const WString& strPath, const unsigned char* pImageData, int nBytes, int nWidth,
                    int nHeight);
    // An image sharing the pixels given (a picture used by many nodes).
    Image* NewImage(Node* pParent, const WString& strPath, Image::Pixels pixels, int nWidth, int nHeight);
    Character* AddCharacter(Node* pGlyph, WChar nChar);
    bool AddContent(Node* pGlyph, GlyphContent* pContent);
    bool RemoveContent(Node* pGlyph, GlyphContent* pContent);
    bool RemoveContentFromEnd(Node* pGlyph, GlyphContent* pContent);
    bool DestroyContent(GlyphContent* pContent);
    // Destroys a node on no map with its subtree and content (what a dropped
    // command held); it leaves the selection too.
    void DestroySubtree(Node* pTop);
    // Destroys a copy CloneNode made (see GlyphFactory::DestroyCopy).
    void DestroyCopy(Node* pCopy);
    Character* CloneCharacter(Character* pChar);
    bool AppendText(Node* pGlyph, const WString& strText);
    Node* AppendTextTo(Node* pParent, const WString& strText);
    void ReplaceText(Node* pGlyph, const WString& strText);
    void CopyContent(Node* pSrc, Node* pDest);
    // Sets the node's selection (a collapsed one is the caret) and marks
    // exactly the elements inside it.
    void SelectContent(Node* pGlyph, std::uint32_t nStart, std::uint32_t nEnd);
    bool DetachNode(Node* pGlyph);
    bool AttachNode(Node* pGlyph, Node* pNewParent, Node* pPrevious);
    Node* CloneNode(Node* pGlyph);
    bool ApplyFont(Node* pGlyph, const WString& strFamily, Int16 nHeight, Int16 nStyle, Color color, Color backColor);
    // Builds a subtree from indented lines; returns the first created node.
    // When pTopNodes is given it receives every node created directly under pParent.
    Node* ImportText(Node* pParent, const WString& strText, NodeList* pTopNodes = nullptr);
    bool IsLineBreak(GlyphContent* pContent, int nIndex) const;
    // Editing works per character as the user sees it: one element per
    // character, a CR LF pair and a surrogate pair each counting as one.
    // Splits the node's multi-character runs (loaded or imported text) into
    // such elements, each keeping the run's format; the selection positions
    // follow. True when something was split. Every content command and caret
    // operation of the document does this first.
    bool SplitTextRuns(Node* pGlyph);
    // Splits runs wider than the wrap width into words (each with the spaces
    // after it), and words wider than it into characters, so that their rows
    // can wrap. True when something was split.
    bool SplitWideRuns(Node* pGlyph);
    // New elements for the text in the node's font, one per character as above.
    Node::ContentList MakeTextElements(Node* pGlyph, const WString& strText);
    void CaretLeft(Node* pGlyph);
    void CaretRight(Node* pGlyph);
    void CaretHome(Node* pGlyph);
    void CaretEnd(Node* pGlyph);
    // False also when the subtree would end up nested deeper than kMaxNodeDepth.
    bool CanMove(Node* pSource, Node* pTarget, Node* pPrevious);
    // Whether a new child of the node stays within kMaxNodeDepth.
    static bool CanHaveChild(const Node* pNode);
    Node* FindDropTarget(int nX, int nY, Node* pSelectedNode, Node** ppPreviousNode, bool bReverse);
    // The side a node dropped under pTarget at map x goes to: the side of the
    // root's centre the pointer is on when pTarget is a root, else none.
    BranchSide DropSide(Node* pTarget, int nX) const;

private:
    Node* CreateSibling(bool bBefore);
    void ArrangeWhole();
    void ForgetMarks(Node* pTop);
    // Replaces each run that bSplit picks by pieces of nPieceLength(text,
    // start) units, each a copy of the run with its own text; the selection
    // positions follow.
    bool SplitRuns(Node* pGlyph, const std::function<bool(Character*)>& bSplit,
                   const std::function<std::size_t(const WString&, std::size_t)>& nPieceLength);

    Preferences* pPreferences_ = nullptr;
    Template* pTemplate_ = nullptr;
    ICharacterConverter* pConverter_ = nullptr;
    IBounds* pBounds_ = nullptr;
    std::unique_ptr<TetragonLayout> pLayout_;
    std::unique_ptr<GlyphFactory> pGlyphFactory_;
    Painter painter_;
    CommandHistory history_;
    Color backgroundColor_ = 0xFF000000;
    // The steps revision of the last arrangement (0: none yet).
    std::uint32_t nArrangedRevision_ = 0;
    NodeList roots_;
    NodeList selectedNodes_;
    // Marked for arrangement since the last layout, on the map or off it.
    NodeList vMarked_;
};

} // namespace Quenmar::Savric
