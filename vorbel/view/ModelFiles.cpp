// The Model's map and file operations: a new map, and reading and writing
// map files through the list of formats.
#include "view/Model.h"

#include "base/Assert.h"
#include "desktop/FreedMemory.h"
#include "io/IMapFormat.h"
#include "io/IProgress.h"
#include "io/MapFile.h"
#include "io/MapFormats.h"
#include "model/Document.h"
#include "style/CharFormatState.h"

#include <QFileInfo>

using namespace Quenmar::Savric;

namespace {

// Makes new maps and moves maps between files and the Model. A read fills a fresh document, which
// replaces the open one only on success, so a failed read keeps the open map. Open and Import
// share ReadInto and differ in how they set the modified mark; Save is an Export in the native
// format that also remembers the path. The outcome of the last read or write stays in lastResult_,
// from which LastError builds its text.
constexpr Color opaqueBlack = 0xFF000000;

} // namespace

// The format state set here is shared, not part of the document. Preparing a document that is not
// open yet therefore also changes the format for typing in the open one.
void Model::StartMap(Document& document)
{
    DefaultCharFormatState& state = DefaultCharFormatState::Instance();
    state.Set(u"Tahoma", 12, 0, opaqueBlack, opaqueBlack);
    SetCharFormatState(&state);
    document.ReplaceText(document.Root(), tr("Root Node").toStdU16String());
}

void Model::Clear()
{
    if (!SAVRIC_CHECK(pDocument_))
        return;
    pDocument_->Clear();
    ReturnFreedMemory();
    // This pointer and the nodes in vBack_ refer to the content just cleared, so both are dropped
    // with it.
    pPreeditChar_ = nullptr;
    qstrMapFile_.clear();
    vBack_.clear();
    // A new, empty history is the map as made: nothing to save.
    SetModified(false);
    EmitUndoRedoState();
}

bool Model::NewMap()
{
    if (!SAVRIC_CHECK(pDocument_))
        return false;
    StartMap(*pDocument_);
    Activate(pDocument_->Root());
    return true;
}

std::unique_ptr<Document> Model::MakeNewDocument()
{
    auto pDocument = std::make_unique<Document>(pPreferences_, pTemplate_, &converter_, &bounds_);
    StartMap(*pDocument);
    return pDocument;
}

bool Model::ReadInto(const IMapFormat& format, const QString& qstrFile)
{
    lastResult_ = FormatResult::Success();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFile.isEmpty()))
        return Fail(tr("no file name given"));
    std::unique_ptr<Document> pRead = MakeNewDocument();
    FormatResult result;
    {
        // The inner scope ends the progress span once the file is read, before the result is
        // reported and the documents change places.
        ProgressSpan span(pProgress_);
        result = MapFile::Read(format, qstrFile, *pRead, pProgress_);
    }
    if (!Report(result)) {
        // The new document set the format for typing; the open map's returns.
        if (Node* pActive = ActiveNode())
            UpdateCharFormat(pActive);
        return false;
    }
    // Only now does the open map go, with its pending input-method character.
    if (ActiveNode())
        RemovePreedit();
    // The old document is given up here. The way back and the preedit pointer still refer to its
    // nodes and have to be emptied before they are used again.
    pDocument_ = std::move(pRead);
    qstrMapFile_ = QFileInfo(qstrFile).absoluteFilePath();
    vBack_.clear();
    ReturnFreedMemory();
    if (pDriver_)
        pDocument_->SetDriver(pDriver_);
    pPreeditChar_ = nullptr;
    Node* pRoot = Root();
    Activate(pRoot);
    if (pRoot)
        UpdateCharFormat(pRoot);
    EmitUndoRedoState();
    return true;
}

bool Model::Open(const QString& qstrFileName)
{
    const MapFormats& formats = MapFormats::Standard();
    const IMapFormat* pFormat = formats.ForFile(qstrFileName, IMapFormat::CanRead);
    // A file that no readable format claims is tried as a native map.
    if (!pFormat)
        pFormat = formats.Native();
    if (!SAVRIC_CHECK(pFormat) || !ReadInto(*pFormat, qstrFileName))
        return false;
    // Opened, not imported: the map is what the file holds.
    SetModified(pFormat != formats.Native());
    return true;
}

bool Model::Save(const QString& qstrFileName)
{
    const IMapFormat* pNative = MapFormats::Standard().Native();
    if (!SAVRIC_CHECK(pNative) || !Export(*pNative, qstrFileName))
        return false;
    // Set only after a successful write, since relative links are resolved from this path.
    qstrMapFile_ = QFileInfo(qstrFileName).absoluteFilePath();
    return true;
}

bool Model::Import(const IMapFormat& format, const QString& qstrFile)
{
    if (!ReadInto(format, qstrFile))
        return false;
    // Holds for the native format too, unlike in Open.
    SetModified(true);
    return true;
}

bool Model::Export(const IMapFormat& format, const QString& qstrFile)
{
    lastResult_ = FormatResult::Success();
    if (!SAVRIC_CHECK(pDocument_) || !SAVRIC_CHECK(!qstrFile.isEmpty()))
        return Fail(tr("no file name given"));
    ProgressSpan span(pProgress_);
    return Report(MapFile::Write(format, qstrFile, *this, pProgress_));
}

void Model::BeginPicture()
{
    // Pictures may nest: two begins and two ends emit true once at the start and false once at the
    // last end.
    if (nPictures_++ == 0)
        emit pictureDrawing(true);
}

void Model::EndPicture()
{
    // The check stops an unmatched end before the decrement, so the count does not fall below
    // zero.
    if (SAVRIC_CHECK(nPictures_ > 0) && --nPictures_ == 0)
        emit pictureDrawing(false);
}

QString Model::LastError() const
{
    if (lastResult_.nLine <= 0)
        return lastResult_.qstrReason;
    return tr("%1 (line %2)").arg(lastResult_.qstrReason).arg(lastResult_.nLine);
}

bool Model::Report(const FormatResult& result)
{
    lastResult_ = result;
    return result.bOk;
}

bool Model::Fail(const QString& qstrReason)
{
    return Report(FormatResult::Failure(qstrReason));
}
