#pragma once

#include "base/Types.h"
#include "drivers/QTBounds.h"
#include "files/WinCharacterConverter.h"
#include "io/FormatResult.h"
#include "model/IView.h"
#include "model/Node.h"
#include "model/ScreenNavigation.h"
#include "states/SceneState.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

class IMapFormat;
class IProgress;
class QTextCharFormat;

namespace Quenmar::Savric {
class Document;
class Preferences;
class Template;
class Character;
class ISelectable;
class PainterDriver;
class ICharFormatState;
} // namespace Quenmar::Savric

// Lets the meta-object system answer "IController" for the Model.
Q_DECLARE_INTERFACE(Quenmar::Savric::IController, "org.example.vorbel.IController")

// The controller between the Qt side (view, scene states, main window) and the
// engine's document. Owns the document, keeps the modified state and the
// pending input-method character, and reports through signals.
class Model : public QObject, public Quenmar::Savric::IController {
    Q_OBJECT
    Q_INTERFACES(Quenmar::Savric::IController)

public:
    using Node = Quenmar::Savric::Node;
    using NodeList = Quenmar::Savric::Node::NodeList;
    using Int16 = Quenmar::Savric::Int16;

    Model(Quenmar::Savric::Preferences* pPreferences, Quenmar::Savric::Template* pTemplate);
    ~Model() override;

    // Accessors and document plumbing.
    Quenmar::Savric::Document* GetDocument() const { return pDocument_.get(); }
    // Whether the map differs from what was last saved, loaded or newly made:
    // the command history is followed, so undoing back to the saved state makes
    // the map unmodified again and undoing past it makes it modified.
    bool IsModified() const;
    // False: the map as it stands is what the file holds (after a save or a
    // load). True: modified whatever the history says, until the next false.
    void SetModified(bool bModified);
    void GetFontFamily(Int16 nIndex, Quenmar::Savric::WString& strFamily) const;
    Node* ActiveNode() const;
    Node* Root() const;
    const NodeList& SelectedNodes() const;
    void SetPainterDriver(Quenmar::Savric::PainterDriver* pDriver);
    void Paint();
    void UpdateLayout();
    void MapBounds(int& nX, int& nY, int& nWidth, int& nHeight);
    void TranslateMap(int nDx, int nDy);
    Quenmar::Savric::ISelectable* GlyphAt(int x, int y, Quenmar::Savric::PainterDriver* pPainter);
    Quenmar::Savric::ISelectable* HitSelection(int x, int y);
    bool CanMove(Node* pSource, Node* pTarget, Node* pPrevious);
    Node* FindDropTarget(int x, int y, Node* pNode, Node** ppPreviousNode);
    // The branch side a drop under pTarget at map x gives (Document::DropSide).
    Quenmar::Savric::BranchSide DropSide(Node* pTarget, int x) const;
    void SetCharFormatState(Quenmar::Savric::ICharFormatState* pCharFormatState);
    void NotifySceneStateChanged(const SceneState* pSceneState);
    bool CanUndo() const;
    bool CanRedo() const;
    // The names of the steps undo and redo would take ("Typing"); empty when none.
    QString UndoText() const;
    QString RedoText() const;

    // Selection and navigation.
    void SetActiveNode(Node* pNode);
    void SetSelectedNodes(const NodeList& vNodes);
    bool SelectInRect(int nX1, int nY1, int nX2, int nY2, NodeList& vNodes);
    // Control-click: the node leaves the selection, or joins it as the active node.
    void ToggleSelected(Node* pNode);
    // Shift-click: the siblings from the active node to this one join the
    // selection, this one active; a node elsewhere only joins it.
    void ExtendSelection(Node* pNode);
    bool SelectPreviousSibling();
    bool SelectNextSibling();
    bool SelectParent();
    bool SelectFirstChild();
    bool ToggleFolding();
    // The arrow keys: on screen they go the way they point (the default), by
    // sibling order they keep the classic meaning.
    void SetArrowKeysOnScreen(bool bOnScreen) { bArrowKeysOnScreen_ = bOnScreen; }
    bool ArrowKeysOnScreen() const { return bArrowKeysOnScreen_; }
    // Selects the node drawn that way from the active node; a folded node
    // entered from outside unfolds. False when there is none.
    bool SelectOnScreen(Quenmar::Savric::ScreenDirection direction);
    // Moves the active node as one undoable step: Up and Down past its
    // sibling drawn there, outwards under that sibling above it (demote),
    // inwards beside its parent (promote). False when it cannot go that way.
    bool MoveOnScreen(Quenmar::Savric::ScreenDirection direction);

    // Editing; all need an active node.
    bool CreateNode();
    bool CreateNodeBefore();
    bool CreateChildNode();
    bool DeleteNode();
    // Wraps every node's text at the width (map units, 0: no wrapping) and lays the map out again.
    void SetWrapWidth(int nWidth);
    int WrapWidth() const;
    bool MoveNode(Node* pGlyph, Node* pDestinationParent, Node* pPrevious,
                  Quenmar::Savric::BranchSide side = Quenmar::Savric::BranchSide::Unset);
    bool DeleteForward();
    bool DeleteBackward();
    bool CaretLeft();
    bool CaretRight();
    bool CaretHome();
    bool CaretEnd();
    // The active node's text selection (ModelCaret.cpp). Splitting turns its
    // loaded runs into one element a character (true when there were any);
    // selecting runs from the anchor to the caret (equal: a caret only);
    // extending moves the caret end by nDelta characters, within the text.
    bool SplitActiveText();
    bool SelectText(std::uint32_t nAnchor, std::uint32_t nCaret);
    bool ExtendTextSelection(std::int64_t nDelta);
    // The caret to the start of the next word (bForward) or of this or the
    // previous one, as Control with the arrow keys moves it in text fields.
    bool CaretByWord(bool bForward, bool bExtend);
    bool InsertCharacter(Int16 nChar, bool bPreedit);
    bool InsertImage(const Quenmar::Savric::WString& strPath, const unsigned char* pImageData, int nBytes, int nWidth,
                     int nHeight);
    bool ApplyCurrentCharFormat();
    bool ApplyCharFormat(const QTextCharFormat& format);
    // The map's background colour, as an undoable edit.
    bool SetBackgroundColor(Quenmar::Savric::Color color);
    // Gives the node the note (note markup, empty: none) as an undoable edit;
    // further changes of the same note join it until EndEditStep. False
    // when the note was that already.
    bool ChangeNote(Node* pNode, const Quenmar::Savric::WString& strNote);
    // The edit in progress (typing, a note) is complete: the next change is
    // a step of its own.
    void EndEditStep();
    bool Undo();
    bool Redo();
    // Copy puts the selected subtrees on the clipboard as tab-indented text
    // and as a map fragment of this type; pasting nodes prefers the fragment.
    static constexpr char FragmentMimeType[] = "application/x-vorbel-fragment";
    bool Cut();
    bool Copy();
    bool Paste(bool bText);

    // Links and icons (ModelLinks.cpp). The edits need an active node; icons
    // go to or leave every selected node.
    bool SetLink(const QString& qstrLink);
    bool AddIcon(const QString& qstrIcon);
    bool RemoveIcons(bool bAll);
    Node* NodeWithId(int nId) const;
    // The node of this map the node's link leads to, or null.
    Node* LinkedNode(const Node* pNode) const;
    // The local file a link to a file or a node of another map names, as an
    // absolute path (relative ones start in the map's folder); empty for
    // other links and for relative ones of a map in no file.
    QString LinkedPath(const Node* pNode) const;
    // Where a link leads as an address for exported pictures and pages: a web
    // or mail address, or the local file; empty for nodes of this map, other
    // schemes and unknown places.
    QUrl LinkUrl(const Node* pNode) const;
    // The link leads to a node that is not in the map or a file that is not there.
    bool LinkIsBroken(const Node* pNode) const;
    // Whether the map point lies on the node's link marker.
    bool HitsLinkMark(const Node* pNode, int nMapX, int nMapY) const;
    // Makes the node active and shows it (unfolding its ancestors); Back
    // returns to the node active before.
    bool GoToNode(Node* pTarget);
    bool CanGoBack() const;
    bool GoBack();
    // The file the map was read from or last saved to (empty: none).
    const QString& MapFile() const { return qstrMapFile_; }

    // Map and file operations. The file operations report a failure reason
    // through LastError() (empty after success) and LastResult(). Open and
    // Import read into a fresh document and replace the open map only when
    // the whole file was read: a failure changes nothing.
    void Clear();
    bool NewMap();
    // Opens a map file in the format its suffix names (the native one
    // otherwise); a foreign map opens modified, as imported.
    bool Open(const QString& qstrFileName);
    bool Save(const QString& qstrFileName);
    // Reads a map of the format; it is in no file of ours yet, so it is modified.
    bool Import(const IMapFormat& format, const QString& qstrFile);
    // Writes the map in the format; the previous file stays on any failure.
    bool Export(const IMapFormat& format, const QString& qstrFile);
    // The reason, with its line when there is one: "... (line 3)".
    QString LastError() const;
    // Told how far each Open, Import, Save and Export has come; null: none.
    void SetProgress(IProgress* pProgress) { pProgress_ = pProgress; }
    const FormatResult& LastResult() const { return lastResult_; }
    // A picture of the map (an image, a PDF, pages) is being drawn: the map
    // is laid out for paper and painted through the picture's driver, so the
    // view must not paint it meanwhile (progress reports let events run).
    void BeginPicture();
    void EndPicture();

signals:
    // The map or its saved state changed (an edit, undo, redo, a new map, a
    // save or load): whatever keeps a copy of it looks again.
    void mapChanged();
    void undoAvailable(bool bAvailable);
    void redoAvailable(bool bAvailable);
    void nodeTextStyleChanged(Int16 nStyles);
    void activeNodeChanged(const Node* pNode);
    void copyAvailable(bool bAvailable);
    void sceneStateChanged(const SceneState* pSceneState);
    // IsModified() changed: after an edit, an undo or redo, a save or a load.
    void modificationChanged(bool bModified);
    // An edit the user asked for was refused; the reason in words.
    void editRefused(const QString& strReason);
    // The first picture began, or the last one ended.
    void pictureDrawing(bool bDrawing);

private:
    void Activate(Node* pNode);
    void UpdateCharFormat(Node* pNode);
    void Deselect();
    void EmitUndoRedoState();
    void EmitModification();
    // With a node: activate it, announce undo/redo. A failed command (null)
    // changes no selection; only undo/redo are announced again, since even a
    // failed command empties the redo list. True when there was a node.
    bool Commit(Node* pNode);
    // The shared steps of the operations that differ only in the document's
    // or the node's call they make: checks, the call, and what follows it.
    bool CreateWith(Node* (Quenmar::Savric::Document::*pCreate)());
    // False, after saying why, when the active node is at the deepest level.
    bool RoomForChild();
    // Pastes the fragment's subtrees under the active node; a fragment that
    // cannot be read is refused with its reason and changes nothing.
    bool PasteFragment(const QByteArray& fragment);
    bool MoveCaret(void (Quenmar::Savric::Document::*pMove)(Node*));
    bool StepHistory(Node* (Quenmar::Savric::Document::*pStep)());
    bool SelectSibling(Node* (Node::*pSibling)() const);
    // Takes the pending input-method character out of its node again.
    void RemovePreedit();
    // Gives the document's root the text "Root Node" in the default format.
    void StartMap(Quenmar::Savric::Document& document);
    // A document of this model holding only such a root.
    std::unique_ptr<Quenmar::Savric::Document> MakeNewDocument();
    // Reads the file into a new document and, when all was read, puts it in
    // place of the open one.
    bool ReadInto(const IMapFormat& format, const QString& qstrFile);
    // Keeps the result; true when it is a success.
    bool Report(const FormatResult& result);
    bool Fail(const QString& qstrReason);
    bool IsInMap(const Node* pNode) const;
    void Reveal(Node* pNode);

    Quenmar::Savric::Preferences* pPreferences_ = nullptr;
    Quenmar::Savric::Template* pTemplate_ = nullptr;
    // The driver the document paints with, handed on to a new document.
    Quenmar::Savric::PainterDriver* pDriver_ = nullptr;
    Quenmar::Savric::WinCharacterConverter converter_;
    QTBounds bounds_;
    std::unique_ptr<Quenmar::Savric::Document> pDocument_;
    Quenmar::Savric::Character* pPreeditChar_ = nullptr;
    // Set by SetModified(true) for changes the history does not show.
    bool bModified_ = false;
    bool bArrowKeysOnScreen_ = true;
    FormatResult lastResult_;
    QString qstrMapFile_;
    // The nodes Back returns to, the last one first.
    NodeList vBack_;
    IProgress* pProgress_ = nullptr; // borrowed
    int nPictures_ = 0;              // pictures being drawn
    // What modificationChanged last announced.
    bool bAnnouncedModified_ = false;
};
