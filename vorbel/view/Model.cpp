#include "view/Model.h"

#include "base/Assert.h"
#include "files/FileLoader.h"
#include "files/FormatVersion.h"
#include "files/XmlWriteVisitor.h"
#include "formats/FreemindExportImport.h"
#include "formats/IExportImport.h"
#include "formats/VorbelExportImport.h"
#include "model/Document.h"
#include "model/GlyphContent.h"
#include "style/CharFormatState.h"
#include "style/Preferences.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextCharFormat>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <sstream>

using namespace Quenmar::Savric;

namespace {

// Weights from this value on count as bold (the format tool bar uses 600).
constexpr int nBoldWeight = 600;
constexpr Color opaqueBlack = 0xFF000000;

enum RemoveDirection : std::uint8_t { Forwards = 0, Backwards = 1 };

QString ToQString(const WString& str)
{
    return QString::fromStdU16String(str);
}

WString ToWString(const QString& qstr)
{
    return qstr.toStdU16String();
}

// Why a file's content could not be read as a map: the XML error with its
// line when the file is not well-formed, otherwise a general reason.
QString DescribeContentProblem(const QByteArray& bytes)
{
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return QCoreApplication::translate("Model", "%1 (line %2)").arg(reader.errorString()).arg(reader.lineNumber());
    return QCoreApplication::translate("Model", "not a map file");
}

} // namespace

Model::Model(Preferences* pPreferences, Template* pTemplate)
    : pPreferences_(pPreferences),
      pDocument_(std::make_unique<Document>(pPreferences_, pTemplate, &converter_, &bounds_))
{
}

Model::~Model()
{
    if (pDocument_ && ActiveNode())
        RemovePreedit();
    if (pDocument_)
        pDocument_->Clear();
    pDocument_.reset();
}

// Accessors and document plumbing.

bool Model::IsModified() const
{
    return bModified_ || !pDocument_->History().IsAtSavedPosition();
}

void Model::SetModified(bool bModified)
{
    bModified_ = bModified;
    if (!bModified)
        pDocument_->History().MarkSaved();
}

void Model::GetFontFamily(Int16 nIndex, WString& strFamily) const
{
    strFamily.clear();
    if (!SAVRIC_CHECK(pDocument_))
        return;
    pDocument_->FontFamily(nIndex, strFamily);
}

Model::Node* Model::ActiveNode() const
{
    return pDocument_ ? pDocument_->ActiveNode() : nullptr;
}

Model::Node* Model::Root() const
{
    if (!SAVRIC_CHECK(pDocument_) || pDocument_->Roots().empty())
        return nullptr;
    return pDocument_->Roots().front();
}

const Model::NodeList& Model::SelectedNodes() const
{
    return pDocument_->SelectedNodes();
}

void Model::SetPainterDriver(PainterDriver* pDriver)
{
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->SetDriver(pDriver);
}

void Model::Paint()
{
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->Paint();
}

void Model::UpdateLayout()
{
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->UpdateLayout();
}

void Model::MapBounds(int& nX, int& nY, int& nWidth, int& nHeight)
{
    nX = nY = nWidth = nHeight = 0;
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->Bounds(nX, nY, nWidth, nHeight);
}

void Model::TranslateMap(int nDx, int nDy)
{
    if (SAVRIC_CHECK(pDocument_))
        pDocument_->Translate(nDx, nDy);
}

ISelectable* Model::GlyphAt(int x, int y, PainterDriver* pPainter)
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pPainter))
        return nullptr;
    return pDocument_->HitTest(x, y, pPainter);
}

ISelectable* Model::HitSelection(int x, int y)
{
    if (!SAVRIC_CHECK(pDocument_))
        return nullptr;
    const NodeList& vSelected = pDocument_->SelectedNodes();
    if (vSelected.size() < 2)
        return nullptr;
    for (Node* pNode : vSelected)
        if (ISelectable* pHit = pNode->HitTest(x, y))
            return pHit;
    return nullptr;
}

bool Model::CanMove(Node* pSource, Node* pTarget, Node* pPrevious)
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    return pDocument_->CanMove(pSource, pTarget, pPrevious);
}

Model::Node* Model::FindDropTarget(int x, int y, Node* pNode, Node** ppPreviousNode)
{
    if (!SAVRIC_CHECK(pDocument_))
        return nullptr;
    // Reversed: a drop on the half with the larger y inserts before the node.
    return pDocument_->FindDropTarget(x, y, pNode, ppPreviousNode, true);
}

void Model::SetCharFormatState(ICharFormatState* pCharFormatState)
{
    if (SAVRIC_CHECK(pPreferences_))
        pPreferences_->SetCharFormatState(pCharFormatState);
}

void Model::NotifySceneStateChanged(const SceneState* pSceneState)
{
    emit sceneStateChanged(pSceneState);
}

bool Model::CanUndo() const
{
    return pDocument_ && pDocument_->CanUndo();
}

bool Model::CanRedo() const
{
    return pDocument_ && pDocument_->CanRedo();
}

// Selection and navigation.

void Model::SetActiveNode(Node* pNode)
{
    Activate(pNode);
}

void Model::SetSelectedNodes(const NodeList& vNodes)
{
    if (!SAVRIC_CHECK(pDocument_))
        return;
    // A copy, since the list may be the document's own selection.
    const NodeList vCopy = vNodes;
    pDocument_->SetSelectedNodes(vCopy);
    if (vCopy.empty()) {
        Deselect();
        return;
    }
    Node* pLast = vCopy.back();
    Activate(pLast);
    pLast->SetSelected(true);
    pLast->SetActive(true);
}

bool Model::SelectInRect(int nX1, int nY1, int nX2, int nY2, NodeList& vNodes)
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    Deselect();
    pDocument_->SelectInRect(nX1, nY1, nX2, nY2, vNodes);
    if (vNodes.empty()) {
        Deselect();
        return false;
    }
    if (vNodes.size() == 1) {
        Node* pNode = vNodes.front();
        pNode->SetSelected(true);
        pNode->SetActive(true);
        Activate(pNode);
    }
    return true;
}

bool Model::SelectPreviousSibling()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()) || !pActive->Parent())
        return false;
    if (Node* pPrevious = pActive->PreviousSibling())
        Activate(pPrevious);
    return true;
}

bool Model::SelectNextSibling()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()) || !pActive->Parent())
        return false;
    if (Node* pNext = pActive->NextSibling())
        Activate(pNext);
    return true;
}

bool Model::SelectParent()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()))
        return false;
    Node* pParent = pActive->Parent();
    if (pParent) {
        pParent->SetSelected(true);
        pParent->SetActive(true);
    }
    Activate(pParent);
    return pParent != nullptr;
}

bool Model::SelectFirstChild()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()))
        return false;
    if (Node* pChild = pActive->FirstChild())
        Activate(pChild);
    return true;
}

bool Model::ToggleFolding()
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(ActiveNode()))
        return false;
    pActive->SetFolded(!pActive->IsFolded());
    return true;
}

// Editing.

bool Model::CreateNode()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    Node* pNode = pDocument_->CreateNode();
    SetCharFormatState(&DefaultCharFormatState::Instance());
    return Commit(pNode);
}

bool Model::CreateNodeBefore()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    Node* pNode = pDocument_->CreateNodeBefore();
    SetCharFormatState(&DefaultCharFormatState::Instance());
    return Commit(pNode);
}

bool Model::CreateChildNode()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    Node* pNode = pDocument_->CreateChildNode();
    SetCharFormatState(&DefaultCharFormatState::Instance());
    return Commit(pNode);
}

bool Model::DeleteNode()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    return Commit(pDocument_->DeleteNode());
}

bool Model::MoveNode(Node* pGlyph, Node* pDestinationParent, Node* pPrevious)
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(pGlyph) || !SAVRIC_CHECK(pDestinationParent))
        return false;
    return Commit(pDocument_->MoveNode(pGlyph, pDestinationParent, pPrevious));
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

bool Model::CaretLeft()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    pDocument_->CaretLeft(ActiveNode());
    return true;
}

bool Model::CaretRight()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    pDocument_->CaretRight(ActiveNode());
    return true;
}

bool Model::CaretHome()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    pDocument_->CaretHome(ActiveNode());
    return true;
}

bool Model::CaretEnd()
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    pDocument_->CaretEnd(ActiveNode());
    return true;
}

bool Model::InsertCharacter(Int16 nChar, bool bPreedit)
{
    Node* pActive = ActiveNode();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    if (nChar == 0 && !pPreeditChar_)
        return true;
    RemovePreedit();
    if (nChar == 0)
        return true;
    const WChar nCode = static_cast<WChar>(nChar);
    if (bPreedit) {
        // Composing over selected text would remove it without a command, out
        // of reach of undo: remove it through one first.
        if (pActive->SelectionStart() != pActive->SelectionEnd())
            Commit(pDocument_->RemoveContent(0 < pActive->SelectionEnd() ? Backwards : Forwards));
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
    if (!pActive->HasContent())
        return false;
    const WChar* pszFamily = pPreferences_->CurrentFamily();
    Node* pNode = pDocument_->SetFont(pszFamily ? WString(pszFamily) : WString(), pPreferences_->CurrentHeight(),
                                      pPreferences_->CurrentStyle(), pPreferences_->CurrentColor(),
                                      pPreferences_->CurrentBackColor());
    if (pNode)
        pNode->SetDirty(true);
    return Commit(pNode);
}

bool Model::ApplyCharFormat(const QTextCharFormat& format)
{
    // The tool bar gives its family as the first of the format's families.
    const QStringList vFamilies = format.fontFamilies().toStringList();
    const WString strFamily = ToWString(vFamilies.isEmpty() ? format.font().family() : vFamilies.front());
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
    const Color backColor = format.background().color().rgba();
    const Int16 nHeight = static_cast<Int16>(static_cast<int>(format.fontPointSize()));

    UserSelectedFormatState& state = UserSelectedFormatState::Instance();
    state.Set(strFamily.c_str(), nHeight, nStyle, color, backColor);
    SetCharFormatState(&state);
    return ApplyCurrentCharFormat();
}

bool Model::Undo()
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    Node* pNode = pDocument_->Undo();
    EmitUndoRedoState();
    if (pNode)
        Activate(pNode);
    return pNode != nullptr;
}

bool Model::Redo()
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    Node* pNode = pDocument_->Redo();
    EmitUndoRedoState();
    if (pNode)
        Activate(pNode);
    return pNode != nullptr;
}

bool Model::Cut()
{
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
    WString strText;
    pActive->CollectText(strText, true, 0);
    pClipboard->setText(ToQString(strText), QClipboard::Clipboard);
    return true;
}

bool Model::Paste(bool bText)
{
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(ActiveNode()))
        return false;
    QClipboard* pClipboard = QGuiApplication::clipboard();
    if (!SAVRIC_CHECK(pClipboard))
        return false;
    const QString qstrText = pClipboard->text(QClipboard::Clipboard);
    if (qstrText.isEmpty())
        return false;
    return Commit(pDocument_->Paste(ToWString(qstrText), bText));
}

// Map and file operations.

void Model::Clear()
{
    if (!SAVRIC_CHECK(pDocument_))
        return;
    pDocument_->Clear();
    pPreeditChar_ = nullptr;
    // A new, empty history is the map as made: nothing to save.
    SetModified(false);
    EmitUndoRedoState();
}

bool Model::NewMap()
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    DefaultCharFormatState& state = DefaultCharFormatState::Instance();
    state.Set(u"Tahoma", 12, 0, opaqueBlack, opaqueBlack);
    SetCharFormatState(&state);
    Node* pRoot = pDocument_->Root();
    pDocument_->ReplaceText(pRoot, ToWString(tr("Root Node")));
    Activate(pRoot);
    return true;
}

bool Model::Open(const QString& qstrFileName)
{
    qstrLastError_.clear();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFileName.isEmpty()))
        return Fail(tr("no file name given"));
    Clear();
    NewMap();

    QFile file(qstrFileName);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(file.errorString());
    file.close();

    QString qstrVersion = QString::fromLatin1(FormatVersion::Current);
    if (FileLoader::Load(qstrFileName, pDocument_.get(), &qstrVersion)) {
        Node* pRoot = Root();
        Activate(pRoot);
        UpdateCharFormat(pRoot);
        return true;
    }
    QString qstrReason = file.open(QIODevice::ReadOnly) ? DescribeContentProblem(file.readAll()) : file.errorString();
    file.close();
    if (qstrVersion == QLatin1String(FormatVersion::Legacy)) {
        VorbelExportImport legacy;
        bool bParsed = false;
        if (ImportFrom(legacy, qstrFileName, &bParsed) && bParsed) {
            // Opened, not imported: the map is what the file holds.
            SetModified(false);
            return true;
        }
        qstrReason = qstrLastError_.isEmpty() ? qstrReason : qstrLastError_;
    } else if (qstrVersion != QLatin1String(FormatVersion::Current)) {
        qstrReason = tr("unsupported map version \"%1\"").arg(qstrVersion);
    }
    // Never leave a partly read map behind.
    Clear();
    NewMap();
    return Fail(qstrReason);
}

bool Model::Save(const QString& qstrFileName)
{
    qstrLastError_.clear();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFileName.isEmpty()))
        return Fail(tr("no file name given"));
    XmlWriteVisitor writer;
    if (writer.Write(qstrFileName, pDocument_.get()))
        return true;
    // The writer tells only that it failed; opening the target the same way
    // it does finds the reason.
    QSaveFile probe(qstrFileName);
    if (!probe.open(QIODevice::WriteOnly))
        return Fail(probe.errorString());
    probe.cancelWriting();
    return Fail(tr("the map could not be written"));
}

bool Model::ImportFreeMind(const QString& qstrFile)
{
    FreemindExportImport format;
    return ImportFrom(format, qstrFile, nullptr);
}

bool Model::ImportLegacy(const QString& qstrFile)
{
    VorbelExportImport format;
    return ImportFrom(format, qstrFile, nullptr);
}

bool Model::ExportFreeMind(const QString& qstrFile)
{
    FreemindExportImport format;
    return ExportTo(format, qstrFile);
}

bool Model::ExportLegacy(const QString& qstrFile)
{
    VorbelExportImport format;
    return ExportTo(format, qstrFile);
}

// Private helpers.

void Model::Activate(Node* pNode)
{
    if (!SAVRIC_CHECK(pDocument_))
        return;
    Node* pOldActive = ActiveNode();
    emit activeNodeChanged(pNode);
    bool bHasContent = false;
    if (pNode) {
        pDocument_->UpdateLayout();
        bHasContent = pNode->HasContent();
    }
    emit copyAvailable(bHasContent);
    if (pNode == pOldActive)
        return;
    if (pOldActive)
        pOldActive->SetActive(false);
    if (pNode) {
        pNode->SetSelected(true);
        pNode->SetActive(true);
        UpdateCharFormat(pNode);
    }
    pDocument_->SetActiveNode(pNode);
}

void Model::UpdateCharFormat(Node* pNode)
{
    if (!SAVRIC_CHECK(pNode))
        return;
    Character* pChar = pNode->FirstCharacter();
    if (!pChar)
        return;
    WString strFamily;
    GetFontFamily(pChar->FontFamily(), strFamily);
    UserSelectedFormatState& state = UserSelectedFormatState::Instance();
    // A family the factory does not know leaves the current state alone.
    if (state.Set(strFamily.c_str(), pChar->FontHeight(), pChar->Style(), pChar->GetColor(), pChar->BackColor()))
        SetCharFormatState(&state);
}

void Model::Deselect()
{
    Node* pActive = ActiveNode();
    emit activeNodeChanged(nullptr);
    emit copyAvailable(false);
    if (!pActive)
        return;
    pActive->SetActive(false);
    pDocument_->SetActiveNode(nullptr);
}

void Model::EmitUndoRedoState()
{
    emit undoAvailable(CanUndo());
    emit redoAvailable(CanRedo());
}

bool Model::Commit(Node* pNode)
{
    if (pNode)
        Activate(pNode);
    EmitUndoRedoState();
    return pNode != nullptr;
}

void Model::RemovePreedit()
{
    if (!pPreeditChar_)
        return;
    Character* pChar = pPreeditChar_;
    pPreeditChar_ = nullptr;
    Node* pNode = pChar->GetNode();
    if (!SAVRIC_CHECK(pNode))
        return;
    const Node::ContentList& vContents = pNode->Contents();
    const auto position = std::find(vContents.begin(), vContents.end(), pChar);
    if (position == vContents.end())
        return;
    const auto nIndex = static_cast<std::uint32_t>(position - vContents.begin());
    pDocument_->RemoveContent(pNode, pChar);
    pDocument_->DestroyContent(pChar);
    // The caret stood behind the composed character; it goes back with it.
    std::uint32_t nCaret = pNode->SelectionEnd();
    if (nIndex < nCaret)
        --nCaret;
    pNode->SetSelection(nCaret, nCaret);
}

bool Model::ImportFrom(IExportImport& format, const QString& qstrFile, bool* pParsed)
{
    qstrLastError_.clear();
    if (pParsed)
        *pParsed = false;
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFile.isEmpty()))
        return Fail(tr("no file name given"));
    Clear();
    NewMap();
    QFile file(qstrFile);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(file.errorString());
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const QByteArray bytes = in.readAll().toUtf8();
    std::istringstream stream(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    const bool bParsed = format.Import(stream, pDocument_.get());
    if (pParsed)
        *pParsed = bParsed;
    if (!bParsed) {
        // The file is kept out of the map entirely: a new, empty map remains.
        Clear();
        NewMap();
        qstrLastError_ = DescribeContentProblem(bytes);
        return true;
    }
    pDocument_->UpdateLayout();
    // The imported map is in no file of ours yet.
    SetModified(true);
    return true;
}

bool Model::ExportTo(IExportImport& format, const QString& qstrFile)
{
    qstrLastError_.clear();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFile.isEmpty()))
        return Fail(tr("no file name given"));
    QSaveFile file(qstrFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(file.errorString());
    std::ostringstream bytes;
    if (!format.Export(bytes, pDocument_.get()) || !bytes)
        return Fail(tr("the map could not be converted"));
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    const std::string strBytes = bytes.str();
    out << QString::fromUtf8(strBytes.data(), static_cast<qsizetype>(strBytes.size()));
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit())
        return Fail(file.errorString());
    return true;
}

bool Model::Fail(const QString& qstrReason)
{
    qstrLastError_ = qstrReason;
    return false;
}
