// The Model's edits of the map: node commands, text and images, character
// formats, undo and the clipboard.
#include "view/Model.h"

#include "base/Assert.h"
#include "base/Limits.h"
#include "base/Utf.h"
#include "files/FileLoader.h"
#include "files/XmlWriteVisitor.h"
#include "model/Document.h"
#include "style/CharFormatState.h"
#include "style/Preferences.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QTextCharFormat>

#include <algorithm>
#include <memory>
#include <unordered_set>

using namespace Quenmar::Savric;

namespace {

// Weights from this value on count as bold (the format tool bar uses 600).
constexpr int nBoldWeight = 600;

enum RemoveDirection : std::uint8_t { Forwards = 0, Backwards = 1 };

} // namespace

// Runs one of the Document's creation commands through its member pointer and passes the new node
// to Commit. The default character format is put in force between the two, replacing a format
// chosen on the tool bar.
bool Model::CreateWith(Node* (Document::*pCreate)())
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    Node* pNode = (pDocument_.get()->*pCreate)();
    SetCharFormatState(&DefaultCharFormatState::Instance());
    return Commit(pNode);
}

bool Model::CreateNode()
{
    return CreateWith(&Document::CreateNode);
}

bool Model::CreateNodeBefore()
{
    return CreateWith(&Document::CreateNodeBefore);
}

// Tells the user why a child is refused, so callers only need to stop. With no active node it
// answers true and stays silent, which leaves it to CreateWith to report the missing node.
bool Model::RoomForChild()
{
    const Node* pActive = ActiveNode();
    if (!pActive || Document::CanHaveChild(pActive))
        return true;
    emit editRefused(tr("This node is at the deepest level a map can hold (%1 levels): nothing can go below it.")
                         .arg(QLocale().toString(kMaxNodeDepth)));
    return false;
}

bool Model::CreateChildNode()
{
    // Room is asked for first: at the deepest level the message appears and no command is run.
    return RoomForChild() && CreateWith(&Document::CreateChildNode);
}

bool Model::DeleteNode()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    return Commit(pDocument_->DeleteNode());
}

// pPrevious is deliberately not checked for null: MoveOnScreen passes on the result of
// PreviousSibling, which is null when the node goes to the front of the list.
bool Model::MoveNode(Node* pGlyph, Node* pDestinationParent, Node* pPrevious, BranchSide side)
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pDestinationParent))
        return false;
    return Commit(pDocument_->MoveNode(pGlyph, pDestinationParent, pPrevious, side));
}

bool Model::DeleteForward()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    return Commit(pDocument_->RemoveContent(Forwards));
}

bool Model::DeleteBackward()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    return Commit(pDocument_->RemoveContent(Backwards));
}

// Caret moves change no content, so they bypass Commit. The result only says that there was a
// document and an active node; it is true even if the caret had nowhere to go.
bool Model::MoveCaret(void (Document::*pMove)(Node*))
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    (pDocument_.get()->*pMove)(ActiveNode());
    return true;
}

bool Model::CaretLeft()
{
    return MoveCaret(&Document::CaretLeft);
}

bool Model::CaretRight()
{
    return MoveCaret(&Document::CaretRight);
}

bool Model::CaretHome()
{
    return MoveCaret(&Document::CaretHome);
}

bool Model::CaretEnd()
{
    return MoveCaret(&Document::CaretEnd);
}

bool Model::InsertCharacter(Int16 nChar, bool bPreedit)
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    // A zero character ends a composition. With nothing pending there is nothing to do; otherwise
    // the pending character is removed below and nothing takes its place.
    if (nChar == 0 && !pPreeditChar_)
        return true;
    // Removed before either branch: the next preedit character then replaces the last one, and a
    // final character is not inserted beside its own preview.
    RemovePreedit();
    if (nChar == 0)
        return true;
    const WChar nCode = static_cast<WChar>(nChar);
    if (bPreedit) {
        // Composing over selected text would remove it without a command, out
        // of reach of undo: remove it through one first.
        if (pActive->SelectionStart() != pActive->SelectionEnd())
            Commit(pDocument_->RemoveContent(0 < pActive->SelectionEnd() ? Backwards : Forwards));
        // Put straight into the node rather than through a command, and remembered so that the
        // next call can find and remove it.
        pPreeditChar_ = pDocument_->AddCharacter(pActive, nCode);
        return true;
    }
    return Commit(pDocument_->InsertCharacter(nCode));
}

bool Model::InsertImage(const WString& strPath, const unsigned char* pImageData, int nBytes, int nWidth, int nHeight)
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    // Reported in the compact form of the other size checks.
    if (nWidth <= 0) {
        SAVRIC_FAIL("0<nWidth");
        return false;
    }
    if (nHeight <= 0) {
        SAVRIC_FAIL("0<nHeight");
        return false;
    }
    return Commit(pDocument_->InsertImage(strPath, pImageData, nBytes, nWidth, nHeight));
}

bool Model::ApplyCurrentCharFormat()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pPreferences_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    // A node holding only pictures has no text to format.
    if (!pActive->FirstCharacter())
        return false;
    // A string cannot be built from a null pointer, so a missing family is passed on as an empty
    // one.
    const WChar* pszFamily = pPreferences_->CurrentFamily();
    return Commit(pDocument_->SetFont(pszFamily ? WString(pszFamily) : WString(), pPreferences_->CurrentHeight(),
                                      pPreferences_->CurrentStyle(), pPreferences_->CurrentColor(),
                                      pPreferences_->CurrentBackColor()));
}

bool Model::ApplyCharFormat(const QTextCharFormat& format)
{
    // The tool bar gives its family as the first of the format's families.
    const QStringList vFamilies = format.fontFamilies().toStringList();
    const WString strFamily = (vFamilies.isEmpty() ? format.font().family() : vFamilies.front()).toStdU16String();
    // intProperty gives 0 for a format that sets no weight, which counts as not bold. A weight of
    // 700 sets StyleBold, 500 does not.
    const int nWeight = format.intProperty(QTextFormat::FontWeight);
    Int16 nStyle = 0;
    if (nWeight != 0 && nBoldWeight <= nWeight)
        nStyle |= StyleBold;
    if (format.fontItalic())
        nStyle |= StyleItalic;
    if (format.fontUnderline())
        nStyle |= StyleUnderline;
    if (format.fontStrikeOut())
        nStyle |= StyleStrikeOut;
    const Color color = format.foreground().color().rgba();
    // A format without a background (the tool bar's) leaves the node its own.
    const Character* pFirst = ActiveNode() ? ActiveNode()->FirstCharacter() : nullptr;
    const Color backColor = format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color().rgba()
                            : pFirst                                         ? pFirst->BackColor()
                                                                             : FontSpec().backColor;
    // Fractions of a point are cut off, not rounded: 10.5 becomes 10.
    const Int16 nHeight = static_cast<Int16>(static_cast<int>(format.fontPointSize()));

    UserSelectedFormatState& state = UserSelectedFormatState::Instance();
    state.Set(strFamily.c_str(), nHeight, nStyle, color, backColor);
    // The state must be filled and in force before the next call, which takes no format itself but
    // reads the current one from the preferences. It is set even if the active node has no text
    // and the call returns false.
    SetCharFormatState(&state);
    return ApplyCurrentCharFormat();
}

bool Model::SetBackgroundColor(Color color)
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    return Commit(pDocument_->ChangeBackgroundColor(color));
}

// Undo and Redo differ only in the Document method passed in. The undo and redo state is announced
// even when the step yields no node; in that case the active node stays as it is and the result is
// false.
bool Model::StepHistory(Node* (Document::*pStep)())
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    Node* pNode = (pDocument_.get()->*pStep)();
    EmitUndoRedoState();
    if (pNode)
        Activate(pNode);
    return pNode != nullptr;
}

bool Model::Undo()
{
    return StepHistory(&Document::Undo);
}

bool Model::Redo()
{
    return StepHistory(&Document::Redo);
}

bool Model::Cut()
{
    // Copying comes first, so a failure to reach the clipboard leaves the nodes in the map.
    return Copy() && DeleteNode();
}

bool Model::Copy()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()))
        return false;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!SAVRIC_CHECK(pClipboard))
        return false;
    NodeList vTops;
    const NodeList& vSelected = SelectedNodes();
    // A node under another selected one comes with that one's subtree. A set,
    // since a rectangle may have selected a large part of the map.
    const std::unordered_set<const Node*> selected(vSelected.begin(), vSelected.end());
    // Keeps only the topmost selected nodes, in the order of selection. With A, its grandchild B
    // and an unrelated C selected, the climb from B meets A, so the list becomes A, C and B is not
    // copied twice.
    for (Node* pNode : vSelected) {
        bool bUnderSelected = false;
        for (const Node* pAbove = pNode->Parent(); pAbove && !bUnderSelected; pAbove = pAbove->Parent())
            bUnderSelected = selected.count(pAbove) != 0;
        if (!bUnderSelected)
            vTops.push_back(pNode);
    }
    // With nothing selected, the active node is copied alone.
    if (vTops.empty())
        vTops.push_back(pActive);
    WString strText;
    for (Node* pNode : vTops) {
        WString strNode;
        pNode->CollectText(strNode, true, 0);
        if (!strText.empty())
            strText += u'\n';
        strText += strNode;
    }
    // The text for other programs, the fragment for this one: it keeps
    // formats, notes, folds and pictures.
    auto pMimeData = std::make_unique<QMimeData>();
    pMimeData->setText(QString::fromStdU16String(WithLineFeeds(strText)));
    const QByteArray fragment = XmlWriteVisitor::FragmentBytes(pDocument_.get(), vTops);
    // Without a fragment its format is left out altogether, so that Paste, which tests for the
    // format, falls back to the text.
    if (!fragment.isEmpty())
        pMimeData->setData(QLatin1String(FragmentMimeType), fragment);
    // The clipboard takes ownership of the data, hence the release.
    pClipboard->setMimeData(pMimeData.release(), QClipboard::Clipboard);
    return true;
}

// Prefers the fragment, which restores whole nodes, and otherwise takes the plain text. With bText
// set the fragment is ignored and no room for a child is needed, so this form also works in a node
// at the deepest level.
bool Model::Paste(bool bText)
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!SAVRIC_CHECK(pClipboard))
        return false;
    const QMimeData* pMimeData = pClipboard->mimeData(QClipboard::Clipboard);
    if (!bText && pMimeData && pMimeData->hasFormat(QLatin1String(FragmentMimeType))) {
        if (!RoomForChild())
            return false;
        return PasteFragment(pMimeData->data(QLatin1String(FragmentMimeType)));
    }
    const QString qstrText = pClipboard->text(QClipboard::Clipboard);
    if (qstrText.isEmpty())
        return false;
    // Asked only after the text is known not to be empty, so an empty clipboard does not bring up
    // the message about depth.
    if (!bText && !RoomForChild())
        return false;
    return Commit(pDocument_->Paste(qstrText.toStdU16String(), bText));
}

bool Model::PasteFragment(const QByteArray& fragment)
{
    // PasteNodes hands back only a node, so the lambda leaves the reader's result here, where the
    // reason for a failure can still be read afterwards.
    FormatResult result = FormatResult::Success();
    Node* pPasted = pDocument_->PasteNodes([this, &fragment, &result](Node* pParent, NodeList* pTopNodes) -> Node* {
        result = FileLoader::ReadFragment(fragment, pDocument_.get(), pParent, pTopNodes);
        // The first top node stands for the whole paste and is what Commit receives. A failed read
        // or a fragment without nodes gives null.
        return result && !pTopNodes->empty() ? pTopNodes->front() : nullptr;
    });
    // The message needs a failed read: a fragment that was read properly but held no nodes is
    // passed over silently.
    if (!pPasted && !result)
        emit editRefused(tr("The nodes on the clipboard cannot be pasted: %1").arg(result.qstrReason));
    return Commit(pPasted);
}
